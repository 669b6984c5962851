/*
 * Applies a shift, a lengthening or a stretch to a list of subtitle files, once per call.
 * ApplyOnce finds a handle for each path, the pool's main one or one cached by openedHandle, and
 * hands it to applyTo, which changes the times in memory. Changes pile up in the cached handles
 * over repeated presses and are saved in Close, which therefore has to run at the end. The Changed
 * flags carry what happened from ApplyOnce to Close.
 */
#include "subtitle_views/timing/TTimeAdjectJob.h"

#include "foundation/FileUtils.h"
#include "foundation/QzMessageBox.h"
#include "subtitles/TSrtHandle_base.h"
#include "subtitles/TsrtH_Pool.h"

#include <QCoreApplication>

namespace {

constexpr quint8 kFirstReadOnlyFormat = 2;  // SAMI, ASS, SSA and KSC have no writer

bool samePath(const QString &a, const QString &b) { return !a.compare(b, Qt::CaseInsensitive); }

}  // namespace

TTimeAdjectJob::TTimeAdjectJob(QObject *source) : m_source(source) {}

TTimeAdjectJob::~TTimeAdjectJob() = default;

// With span 60000 and s 2000, t 15000 moves by 2000 x 15000 / 60000 = 500 to 15500; with
// matchAtEnd the base is 45000, so it moves by 1500 to 16500.
qint32 TTimeAdjectJob::StretchTime(qint32 t, qint32 s, qint32 span, bool matchAtEnd) {
  if (span <= 0) return t;
  const qint64 base = matchAtEnd ? qint64(span) - t : qint64(t);
  // 2000 x 3600000 is already past the 32-bit range, hence the 64-bit product; dividing last keeps
  // the precision.
  const qint64 moved = qint64(t) + qint64(s) * base / span;
  return qint32(std::clamp<qint64>(moved, 0, std::numeric_limits<qint32>::max()));
}

void TTimeAdjectJob::reportOnce(const QString &path, const QString &text) {
  // A held button applies ten times a second; one message per file is enough.
  if (m_reported.contains(path.toLower())) return;
  m_reported.insert(path.toLower());
  QzMessageBox(text);
}

bool TTimeAdjectJob::ApplyOnce(const QStringList &paths, Operation op, qint32 deltaMs,
                               const TimeStretch &stretch) {
  // Checked before the loop, so a refused stretch changes none of the files.
  if (op == Stretch && stretch.mediaMs - qint64(stretch.fromMs) <= 0) {
    QzMessageBox(
        "The media length is unknown or not after the start of the stretch: nothing "
        "was stretched.");
    return false;
  }
  bool ok = true;
  TSrtHandle_base *main = SubtitlePool ? SubtitlePool->Main : nullptr;
  for (const QString &path : paths) {
    // The main subtitle is changed in the pool's own handle; a copy opened from disk would miss
    // its unsaved edits.
    if (main && samePath(path, main->FileName)) {
      if (!applyTo(main, path, op, deltaMs, stretch)) continue;
      Changed = true;
      if (main->OnChanged) main->OnChanged(m_source, 1, -1, -1);
      continue;
    }
    bool failed = false;
    TSrtHandle_base *handle = openedHandle(path, &failed);
    // A null handle without failed means a file that is unwritable or already reported: it is
    // skipped and leaves the result alone.
    ok = ok && !failed;
    if (!handle || !applyTo(handle, path, op, deltaMs, stretch)) continue;
    if (SubtitlePool && samePath(path, SubtitlePool->GetAux1FileName()))
      Changed = Aux1Changed = true;
    if (SubtitlePool && samePath(path, SubtitlePool->GetAux2FileName()))
      Changed = Aux2Changed = true;
  }
  QCoreApplication::processEvents();
  return ok;
}

TSrtHandle_base *TTimeAdjectJob::openedHandle(const QString &path, bool *failed) {
  for (const auto &h : m_opened)
    if (samePath(h->FileName, path)) return h.get();
  if (m_reported.contains(path.toLower())) return nullptr;
  if (!FileWritable(path)) {
    reportOnce(path, "This file can not be written!\r\n" + path);
    return nullptr;
  }
  TSrtHandle_base *created = nullptr;
  if (FileHasNoBom(path))
    TsrtH_Pool::CreateAnsiHandleByExt(path, created);
  else
    TsrtH_Pool::CreateHandleByExt(path, created, false);
  // Owned at once, so a failed load frees it on return.
  std::unique_ptr<TSrtHandle_base> handle(created);
  if (!handle || !handle->LoadFromFile(path)) {
    *failed = true;
    reportOnce(path, "This subtitle file could not be read, its times were not changed:\r\n" +
                         path + (handle ? "\r\n" + handle->LastError() : QString()));
    return nullptr;
  }
  // The list owns the handle; growing it moves the pointers, not the handles, so returned
  // addresses hold until Close.
  m_opened.push_back(std::move(handle));
  return m_opened.back().get();
}

bool TTimeAdjectJob::applyTo(TSrtHandle_base *handle, const QString &path, Operation op,
                             qint32 deltaMs, const TimeStretch &stretch) {
  // Tested here and not on opening, because the main handle comes this way too.
  if (handle->FormatCode >= kFirstReadOnlyFormat) {
    reportOnce(path,
               "This subtitle format can not be written, its times were not changed:\r\n" + path);
    return false;
  }
  if (op == Shift || (op == Lengthen && handle->IsLrc)) {
    handle->ShiftAll(deltaMs, false);
  } else if (op == Lengthen) {
    handle->AdjustGaps(deltaMs);
  } else {
    const qint32 span = stretch.mediaMs - stretch.fromMs;
    for (int row = 0; row < handle->GetCount(); ++row) {
      handle->SetStart(
          row, StretchTime(handle->GetStart(row), stretch.stretchMs, span, stretch.matchAtEnd));
      handle->SetEnd(row,
                     StretchTime(handle->GetEnd(row), stretch.stretchMs, span, stretch.matchAtEnd));
    }
  }
  // Lengthening and stretching set no flag of their own: without it the
  // change would not be saved.
  handle->SetModified(true);
  return true;
}

bool TTimeAdjectJob::Close() {
  for (auto &handle : m_opened) {
    if (handle->GetModified() && !handle->SaveIfModified())
      QzMessageBox(handle->LastError().isEmpty() ? SaveErrorText(handle->FileName, {})
                                                 : handle->LastError());
  }
  m_opened.clear();
  // Reloaded after the saves: the job changed its own copy, so the pool's handle has to read the
  // file again.
  if (SubtitlePool && Aux1Changed && SubtitlePool->Aux1)
    SubtitlePool->Aux1->LoadFromFile(SubtitlePool->Aux1->FileName);
  if (SubtitlePool && Aux2Changed && SubtitlePool->Aux2)
    SubtitlePool->Aux2->LoadFromFile(SubtitlePool->Aux2->FileName);
  const bool changed = Changed;
  Changed = Aux1Changed = Aux2Changed = false;
  return changed;
}
