/*
 * Measures an MP3 file once, when it is opened, and answers the duration from the probe kept since
 * then, or 0 before the first Open.
 */
#include "export/convert/TMp3FramePosH.h"

TMp3FramePosH::TMp3FramePosH() = default;

TMp3FramePosH::~TMp3FramePosH() = default;

void TMp3FramePosH::Open(const QString &path, QObject *dialog, QObject *progressBar) {
  path_ = path;
  dialog_ = dialog;
  progressBar_ = progressBar;
  Clear();
  probe_ = std::make_unique<TBassGetDur>();
  probe_->SetFileName(path);
  probe_->Measure();
}

qint64 TMp3FramePosH::GetDuration() const { return probe_ ? probe_->DurationMs() : 0; }
