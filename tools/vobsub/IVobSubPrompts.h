#pragma once

#include <QString>

// The platform's boxes the VobSub extraction shows: an error box and the warning
// question about a bad pack. The window side answers with real boxes; tests fake it.
class IVobSubPrompts {
 public:
  enum class Answer { Yes, No, YesToAll };

  virtual ~IVobSubPrompts() = default;
  virtual void ShowError(const QString &text) = 0;
  // Yes, No and Yes to All; the close box answers No.
  virtual Answer AskContinue(const QString &text) = 0;
};
