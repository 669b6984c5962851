#pragma once

#include <functional>

// A settings object that tells its owner about every change. Sub-objects get
// their owner's OnChildChanged as handler, so a change anywhere reaches the top.
class TNotifyClass {
 public:
  using THandler = std::function<void(TNotifyClass *sender)>;

  explicit TNotifyClass(THandler handler = {}) : OnChanged(std::move(handler)) {}
  virtual ~TNotifyClass() = default;
  TNotifyClass(const TNotifyClass &) = delete;
  TNotifyClass &operator=(const TNotifyClass &) = delete;

  virtual void Changed();
  virtual void OnChildChanged(TNotifyClass *sender);
  // Copies the values of a source of the same kind without reporting a change;
  // the owner asks for the redraw.
  virtual void Assign(const TNotifyClass &source);

  void SetOnChanged(THandler handler) { OnChanged = std::move(handler); }

 protected:
  void CallHandler();

 private:
  THandler OnChanged;
};

// Reports changes only while enabled; switching it on or off is always reported.
class TEnabledClass : public TNotifyClass {
 public:
  using TNotifyClass::TNotifyClass;

  bool Enabled() const { return FEnabled; }
  virtual void SetEnabled(bool value);
  void Changed() override;
  void Assign(const TNotifyClass &source) override;

 protected:
  bool FEnabled = false;
};
