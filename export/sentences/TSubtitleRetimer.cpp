/*
 * Works out when each source row is heard in the written MP3 and builds a new subtitle from those
 * times. RetimeSubtitle empties the target and RowMap, then takes one of three routes: two measure
 * the frames of the output between byte positions, the third only shares out the output's length.
 * The routes add their rows through addRow, which keeps RowMap in step with the target.
 * WriteOtherSubtitles reads RowMap, so it has to follow RetimeSubtitle on the same object and get
 * the subtitle that call filled.
 */
#include "export/sentences/TSubtitleRetimer.h"

#include "export/convert/TMP3DirectSave.h"
#include "export/sentences/ExportTexts.h"
#include "export/sentences/SentenceSubtitles.h"
#include "export/sentences/TMp3FFMainH.h"
#include "export/sentences/TSrtBlockHandle.h"
#include "foundation/UiLanguage.h"
#include "subtitles/TLrcRtfHandle.h"
#include "subtitles/TSrtHandle.h"
#include "subtitles/TsubTAux_manager.h"

#include <QFileInfo>

#include <algorithm>
#include <memory>

namespace {

constexpr qint32 kPointEveryMs = 30000;
// At one point every 30 s this reaches 30000 s into a block; later times have no point of their
// own.
constexpr int kMostPointsPerBlock = 1000;
// Output times are measured from an anchor byte; moving it up every tenth block or row keeps the
// measured stretch short without adding up many partial times.
constexpr int kAnchorEvery = 10;
// A copy starts with the frames holding its first frame's bit reservoir,
// then the frame holding its block's start: at most 511 bytes of frame data
// (a second at the lowest rates) before it.
constexpr qint32 kMostLeadInMs = 1000;
// A copy's row starts this much before its sentence: an LRC keeps hundredths
// and a player stops a row at the next one's start, so a row placed on the
// first sound could otherwise hand a few ms of it to the row before.
constexpr qint32 kRowBeforeSoundMs = 20;

// 100-ns units to ms, rounded.
qint32 toMs(qint64 time) { return qint32((time + 5000) / 10000); }

// Step 7 of 120 ends the text with "0007/120".
QString stepText(int step, int steps) {
  return UiText(ExportTexts::kOneFileSection, "Text_AdjustingSubtitle",
                QStringLiteral("adjusting subtitle.....")) +
         QStringLiteral("%1/%2").arg(step, 4, 10, QLatin1Char('0')).arg(steps);
}

// A block made without rows is stored as covering row 0 to 0; the cap turns that into -1 for an
// empty source, so loops over the covered rows do not run.
int lastCoveredRow(const TSrtBlockHandle *blocks, int block, const TSrtHandle_base *source) {
  return std::min(blocks->GetLastLine(block), source->GetCount() - 1);
}

int rowsCovered(const TSrtBlockHandle *blocks, const TSrtHandle_base *source) {
  int rows = 0;
  for (int b = 0; b < blocks->BlockCount(); ++b)
    rows += std::max(0, lastCoveredRow(blocks, b, source) - blocks->GetFirstLine(b) + 1);
  return rows;
}

// Fills in only the range fields, so that rows are chosen by the same test that chose them when
// the blocks were cut.
bool rowInRange(const TRetimeInput &input, int row) {
  TBlockRules rules;
  rules.RangeActive = input.RangeActive;
  rules.RangeStartMs = input.RangeStartMs;
  rules.RangeEndMs = input.RangeEndMs;
  return TSrtBlockHandle::IsSentenceInRange(rules, input.Source, row);
}

}  // namespace

void TSubtitleRetimer::beginRows(const TSrtHandle_base *source, TSrtHandle_base *target) {
  if (dynamic_cast<const TLrcRtfHandle *>(source)) {
    CopyHandleRows(source, target);
  } else {
    source->CopyTo(target);
  }
  target->IsLrc = false;
  // The copied rows go again at once; what stays is whatever else the copy brought along. The test
  // keeps an empty target from being asked to delete up to row -1.
  if (target->GetCount() > 0) target->DeleteRows(0, target->GetCount() - 1);
  RowMap.clear();
}

// Rows must enter the target only through here: entry j of RowMap stands for target row j.
void TSubtitleRetimer::addRow(TSrtHandle_base *target, qint32 start, qint32 end,
                              const QString &text, int sourceRow) {
  target->AppendRow();
  const int row = target->GetCount() - 1;
  target->SetStart(row, start);
  target->SetEnd(row, end);
  target->SetRawText(row, text);
  RowMap.append(sourceRow);
}

// The source row decides when to report (0, 10, 20 and so on), while done moves the progress. If
// such a row is skipped as out of range, no report comes until the next multiple of ten.
void TSubtitleRetimer::showRowStep(int row, int rows, int done) {
  if (row % 10 != 0) return;
  m_feedback.fileProgress(done, rows);
  m_feedback.caption(stepText(row + 1, rows));
  m_feedback.pump();
}

void TSubtitleRetimer::RetimeSubtitle(const TRetimeInput &input, TSrtHandle_base *target) {
  beginRows(input.Source, target);
  // The target has been emptied by now, so without blocks, as after a stopped run, the caller gets
  // a subtitle with no rows.
  if (!input.Blocks || input.Blocks->BlockCount() == 0) return;
  if (input.Direct && input.SourceIsMp3) {
    pointsVariant(input, target);
  } else if (input.Direct) {
    sectionsVariant(input, target);
  } else {
    proportionalVariant(input, target);
  }
}

void TSubtitleRetimer::pointsVariant(const TRetimeInput &input, TSrtHandle_base *target) {
  if (input.Stopped) return;
  // In mode 0 a block may be repeated, so one source time can lie at several places in the output
  // and a single mapping would not do.
  if (input.Mode == 0) return repeatLayout(input, target, framesLeadIn(input));
  TMp3FFMainH points;
  points.Open(input.SourcePath, input.Output);
  const TSrtBlockHandle *blocks = input.Blocks;
  for (int b = 0; b < blocks->BlockCount(); ++b) {
    const qint32 start = blocks->GetStart(b);
    const qint32 end = blocks->GetEnd(b);
    const qint64 outputStart = blocks->GetBlockInfo(b).OutputStart;
    const qint64 sourceStart = points.AddPoint(start, true, -1, outputStart);
    // A block from 10000 to 95000 gets its start and then 40000 and 70000. These later points are
    // given the source start returned for the first one, which ties them to the same copied
    // stretch.
    for (int k = 1; k <= kMostPointsPerBlock && start + qint64(k) * kPointEveryMs <= end; ++k) {
      points.AddPoint(start + k * kPointEveryMs, false, sourceStart, outputStart);
      m_feedback.caption(QStringLiteral("%1/%2 ; %3/%4")
                             .arg(k)
                             .arg(kMostPointsPerBlock)
                             .arg(b + 1)
                             .arg(blocks->BlockCount()));
      m_feedback.pump();
    }
  }
  points.RemoveDuplicatePoints();
  points.MeasurePoints([this](int step, int steps) {
    m_feedback.fileProgress(step, steps);
    m_feedback.caption(stepText(step, steps));
    m_feedback.pump();
  });
  const TSrtHandle_base *source = input.Source;
  if (input.Mode == 1) {
    const int rows = rowsCovered(blocks, source);
    int done = 0;
    for (int b = 0; b < blocks->BlockCount(); ++b) {
      for (int r = blocks->GetFirstLine(b); r <= lastCoveredRow(blocks, b, source); ++r) {
        addRow(target, points.MapTime(source->GetStart(r)), points.MapTime(source->GetEnd(r)),
               source->GetRawText(r), r);
        showRowStep(r, rows, ++done);
      }
    }
    return;
  }
  // The single block of mode 2 is stored as covering all rows of the source, even those outside
  // the range, so the range test picks them here.
  int done = 0;
  for (int r = 0; r < source->GetCount(); ++r) {
    if (!rowInRange(input, r)) continue;
    addRow(target, points.MapTime(source->GetStart(r)), points.MapTime(source->GetEnd(r)),
           source->GetRawText(r), r);
    showRowStep(r, source->GetCount(), ++done);
  }
}

// Adds exactly one point per block and removes no duplicates, since repeatLayout looks the result
// up by block number.
QList<qint32> TSubtitleRetimer::framesLeadIn(const TRetimeInput &input) {
  TMp3FFMainH points;
  points.Open(input.SourcePath, input.Output);
  const TSrtBlockHandle *blocks = input.Blocks;
  for (int b = 0; b < blocks->BlockCount(); ++b)
    points.AddPoint(blocks->GetStart(b), true, -1, blocks->GetBlockInfo(b).OutputStart);
  points.MeasureSourcePoints([this](int step, int steps) {
    m_feedback.fileProgress(step, steps);
    m_feedback.caption(stepText(step, steps));
    m_feedback.pump();
  });
  QList<qint32> leads;
  // A block wanted at 12000 whose copy begins with the source at 11948 has a lead-in of 52 ms.
  for (const TMp3FFMainH::Point &point : points.Points())
    leads.append(std::clamp(point.RequestedMs - point.SourceMs, 0, kMostLeadInMs));
  return leads;
}

QList<qint32> TSubtitleRetimer::sectionsLeadIn(const TRetimeInput &input) const {
  const QList<TMP3DirectSave::Section> &sections = input.Saver->Sections();
  QList<qint32> leads;
  for (int b = 0; b < input.Blocks->BlockCount(); ++b) {
    const qint64 start = input.Blocks->GetBlockInfo(b).OutputStart;
    // The binary search relies on the sections being ordered by OutputStart; it finds the first
    // one starting at or after the block's first output byte.
    const auto first = std::lower_bound(
        sections.begin(), sections.end(), start,
        [](const TMP3DirectSave::Section &s, qint64 at) { return s.OutputStart < at; });
    // Block starts are in ms and section times in 100-ns units, hence the 10000. Without a section
    // the lead-in is 0.
    const qint64 lead =
        first == sections.end()
            ? 0
            : (qint64(input.Blocks->GetStart(b)) * 10000 - first->SourceTime) / 10000;
    leads.append(qint32(std::clamp<qint64>(lead, 0, kMostLeadInMs)));
  }
  return leads;
}

// Works in two passes: the first measures the first copy of each block in the output, the second
// derives the other copies from the distance to the next block.
void TSubtitleRetimer::repeatLayout(const TRetimeInput &input, TSrtHandle_base *target,
                                    const QList<qint32> &leads) {
  struct Scratch {
    qint32 start, end;
    QString text;
    int row;
  };
  const TSrtBlockHandle *blocks = input.Blocks;
  const int count = blocks->BlockCount();
  QList<Scratch> scratch;
  qint64 anchor = 0;
  qint64 anchorTime = 0;
  for (int b = 0; b < count; ++b) {
    const TSrtBlockRec &rec = blocks->GetBlockInfo(b);
    const int row = blocks->GetFirstLine(b);
    const qint64 start =
        anchorTime + TMp3FFMainH::FramesTime(*input.Output, anchor, rec.OutputStart);
    const qint64 end = anchorTime + TMp3FFMainH::FramesTime(*input.Output, anchor, rec.AudioEnd);
    scratch.append({toMs(start), toMs(end), input.Source->GetRawText(row), row});
    // Both times of this block were taken from the old anchor, so it may move only now. It goes to
    // the end of the first copy's audio, which lies before the next block.
    if (b % kAnchorEvery == 0) {
      anchor = rec.AudioEnd;
      anchorTime = end;
      m_feedback.fileProgress(b + 1, count);
    }
    if (!input.SourceIsMp3) m_feedback.caption(QStringLiteral(" ; %1 / %2").arg(b + 1).arg(count));
    m_feedback.pump();
  }
  const int repeats = std::max(1, input.RepeatCount);
  for (int b = 0; b < count; ++b) {
    const Scratch &row = scratch[b];
    // With starts at 10000 and 22000 and three repeats a copy lasts 4000. If the first audio ends
    // at 13000, the silence is 1000 and the extension 250, so the rows end at 13250, 17250 and
    // 21250. The last block is measured against the end of the MP3.
    const qint32 next = b + 1 < count ? scratch[b + 1].start : input.OutputMs;
    const qint32 copy = (next - row.start) / repeats;
    const qint32 silence = copy - (row.end - row.start);
    // The extension is smaller than the silence in each case, so a row ends before the next copy
    // begins.
    const qint32 extension = silence > 250 ? 250 : silence > 60 ? 60 : 0;
    // A lead-in of 52 ms moves the row's start by 32. A missing entry counts as 0, and the row's
    // end is not moved.
    const qint32 lead = std::max(0, leads.value(b) - kRowBeforeSoundMs);
    for (int k = 0; k < repeats; ++k)
      addRow(target, row.start + lead + k * copy, row.end + k * copy + extension, row.text,
             row.row);
  }
}

qint64 TSubtitleRetimer::mapBySections(const TRetimeInput &input, QIODevice &output, qint64 anchor,
                                       qint32 ms, qint64 *sectionStart, qint64 *sectionTime) const {
  const QList<TMP3DirectSave::Section> &sections = input.Saver->Sections();
  const qint64 x = qint64(ms) * 10000;
  // Finds the first section starting after the time, so the one before it is the last that starts
  // at or before it. The sections must be ordered by SourceTime.
  const auto after =
      std::upper_bound(sections.begin(), sections.end(), x,
                       [](qint64 t, const TMP3DirectSave::Section &s) { return t < s.SourceTime; });
  // A time before the first section maps to the anchor itself, and the zero section time leaves
  // the caller's anchor where it was.
  if (after == sections.begin()) {
    if (sectionStart) *sectionStart = anchor, *sectionTime = 0;
    return 0;
  }
  // Inside the found section by the share of its own frames: the next
  // section may lie past a cut (another block) or after a silence.
  const TMP3DirectSave::Section &found = *(after - 1);
  const qint64 p = found.OutputStart;
  const qint64 length = TMp3FFMainH::FramesTime(output, p, found.OutputEnd);
  // A time past the section's audio, in a cut or a silence, is held at the section's end.
  const qint64 into = std::min(x - found.SourceTime, length);
  // For a section of bytes 100000 to 164000 lasting 4 s, a time 1 s into it gives byte 116000. A
  // section without length gives its first byte and avoids dividing by zero.
  const qint64 byte = length > 0 ? p + into * (found.OutputEnd - p) / length : p;
  if (sectionStart) {
    *sectionStart = p;
    *sectionTime = TMp3FFMainH::FramesTime(output, anchor, p);
  }
  return TMp3FFMainH::FramesTime(output, anchor, byte);
}

void TSubtitleRetimer::sectionsVariant(const TRetimeInput &input, TSrtHandle_base *target) {
  if (input.Stopped || !input.Saver) return;
  QIODevice &output = *input.Output;
  if (input.Mode == 0) return repeatLayout(input, target, sectionsLeadIn(input));
  const TSrtHandle_base *source = input.Source;
  const TSrtBlockHandle *blocks = input.Blocks;
  qint64 anchor = 0;
  qint64 anchorTime = 0;
  int done = 0;
  // Maps start and end from the same anchor. On an update the anchor then moves to the start of
  // the section holding the row's end, and that section's time is added to anchorTime so later
  // results still count from the beginning of the output.
  const auto mapRow = [&](int r, bool update) {
    qint64 sectionStart = anchor;
    qint64 sectionTime = 0;
    const qint64 start =
        anchorTime + mapBySections(input, output, anchor, source->GetStart(r), nullptr, nullptr);
    const qint64 end = anchorTime + mapBySections(input, output, anchor, source->GetEnd(r),
                                                  update ? &sectionStart : nullptr, &sectionTime);
    addRow(target, toMs(start), toMs(end), source->GetRawText(r), r);
    if (update) anchor = sectionStart, anchorTime += sectionTime;
  };
  if (input.Mode == 1) {
    const int rows = rowsCovered(blocks, source);
    for (int b = 0; b < blocks->BlockCount(); ++b) {
      const int first = blocks->GetFirstLine(b);
      for (int r = first; r <= lastCoveredRow(blocks, b, source); ++r) {
        m_feedback.fileProgress(++done, rows);
        m_feedback.caption(QStringLiteral(" ; %1 / %2").arg(done).arg(rows));
        m_feedback.pump();
        // The anchor moves at the first row of a block and at each tenth row after it.
        mapRow(r, (r - first) % kAnchorEvery == 0);
      }
    }
    return;
  }
  for (int r = 0; r < source->GetCount(); ++r) {
    if (!rowInRange(input, r)) continue;
    mapRow(r, done > 0 && done % kAnchorEvery == 0);
    m_feedback.fileProgress(++done, source->GetCount());
    m_feedback.pump();
  }
}

// Reads no frames: it spreads the measured length of the MP3 over the blocks, so its times are as
// exact as that proportion.
void TSubtitleRetimer::proportionalVariant(const TRetimeInput &input, TSrtHandle_base *target) {
  // A stopped run wrote only some blocks: rows for the others would point past the audio.
  if (input.Stopped) return;
  const TSrtHandle_base *source = input.Source;
  TSrtBlockHandle *blocks = input.Blocks;
  const qint64 w = input.OutputMs;
  if (input.Mode == 2) {
    // The one block fills the whole output. For a block from 10000 to 70000 and an output of
    // 60300, a row at 40000 lands at 30150. The 64-bit variables keep the products from
    // overflowing.
    const qint64 blockStart = blocks->GetStart(0);
    const qint64 length = blocks->GetEnd(0) - blockStart;
    if (length <= 0) return;
    for (int r = 0; r < source->GetCount(); ++r) {
      if (!rowInRange(input, r)) continue;
      addRow(target, qint32((source->GetStart(r) - blockStart) * w / length),
             qint32((source->GetEnd(r) - blockStart) * w / length), source->GetRawText(r), r);
    }
    return;
  }
  qint64 total = 0;
  // Only the ratios of the durations matter: 3 to 1 in an output of 8000 gives 0 to 6000 and 6000
  // to 8000. The sums are written into the block records, which is why Blocks is not const.
  for (int b = 0; b < blocks->BlockCount(); ++b) {
    TSrtBlockRec &rec = blocks->GetBlockInfo(b);
    rec.DurationsBefore = total;
    total += rec.CopyDuration;
    rec.DurationsAfter = total;
  }
  if (total <= 0) return;
  const int repeats = std::max(1, input.RepeatCount);
  for (int b = 0; b < blocks->BlockCount(); ++b) {
    const TSrtBlockRec &rec = blocks->GetBlockInfo(b);
    const qint64 o1 = rec.DurationsBefore * w / total;
    const qint64 o2 = rec.DurationsAfter * w / total;
    const qint64 blockStart = blocks->GetStart(b);
    const qint64 length = blocks->GetEnd(b) - blockStart;
    if (input.Mode == 1) {
      for (int r = blocks->GetFirstLine(b); r <= lastCoveredRow(blocks, b, source); ++r) {
        // Linear within the block: if 10000 to 14000 plays at 6000 to 8000, a source time of 11000
        // becomes 6500.
        const auto map = [&](qint64 t) {
          return qint32(length > 0 ? (t - blockStart) * (o2 - o1) / length + o1 : o1);
        };
        addRow(target, map(source->GetStart(r)), map(source->GetEnd(r)), source->GetRawText(r), r);
      }
    } else {
      const qint64 copy = (o2 - o1) / repeats;
      const qint64 silence = input.ByLength ? length * input.Percent / 100 : input.SilenceAfterMs;
      // The silence's share of one copy, scaled to the output: a copy of 4000 with 3000 of sound
      // and 1000 of silence gives 1000.
      const qint64 f = silence + length > 0 ? copy * silence / (silence + length) : 0;
      // A long silence stays covered for 500 ms, a shorter one for 50, and up to 100 it is covered
      // whole. With f = 1000 the row of a 4000 ms copy ends 3499 after its start; the last 1 ms
      // keeps it off the next copy.
      const qint64 reduction = f > 999 ? f - 500 : f > 100 ? f - 50 : 0;
      const int row = blocks->GetFirstLine(b);
      for (int k = 0; k < repeats; ++k) {
        addRow(target, qint32(o1 + k * copy), qint32(o1 + (k + 1) * copy - reduction - 1),
               source->GetRawText(row), row);
      }
    }
    m_feedback.fileProgress(b + 1, blocks->BlockCount());
    m_feedback.pump();
  }
}

QString TSubtitleRetimer::MakeSubtitleName(const QString &folder, const QString &prefix,
                                           const QString &file, const QString &extension) {
  const QFileInfo info(file);
  const QString name = info.fileName();
  // Only the last extension goes: "a.b.srt" keeps "a.b". A name whose only dot comes first is kept
  // whole.
  const qsizetype dot = name.lastIndexOf(u'.');
  return folder + prefix + (dot > 0 ? name.left(dot) : name) + extension;
}

bool TSubtitleRetimer::SaveRetimed(TSrtHandle_base *handle, const QString &name,
                                   const QString &extension) {
  const bool saved = extension.compare(QStringLiteral(".lrc"), Qt::CaseInsensitive) == 0
                         ? handle->SaveLrc(name)
                         : handle->SaveSrt(name, true, -1, true);
  // The handle takes the new name only once the file is written, so a failed save leaves its old
  // name.
  if (saved) handle->FileName = name;
  return saved;
}

bool TSubtitleRetimer::IsOneOf(const QString &path, const QStringList &files) {
  const QString canonical = QFileInfo(path).canonicalFilePath();
  // Qt gives an empty canonical path for a file that does not exist. Such a name cannot be one of
  // the existing files, and without this test it would equal any other missing one.
  if (canonical.isEmpty()) return false;
  return std::any_of(files.begin(), files.end(), [&](const QString &file) {
    return QFileInfo(file).canonicalFilePath() == canonical;
  });
}

QStringList TSubtitleRetimer::OtherSubtitleNames(const QString &savedName,
                                                 const QStringList &otherFiles,
                                                 const QString &folder, const QString &prefix,
                                                 const QString &extension) {
  QStringList used = {savedName};
  QStringList names;
  for (const QString &file : otherFiles) {
    const std::unique_ptr<TSrtHandle_base> other = LoadSubtitleFile(file);
    if (!other || other->GetCount() == 0) {
      // The empty entry keeps the result in step with otherFiles, which WriteOtherSubtitles walks
      // by the same index.
      names.append(QString());
      continue;
    }
    QString name = MakeSubtitleName(folder, prefix, file, extension);
    // The saved subtitle's name counts as used from the start. If it is "x.srt" and two other
    // files would also be "x.srt", they become "x.1.srt" and "x.2.srt".
    if (used.contains(name, Qt::CaseInsensitive)) {
      name.chop(extension.size());
      name += u'.' + QString::number(used.size()) + extension;
    }
    used.append(name);
    names.append(name);
  }
  return names;
}

QStringList TSubtitleRetimer::WriteOtherSubtitles(
    const TSrtHandle_base *source, const TSrtHandle_base *retimed, const QString &savedName,
    const QStringList &otherFiles, const QString &folder, const QString &prefix,
    const QString &extension, const QStringList &refused) {
  // One copy serves all the files: its times stay, and only the texts are replaced for each file.
  // Without a clone by file type, a plain TSrtHandle takes the rows.
  std::unique_ptr<TSrtHandle_base> copy(retimed->CloneByFileType());
  if (!copy) {
    copy = std::make_unique<TSrtHandle>();
    retimed->CopyTo(copy.get());
  }
  const QStringList names = OtherSubtitleNames(savedName, otherFiles, folder, prefix, extension);
  QStringList written;
  for (int k = 0; k < otherFiles.size(); ++k) {
    const QString &name = names[k];
    if (name.isEmpty()) continue;
    const std::unique_ptr<TSrtHandle_base> other = LoadSubtitleFile(otherFiles[k]);
    if (!other) continue;
    // Tested before anything is written, so a source file is not overwritten; the remaining files
    // are still handled.
    if (IsOneOf(name, refused)) {
      m_feedback.message(QStringLiteral("The output file is one of the source files:\r\n\r\n") +
                         name);
      continue;
    }
    TsubTAux_manager aligner;
    aligner.SetHandles(const_cast<TSrtHandle_base *>(source), other.get(), nullptr);
    // RowMap leads from the re-timed row to the source row the aligner knows. With three repeats
    // it begins 0, 0, 0, 1, so each copy of a sentence gets the same text.
    for (int j = 0; j < copy->GetCount() && j < RowMap.size(); ++j)
      copy->SetRawText(j, aligner.GetAux1TextForRow(RowMap[j]));
    if (SaveRetimed(copy.get(), name, extension))
      written.append(name);
    else
      m_feedback.message(QStringLiteral("can not write to the file.\r\n\r\n") + name);
  }
  return written;
}
