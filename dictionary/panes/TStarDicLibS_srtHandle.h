#pragma once

#include "dictionary/panes/TStarDicLibS_srt.h"

#include <QString>
#include <QStringList>

#include <memory>

class TSrtHandle_base;

// The centre's set bound to the loaded subtitle: it reads the main subtitle
// into a handle of its own (of the file's own format, so LRC, SAMI, SSA and
// ASS subtitles give their words too) and looks all its words up at once as
// word set 1, so a sentence later needs no dictionary search. Main thread only.
class TStarDicLibS_srtHandle : public TStarDicLibS_srt {
 public:
  explicit TStarDicLibS_srtHandle(const QString &programDir = {});
  ~TStarDicLibS_srtHandle() override;

  // False, with the reason, when the file can't be read (the old rows go).
  bool LoadSubtitle(const QString &fileName, QString *error = nullptr);
  // The words of every row, filtered, looked up as word set 1.
  void PreloadSubtitle();
  // The display texts of the rows, one a line; empty without a subtitle.
  QString SubtitleText() const;
  const TSrtHandle_base *Handle() const { return m_handle.get(); }

 private:
  std::unique_ptr<TSrtHandle_base> m_handle;
};
