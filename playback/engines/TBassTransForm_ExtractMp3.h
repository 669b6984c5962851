#pragma once

#include "playback/engines/TBassGetDur_user.h"
#include "playback/engines/TBassTransForm_Base.h"

#include <QFile>

#include <functional>

// Copies the MP3 bytes of a time range without re-encoding: from the frame
// that holds the start to the frame that holds the end, in blocks of up to
// 10000 bytes, through the block event.
class TBassTransForm_ExtractMp3 : public TBassTransForm_Base {
 public:
  TBassTransForm_ExtractMp3();

  // Bytes a copy whose first frame stands at framePos begins with (what its
  // first frames lean on); none: the copy begins at that frame.
  using LeadIn = std::function<QByteArray(QIODevice &source, qint64 framePos)>;
  void SetLeadIn(LeadIn leadIn) { leadIn_ = std::move(leadIn); }
  // No frame whose sound runs past this time is copied, even when it holds the
  // stop (the next sentence may begin there); -1: none.
  void SetLimitMs(qint32 ms) { limitMs_ = ms; }

  // Also opens the source for reading and hands it to the frame reader.
  void SetFiles(const QString &source, const QString &target, qint32 option) override;
  // Measures the source; the format comes from the base (no own stream: 0).
  qint64 OpenSource() override;
  // False, copying nothing, when the range cannot be mapped or is empty.
  bool DecodeRange() override;
  // start + (stop - start) x done / total; 0 before a copy.
  qint32 GetPositionMs() override;

 private:
  TBassGetFramePos reader_;
  LeadIn leadIn_;
  qint32 limitMs_ = -1;
  QFile source_;
  qint64 total_ = 0;
  qint64 done_ = 0;
};
