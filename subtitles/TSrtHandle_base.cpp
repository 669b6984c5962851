/*
 * Holds the rows of a subtitle handle and the work its formats share: reading bytes into lines,
 * repairing times, editing rows and saving. Reading also remembers the file's encoding and line
 * breaks, and saving writes in that form again. After the rows are built, AfterLoad fixes their
 * times and derives the shown Text from the stored RawText; SavedStart and SavedEnd later undo a
 * repair for times nobody changed. The Notify methods wrap the plain edits in a before and an
 * after event. Failures go through fail, which keeps the message and returns false.
 */
#include "subtitles/TSrtHandle_base.h"

#include "foundation/FileUtils.h"
#include "foundation/TextUtils.h"
#include "foundation/UiLanguage.h"
#include "platform/win/CodePages.h"
#include "platform/win/TextEncoding.h"
#include "subtitles/ISubtitleRichText.h"
#include "subtitles/SubtitleTime.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <limits>

namespace {

// A static inside the function is built on first use, so SetFactory works even when called during
// static initialisation.
TSrtHandle_base::Factory &factory() {
  static TSrtHandle_base::Factory instance;
  return instance;
}

QString extensionOf(const QString &name) {
  const qsizetype dot = name.lastIndexOf('.');
  return dot < 0 ? QString() : name.mid(dot).toLower();
}

QString withCrLf(const QString &line) { return line + "\r\n"; }

// Lines split at CR LF, lone CR and lone LF, as TextEncoding::splitLines does.
QStringList splitWideLines(const QChar *text, qsizetype n) {
  QStringList lines;
  qsizetype start = 0;
  for (qsizetype i = 0; i < n; ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines << QString(text + start, i - start);
    // CR LF is one break; without this step the LF would add an empty line.
    if (text[i] == '\r' && i + 1 < n && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  // A break at the very end adds no empty line: "a" with CR LF gives one line.
  if (start < n) lines << QString(text + start, n - start);
  return lines;
}

}  // namespace

TSrtHandle_base::TSrtHandle_base(QObject *owner) : QObject(owner) {}

TSrtHandle_base::~TSrtHandle_base() = default;

void TSrtHandle_base::SetFactory(Factory f) { factory() = std::move(f); }

// Italic tags become spaces and must go first, or a closing one could be taken for the end of the
// font text below. A font tag counts only at the start of the text: it is cut off, and the text
// then ends at the first closing tag left.
QString TSrtHandle_base::StripSubtitleTags(const QString &source) {
  if (!source.contains(u'<')) return source;
  QString text = source;
  text.replace("<i>", " ", Qt::CaseInsensitive);
  text.replace("</i>", " ", Qt::CaseInsensitive);
  if (text.startsWith("<font", Qt::CaseInsensitive)) {
    const qsizetype close = text.indexOf('>');
    if (close >= 0) text.remove(0, close + 1);
    const qsizetype end = text.indexOf("</");
    if (end >= 0) text.truncate(end);
  }
  return text;
}

void TSrtHandle_base::InitDefaults() { Modified = false; }

void TSrtHandle_base::Clear() { Rows.clear(); }

// The row accessors use at(), so a bad index throws std::out_of_range.
qint32 TSrtHandle_base::GetStart(int row) const { return Rows.at(row)->Start; }

qint32 TSrtHandle_base::GetEnd(int row) const { return Rows.at(row)->End; }

// Goes through the row's virtual GetText, so a SAMI row answers with its label and the current
// class's text.
QString TSrtHandle_base::GetText(int row) const { return fromRowText(Rows.at(row)->GetText()); }

QString TSrtHandle_base::GetRawText(int row) const { return fromRowText(Rows.at(row)->RawText); }

int TSrtHandle_base::GetCount() const { return static_cast<int>(Rows.size()); }

bool TSrtHandle_base::GetModified() const { return Modified; }

// The single-value setters leave Modified alone; SetRowCore compares and sets it.
void TSrtHandle_base::SetStart(int row, qint32 ms) { Rows.at(row)->Start = ms; }

void TSrtHandle_base::SetEnd(int row, qint32 ms) { Rows.at(row)->End = ms; }

void TSrtHandle_base::SetText(int row, const QString &text) {
  Rows.at(row)->SetText(toRowText(text));
}

void TSrtHandle_base::SetRawText(int row, const QString &text) {
  Rows.at(row)->RawText = toRowText(text);
}

void TSrtHandle_base::SetModified(bool modified) { Modified = modified; }

// The order matters: NormalizeTimes may sort the rows, and the numbers given to empty texts are
// row positions. NumberEmptyTexts tests and fills Text, so it must follow the rebuild, which would
// overwrite its numbers. Display texts set through SetText are replaced here.
void TSrtHandle_base::AfterLoad() {
  NormalizeTimes();
  RebuildDisplayTexts();
  NumberEmptyTexts();
}

void TSrtHandle_base::NormalizeTimes() {
  if (Rows.empty()) return;
  struct Before {
    TsrtRec *row;
    qint32 start, end;
  };
  // Rows are remembered by pointer, not index, because repairTimes may sort them; sorting moves
  // the owning pointers and leaves the row objects in place.
  std::vector<Before> asRead;
  asRead.reserve(Rows.size());
  for (const auto &row : Rows) asRead.push_back({row.get(), row->Start, row->End});
  repairTimes();
  for (const Before &b : asRead) {
    // Each run measures from the present times, so a record from an earlier run is dropped.
    // Negative times are not recorded and are saved as repaired.
    b.row->AsRead.reset();
    if ((b.row->Start != b.start || b.row->End != b.end) && b.start >= 0 && b.end >= 0)
      b.row->AsRead = TsrtRec::TimesAsRead{b.start, b.end, b.row->Start, b.row->End};
  }
}

void TSrtHandle_base::repairTimes() {
  bool startsMoved = false;
  for (auto &row : Rows) {
    if (row->Start < 1) {
      row->Start = 3;
      startsMoved = true;
    }
    if (row->End < 1) row->End = 3;
  }
  // A start moved to 3 may now lie after rows starting at 1 or 2; the searches
  // by time need the rows sorted.
  if (startsMoved) sortRowsByStart();
  // Gives a row whose end is not after its start an end that fits before the next row. For a start
  // of 10000: a next start of 20000 gives 15000, one of 12000 gives 11940, and one of 10040 gives
  // 10040. The rows must be in start order for the gap to make sense.
  for (size_t i = 0; i + 1 < Rows.size(); ++i) {
    TsrtRec &row = *Rows[i];
    if (row.Start < row.End) continue;
    const qint64 gap = qint64(Rows[i + 1]->Start) - row.Start;
    if (gap >= 6000)
      row.End = row.Start + 5000;
    else if (gap > 60)
      row.End = static_cast<qint32>(row.Start + gap - 60);
    else
      row.End = static_cast<qint32>(row.Start + gap);
  }
  // The last row has no next start to measure against, so it gets 1 ms.
  TsrtRec &last = *Rows.back();
  if (last.Start >= last.End) last.End = last.Start + 1;
}

void TSrtHandle_base::RebuildDisplayTexts() {
  for (auto &row : Rows) row->Text = CleanText(row->RawText);
}

QString TSrtHandle_base::CleanText(const QString &text) const {
  const QString stripped = StripSubtitleTags(text);
  if (!stripped.contains(u'\r') && !stripped.contains(u'\n')) return stripped;
  return ReplaceLineBreaks(stripped, " ");
}

void TSrtHandle_base::NumberEmptyTexts() {
  if (Rows.empty()) return;
  const auto empty = [](const std::unique_ptr<TsrtRec> &row) {
    return TrimControls(row->Text).isEmpty();
  };
  // Numbers are given when more than 80 percent of the texts are blank, counted in whole percent:
  // 9 of 10 rows qualify, 8 of 10 do not. RawText stays empty, so saving stored texts does not
  // write the numbers.
  const qint64 count = std::count_if(Rows.begin(), Rows.end(), empty);
  if (count * 100 / qint64(Rows.size()) <= 80) return;
  for (size_t i = 0; i < Rows.size(); ++i)
    if (empty(Rows[i])) Rows[i]->Text = GetEmptyTextPrefix() + QString::number(i + 1);
}

// Needs at least one row. The end is two hours after the last start, held to the largest qint32.
qint32 TSrtHandle_base::DefaultMediaEnd() const {
  return static_cast<qint32>(
      std::min<qint64>(qint64(Rows.back()->Start) + 7200000, std::numeric_limits<qint32>::max()));
}

void TSrtHandle_base::Reset(bool) {
  Modified = false;
  Rows.clear();
}

TSrtHandle_base *TSrtHandle_base::CloneByFileType(QObject *owner) const {
  // Without a factory, or when it makes no handle, the result is null.
  if (!factory()) return nullptr;
  TSrtHandle_base *clone = factory()(FileName, owner);
  if (clone) CopyTo(clone);
  return clone;
}

// Carries over the encoding, line-break form and unread-lines mark, so a copy saves as its source
// does and refuses the same file. The callbacks OnBeforeEdit and OnAfterEdit are not copied.
void TSrtHandle_base::CopyStateTo(TSrtHandle_base *target) const {
  target->OnChanged = OnChanged;
  target->OnRowSelected = OnRowSelected;
  target->SaveDialog = SaveDialog;
  target->CurrentRow = CurrentRow;
  target->PreviousRow = PreviousRow;
  target->FileName = FileName;
  target->IsLrc = IsLrc;
  target->m_fileForm = m_fileForm;
  target->m_fileLfOnly = m_fileLfOnly;
  target->m_rowCodePage = m_rowCodePage;
  target->m_unreadFile = m_unreadFile;
}

void TSrtHandle_base::CopyTo(TSrtHandle_base *target) const {
  // Must come before the rows: the setters below convert texts through the target's m_rowCodePage.
  CopyStateTo(target);
  target->SetModified(GetModified());
  for (int i = 0; i < GetCount(); ++i) {
    // Rows are appended, so the target should start empty. Reading through the accessors also
    // serves handles that keep their rows elsewhere, which is why the next line asks validRow
    // before touching Rows.
    target->Rows.push_back(std::make_unique<TsrtRec>(GetStart(i), GetEnd(i), QString(), QString()));
    if (validRow(i)) target->Rows.back()->AsRead = Rows[i]->AsRead;
    const int row = target->GetCount() - 1;
    target->SetRawText(row, GetRawText(i));
    target->SetText(row, GetText(i));
  }
}

void CopyHandleRows(const TSrtHandle_base *source, TSrtHandle_base *target) {
  source->CopyTo(target);
}

bool TSrtHandle_base::LoadFromFile(const QString &) { return true; }

bool TSrtHandle_base::LoadFromText(const QString &) { return true; }

// An unmodified handle reports success without writing.
bool TSrtHandle_base::SaveIfModified() { return !GetModified() || SaveAs(FileName); }

bool TSrtHandle_base::SaveAs(const QString &name) {
  const QString ext = extensionOf(name);
  if (ext == ".srt") return SaveSrt(name, true, -1, true);
  if (ext == ".lrc") return SaveLrc(name);
  if (ext == ".lrc-rtf") return SaveLrcRtf(name);
  return fail("saveas: type invalid !");
}

bool TSrtHandle_base::SaveSrt(const QString &name, bool useStoredText, int exclusion,
                              bool keepEmpty) {
  return writeWideText(name, BuildSrtText(useStoredText, exclusion, keepEmpty));
}

bool TSrtHandle_base::SaveLrc(const QString &name) { return writeWideText(name, BuildLrcText()); }

bool TSrtHandle_base::SaveLrcRtf(const QString &name) {
  ISubtitleRichText *richText = SubtitleRichText();
  if (!richText) return fail("can not write rich text: " + name);
  QDir().mkpath(QFileInfo(name).absolutePath());
  QString reason;
  if (!richText->SaveLrcRtfDocument(name, BuildLrcRtfText(), &reason))
    return fail(SaveErrorText(name, reason));
  clearError();
  return true;
}

bool TSrtHandle_base::SaveTimesOnlyAs(const QString &name) {
  const QString ext = extensionOf(name);
  if (ext == ".srt") return writeWideText(name, BuildSrtTimesText());
  if (ext == ".lrc") return writeWideText(name, BuildLrcTimesText());
  // A first time of -1 falls back to the first row and a last time of -1 means the last row, so
  // all rows are written.
  if (ext == ".lrc-rtf") return SaveLrcRtfRange(name, -1, -1);
  return fail("saveas: type invalid !");
}

bool TSrtHandle_base::SaveLrcRtfRange(const QString &name, qint32 fromMs, qint32 toMs) {
  ISubtitleRichText *richText = SubtitleRichText();
  if (!richText) return fail("can not write rich text: " + name);
  QString reason;
  if (!richText->SaveLrcRtfDocument(name, BuildLrcRtfRangeText(fromMs, toMs), &reason))
    return fail(SaveErrorText(name, reason));
  clearError();
  return true;
}

// Only formats with styles filter rows: a style filter passed to any other
// handle must not write an empty file.
bool TSrtHandle_base::IsRowExcluded(int, int) const { return false; }

QString TSrtHandle_base::BuildLrcText() const { return buildLrc(false); }

QString TSrtHandle_base::BuildSrtText(bool useStoredText, int exclusion, bool keepEmpty) const {
  return buildSrt(useStoredText, exclusion, keepEmpty, false);
}

// With bytes set, the texts come straight from the rows, where an 8-bit handle keeps one character
// per byte, and toLatin1 in the caller gives those bytes back. GetRawText would decode them first,
// and toLatin1 could then lose characters.
QString TSrtHandle_base::buildSrt(bool useStoredText, int exclusion, bool keepEmpty,
                                  bool bytes) const {
  QString out;
  out.reserve(GetCount() * 64);
  int counter = 0;
  for (int i = 0; i < GetCount(); ++i) {
    QString text;
    if (bytes)
      text = useStoredText ? Rows[i]->RawText : Rows[i]->GetText();
    else
      text = useStoredText ? GetRawText(i) : GetText(i);
    if (!keepEmpty && TrimControls(text).isEmpty()) continue;
    if (exclusion != -1 && IsRowExcluded(i, exclusion)) continue;
    // Counts written rows only, so the numbers run on without holes when rows are skipped.
    out += QString::number(++counter);
    out += u"\r\n";
    out += FormatSrtTimeRange(SavedStart(i), SavedEnd(i));
    out += u"\r\n";
    out += text;
    out += u"\r\n\r\n";
  }
  return out;
}

QString TSrtHandle_base::buildLrc(bool bytes) const {
  QString out;
  for (int i = 0; i < GetCount(); ++i) {
    const QString text = bytes ? Rows[i]->RawText : GetRawText(i);
    // Line breaks inside a text become a break tag, because an LRC row has to fit on one line.
    out += withCrLf('[' + FormatLrcTime(SavedStart(i)) + "] " + ReplaceLineBreaks(text, "<br>"));
  }
  return out;
}

QString TSrtHandle_base::BuildLrcRtfText() const {
  ISubtitleRichText *richText = SubtitleRichText();
  if (GetCount() == 0 || !richText) return {};
  QString out;
  for (int i = 0; i < GetCount(); ++i)
    out += '\r' + richText->FormatTimeTag(SavedStart(i), true) + ' ' + GetRawText(i);
  return out + '\r';
}

QString TSrtHandle_base::BuildLrcTimesText() const {
  QString out;
  for (int i = 0; i < GetCount(); ++i) out += withCrLf('[' + FormatLrcTime(SavedStart(i)) + "] ");
  return out;
}

// Writes a number, a time line and an empty line per row, with no text.
QString TSrtHandle_base::BuildSrtTimesText() const {
  QString out;
  for (int i = 0; i < GetCount(); ++i) {
    out += withCrLf(QString::number(i + 1));
    out += withCrLf(FormatSrtTimeRange(SavedStart(i), SavedEnd(i)));
    out += "\r\n";
  }
  return out;
}

// Handles whose rows live elsewhere (the LRC-RTF document) have no times as read.
qint32 TSrtHandle_base::SavedStart(int row) const {
  const qint32 start = GetStart(row);
  if (!validRow(row)) return start;
  const std::optional<TsrtRec::TimesAsRead> &asRead = Rows[row]->AsRead;
  // A start of 0 in the file is shown as 3. While it is still 3, 0 is written back; once moved to
  // 500, 500 is written.
  return asRead && start == asRead->shownStart ? asRead->fileStart : start;
}

// LRC ends follow the next row and are never written as read.
qint32 TSrtHandle_base::SavedEnd(int row) const {
  const qint32 end = GetEnd(row);
  if (!validRow(row) || IsLrc) return end;
  const std::optional<TsrtRec::TimesAsRead> &asRead = Rows[row]->AsRead;
  // The end is judged apart from the start, so editing one still lets the other be written as
  // read.
  return asRead && end == asRead->shownEnd ? asRead->fileEnd : end;
}

QString TSrtHandle_base::BuildLrcRtfRangeText(qint32 fromMs, qint32 toMs) const {
  ISubtitleRichText *richText = SubtitleRichText();
  if (GetCount() == 0 || !richText) return {};
  const int first = std::max(IndexOfTime(fromMs), 0);
  const int last = toMs == -1 ? GetCount() - 1 : IndexOfTime(toMs);
  // The range ends before the first row, so there is nothing to write.
  if (last < 0) return {};
  QString out;
  for (int i = first; i <= last; ++i)
    out += '\r' + richText->FormatTimeTag(SavedStart(i), true) + ' ';
  return out + '\r';
}

QString TSrtHandle_base::JoinRawTexts(const QString &separator, const QString &numberSeparator,
                                      bool numbered, const QString &breakMarker) const {
  QStringList pieces;
  for (int i = 0; i < GetCount(); ++i) {
    QString text = GetRawText(i);
    // Markers are replaced before the number is added, so a marker inside numberSeparator is left
    // alone.
    if (!breakMarker.isEmpty()) text.replace(breakMarker, "\r\n", Qt::CaseInsensitive);
    if (numbered) text = QString::number(i + 1) + numberSeparator + text;
    pieces << text;
  }
  return pieces.join(separator);
}

// Callers take -1 as no row starting at or before ms. The result says nothing about the row's end:
// ms may lie in the gap after it.
int TSrtHandle_base::IndexOfTime(qint32 ms) const { return FindRowIndexByStart(this, ms); }

void TSrtHandle_base::SetRowTimesAndText(int row, qint32 start, qint32 end, const QString &text) {
  raiseBefore(kEditRowSet, row, row);
  SetRowCore(row, start, end, text, true);
  raiseAfter(kEditRowSet, row, row);
}

void TSrtHandle_base::SetRowTimes(int row, qint32 start, qint32 end) {
  raiseBefore(kEditTimes, row, row);
  // The empty text is not stored, because withText is false.
  SetRowCore(row, start, end, QString(), false);
  raiseAfter(kEditTimes, row, row);
}

void TSrtHandle_base::InsertRowNotify(int row) {
  raiseBefore(kEditInsert, row, row);
  InsertRow(row);
  raiseAfter(kEditInsert, row, row);
}

void TSrtHandle_base::AppendRowNotify() {
  // No row exists yet, so the first event carries -9; the second gives the new row's index.
  raiseBefore(kEditAppend, -9, -9);
  AppendRow();
  raiseAfter(kEditAppend, GetCount() - 1, GetCount() - 1);
}

void TSrtHandle_base::DeleteRowNotify(int row) {
  raiseBefore(kEditDelete, row, row);
  DeleteRow(row);
  // By now the index names the row that moved up, if there is one. A listener that needs the
  // deleted row must read it in the before event.
  raiseAfter(kEditDelete, row, row);
}

void TSrtHandle_base::DeleteRowsNotify(int first, int last) {
  raiseBefore(kEditDelete, first, last);
  DeleteRows(first, last);
  raiseAfter(kEditDelete, first, last);
}

void TSrtHandle_base::MergeRowsNotify(int first, int last) {
  raiseBefore(kEditMerge, first, last);
  MergeRows(first, last);
  raiseAfter(kEditMerge, first, last);
}

void TSrtHandle_base::DeleteRow(int row) {
  if (!validRow(row)) return;
  Rows.erase(Rows.begin() + row);
  Modified = true;
  ClampCurrentRow();
}

void TSrtHandle_base::DeleteRows(int first, int last) {
  if (!validRow(first) || !validRow(last)) return;
  if (last >= first) Rows.erase(Rows.begin() + first, Rows.begin() + last + 1);
  Modified = true;
  if (CurrentRow >= first && CurrentRow <= last) {
    // The selection goes to the row that took the place of the deleted ones, or to the new last
    // row. Deleting 7 to 9 of ten rows with row 8 current selects row 6; deleting all rows gives
    // -1.
    CurrentRow = std::min(first, GetCount() - 1);
    PreviousRow = CurrentRow;
  }
  ClampCurrentRow();
}

void TSrtHandle_base::InsertRow(int row) {
  // An index past the rows is a caller error: AppendRow adds at the end.
  if (row < 0 || row > GetCount() || (row == GetCount() && row > 0)) return;
  auto rec = std::make_unique<TsrtRec>();
  if (row == 0) {
    rec->Start = 0;
    rec->End = Rows.empty() ? 1 : Rows.front()->Start - 1;
  } else {
    // Fills the gap between the neighbours: after an end of 2000 and before a start of 5000, the
    // new row is 2001 to 4999.
    rec->Start = Rows[row - 1]->End + 1;
    rec->End = Rows[row]->Start - 1;
  }
  // Without a gap the end would fall before the start, so the row gets length 0: an end and a next
  // start of 2000 give 2001 to 2001.
  rec->End = std::max(rec->End, rec->Start);
  Rows.insert(Rows.begin() + row, std::move(rec));
  Modified = true;
}

// Inserts copies in their given order and leaves the source list alone. Nothing is sorted here, so
// the caller must choose an index that keeps the rows in start order.
void TSrtHandle_base::InsertRowsFrom(const RowList &rows, int index) {
  index = std::clamp(index, 0, GetCount());
  for (const auto &source : rows) {
    auto copy =
        std::make_unique<TsrtRec>(source->Start, source->End, source->RawText, source->Text);
    Rows.insert(Rows.begin() + index++, std::move(copy));
  }
  Modified = true;
}

void TSrtHandle_base::MergeRows(int first, int last) {
  if (!validRow(first) || !validRow(last) || last < first) return;
  const QString joined = joinedStoredTexts(first, last);
  // Rows are held by pointer, so this reference stays valid when the rows after it are erased
  // below.
  TsrtRec &kept = *Rows[first];
  kept.End = Rows[last]->End;
  kept.RawText = joined;
  kept.Text = CleanText(joined);
  Rows.erase(Rows.begin() + first + 1, Rows.begin() + last + 1);
  CurrentRow = first;
  PreviousRow = first;
  Modified = true;
  NumberEmptyTexts();
}

void TSrtHandle_base::AppendRow() {
  auto rec = std::make_unique<TsrtRec>();
  // The new row starts 1 ms after the last end and lasts 1 ms; in an empty handle it is 0 to 1.
  rec->Start = Rows.empty() ? 0 : Rows.back()->End + 1;
  rec->End = rec->Start + 1;
  Rows.push_back(std::move(rec));
  PreviousRow = CurrentRow;
  CurrentRow = GetCount() - 1;
  Modified = true;
}

void TSrtHandle_base::SetRowCore(int row, qint32 start, qint32 end, const QString &text,
                                 bool withText) {
  TsrtRec &rec = *Rows.at(row);
  // Compared before the values are overwritten, and joined with the old flag so that an unchanged
  // row does not clear it.
  Modified = Modified || start != rec.Start || end != rec.End;
  rec.Start = start;
  rec.End = end;
  if (!withText) return;
  // Converted first, so that the comparison with RawText is between texts in the same form.
  const QString stored = toRowText(text);
  Modified = Modified || stored != rec.RawText;
  rec.RawText = stored;
  rec.Text = CleanText(stored);
}

void TSrtHandle_base::AssignRowFrom(const TsrtRec &source, int row, bool withTexts) {
  AssignRowTo(source, *Rows.at(row), withTexts);
}

void TSrtHandle_base::AssignRowTo(const TsrtRec &source, TsrtRec &target, bool withTexts) {
  target.Start = source.Start;
  target.End = source.End;
  if (!withTexts) return;
  target.RawText = source.RawText;
  // Takes the shown text through the virtual GetText, so a SAMI source yields its current class's
  // text and label, not its plain Text field.
  target.Text = source.GetText();
}

QStringList TSrtHandle_base::GetTextsToList() const {
  QStringList list;
  for (int i = 0; i < GetCount(); ++i) list << GetText(i);
  return list;
}

QString TSrtHandle_base::GetTextsAsString() const {
  QString out;
  for (const QString &line : GetTextsToList()) out += withCrLf(line);
  return out;
}

qint32 TSrtHandle_base::SnapToRowStart(qint32 ms) const {
  const int row = IndexOfTime(ms);
  // A time in a gap snaps back to the row before it; a time before the first row is returned
  // unchanged.
  return row < 0 ? ms : GetStart(row);
}

qint32 TSrtHandle_base::SnapToRowEnd(qint32 ms) const {
  const int row = IndexOfTime(ms);
  return row < 0 ? ms : GetEnd(row);
}

QString TSrtHandle_base::TextAtTime(qint32 ms) const {
  int row = -1;
  return TextAndIndexAtTime(ms, row);
}

QString TSrtHandle_base::TextAndIndexAtTime(qint32 ms, int &row) const {
  row = IndexOfTime(ms);
  // The row's end is not checked, so a time in the gap after a row still gives that row's text.
  // With no row found, row is -1 and the text is empty.
  return row < 0 ? QString() : GetText(row);
}

namespace {

struct TimeRange {
  int first;
  int last;
};

// Needs at least one row. With rows 1000-2000, 3000-4000 and 5000-6000, the range 2500 to 5500
// gives rows 1 to 2. The range 2200 to 2800 lies in a gap and gives first 1 and last 0, which
// CanDeleteRange and CanMergeRange read as nothing to do.
TimeRange rowsOfRange(const TSrtHandle_base &h, qint32 t1, qint32 t2) {
  int first = std::max(h.IndexOfTime(t1), 0);
  if (first < h.GetCount() && h.GetEnd(first) < t1) ++first;
  first = std::min(first, h.GetCount() - 1);
  return {first, std::max(h.IndexOfTime(t2), 0)};
}

}  // namespace

bool TSrtHandle_base::CanDeleteRange(qint32 t1, qint32 t2) const {
  if (GetCount() == 0) return false;
  const TimeRange r = rowsOfRange(*this, t1, t2);
  return r.last >= r.first;
}

bool TSrtHandle_base::CanMergeRange(qint32 t1, qint32 t2) const {
  if (GetCount() == 0) return false;
  const TimeRange r = rowsOfRange(*this, t1, t2);
  return r.last > r.first;
}

void TSrtHandle_base::DeleteRange(qint32 t1, qint32 t2) {
  if (!CanDeleteRange(t1, t2)) return;
  const TimeRange r = rowsOfRange(*this, t1, t2);
  DeleteRowsNotify(r.first, r.last);
}

void TSrtHandle_base::MergeRange(qint32 t1, qint32 t2) {
  if (!CanMergeRange(t1, t2)) return;
  const TimeRange r = rowsOfRange(*this, t1, t2);
  MergeRowsNotify(r.first, r.last);
}

int TSrtHandle_base::InsertRowAtTime(qint32 ms, qint32, qint32 lengthMs) {
  int row = -1;
  if (GetCount() > 0) {
    const int first = rowsOfRange(*this, ms, ms).first;
    // AddRowAtTime would split the row here and set its end to ms - 1, before its own start, so a
    // new row is put in front instead.
    if (GetStart(first) == ms) {
      InsertRowNotify(first);
      row = first;
    } else {
      row = AddRowAtTime(ms, lengthMs);
    }
  } else {
    AddRowAtTime(ms, lengthMs);
    row = 0;
  }
  // A handle that cannot add rows returns -1, and the selection then stays as it is.
  if (row >= 0) {
    PreviousRow = CurrentRow;
    CurrentRow = row;
  }
  return row;
}

void TSrtHandle_base::FreeRowRange(int first, int last) {
  // Out-of-range bounds are pulled in and a reversed range erases nothing; MoveBoundary relies on
  // this when no row is swallowed. Modified and CurrentRow are left to the caller.
  first = std::max(first, 0);
  last = std::min(last, GetCount() - 1);
  if (last >= first) Rows.erase(Rows.begin() + first, Rows.begin() + last + 1);
}

void TSrtHandle_base::ClampCurrentRow() {
  if (CurrentRow > GetCount() - 1) {
    // With no rows left this becomes -1, meaning no current row.
    CurrentRow = GetCount() - 1;
    PreviousRow = CurrentRow;
  }
}

void TSrtHandle_base::raiseBefore(quint8 kind, int first, int last) {
  if (OnBeforeEdit) OnBeforeEdit(this, kind, first, last);
}

void TSrtHandle_base::raiseAfter(quint8 kind, int first, int last) {
  if (OnAfterEdit) OnAfterEdit(this, kind, first, last);
}

void TSrtHandle_base::sortRowsByStart() {
  // The stable sort keeps rows with equal starts in their present order.
  std::stable_sort(Rows.begin(), Rows.end(),
                   [](const auto &a, const auto &b) { return a->Start < b->Start; });
}

// Blank texts are left out, so a merge adds no empty lines; if all are blank the result is empty.
QString TSrtHandle_base::joinedStoredTexts(int first, int last) const {
  QStringList texts;
  for (int i = first; i <= last; ++i)
    if (!TrimControls(Rows[i]->RawText).isEmpty()) texts << Rows[i]->RawText;
  return texts.join("\r\n");
}

void TSrtHandle_base::repairNegativeStarts() {
  // Runs upwards so that each repair builds on a repaired row: starts of 1000, -5, -5 become 1000,
  // 1002, 1004.
  for (size_t i = 0; i < Rows.size(); ++i)
    if (Rows[i]->Start < 0) Rows[i]->Start = i == 0 ? 0 : Rows[i - 1]->Start + 2;
}

QString TSrtHandle_base::toRowText(const QString &text) const {
  if (!m_bytesInRows) return text;
  // Encodes into the rows' code page and keeps each byte as one character. The function below is
  // the way back, and both must use the same page.
  return QString::fromLatin1(CodePages::fromUnicode(text, m_rowCodePage));
}

QString TSrtHandle_base::fromRowText(const QString &text) const {
  if (!m_bytesInRows) return text;
  return CodePages::toUnicode(text.toLatin1(), m_rowCodePage);
}

bool TSrtHandle_base::loadSourceLines(const QString &name, const QString *text, bool richText,
                                      QStringList &lines) {
  // Set before reading, so a failed load has already changed FileName. Text passed in gives no
  // encoding information and leaves the remembered file form as it was.
  FileName = name;
  if (!text) return readSourceLines(name, richText, lines);
  lines = TextEncoding::splitLines(*text);
  return true;
}

bool TSrtHandle_base::readSourceLines(const QString &name, bool richText, QStringList &lines) {
  lines.clear();
  // Cleared first, so a read that fails cannot leave the previous file's unread lines on record.
  rememberUnreadLines(name, {});
  // A save of this file that was killed before its rename left its temporary
  // copy beside it; the file itself is whole.
  RemoveSaveLeftover(name);
  if (richText && extensionOf(name).startsWith(".rtf")) {
    ISubtitleRichText *reader = SubtitleRichText();
    QString text;
    if (!reader || !reader->RtfFileToPlainText(name, &text))
      return fail("can not read the rich-text file: " + name);
    lines = TextEncoding::splitLines(text);
    // The plain text taken from rich text has no file encoding to keep, so Utf16Le is remembered
    // for later saves.
    rememberFileForm(TextEncoding::Decoded{{}, TextEncoding::Kind::Utf16Le, 0, true}, false);
    clearError();
    return true;
  }
  QFile file(name);
  if (!file.open(QIODevice::ReadOnly)) return fail("can not open the file: " + name);
  const QByteArray bytes = file.readAll();
  // readAll returns what it got when reading breaks off, so without this check a cut-off file
  // would load as if complete.
  if (file.error() != QFileDevice::NoError) return fail("can not read the file: " + name);
  const TextEncoding::Kind mark = TextEncoding::markOf(bytes);
  if (mark == TextEncoding::Kind::Utf16Le) {
    // The usual case: lines straight from the file's bytes, with no copy of the whole text.
    const QChar *text = reinterpret_cast<const QChar *>(bytes.constData() + 2);
    // The mark takes 2 bytes and each character 2 more; an odd last byte is dropped, so 9 bytes
    // give 3 characters.
    const qsizetype n = (bytes.size() - 2) / 2;
    // Each line gets its own copy of its characters, so none of them points into bytes after the
    // return.
    lines = splitWideLines(text, n);
    const QStringView view(text, n);
    // Decodes the bare mark just to obtain the form description, without converting the text
    // again.
    rememberFileForm(TextEncoding::decode(QByteArray("\xFF\xFE", 2), 0),
                     view.contains(u'\n') && !view.contains(u'\r'));
    clearError();
    return true;
  }
  TextEncoding::Decoded decoded =
      mark != TextEncoding::Kind::Ansi
          ? TextEncoding::decode(bytes, CodePages::systemAnsiCodePage())
          : TextEncoding::decodeUnmarked(bytes, UseCodePage ? CodePage : 0);
  lines = TextEncoding::splitLines(decoded.text);
  // Must be worked out before the text is cleared; clearing it keeps m_fileForm from holding a
  // copy of the whole file.
  const bool lfOnly = decoded.text.contains(u'\n') && !decoded.text.contains(u'\r');
  decoded.text.clear();
  rememberFileForm(decoded, lfOnly);
  rememberUnreadLines(name, decoded);
  clearError();
  return true;
}

void TSrtHandle_base::rememberFileForm(const TextEncoding::Decoded &form, bool lfOnly) {
  m_fileForm = form;
  m_fileLfOnly = lfOnly;
}

void TSrtHandle_base::rememberUnreadLines(const QString &name,
                                          const TextEncoding::Decoded &decoded) {
  m_fileForm.unreadLines = decoded.unreadLines;
  m_fileForm.firstUnreadLine = decoded.firstUnreadLine;
  // The name is kept only when lines were unread, so an empty m_unreadFile means there are none;
  // holdsUnreadLines and LoadNotice test just that.
  m_unreadFile = decoded.unreadLines > 0 ? name : QString();
}

bool TSrtHandle_base::holdsUnreadLines(const QString &name) const {
  if (m_unreadFile.isEmpty()) return false;
  const QString read = QFileInfo(m_unreadFile).canonicalFilePath();
  // Comparing canonical paths catches the same file under another spelling or through a link. The
  // path is empty for a file that does not exist, and without the isEmpty test two missing files
  // would count as the same.
  return name == m_unreadFile || (!read.isEmpty() && QFileInfo(name).canonicalFilePath() == read);
}

// Empty when there is nothing to tell. Handles that keep bytes name m_rowCodePage as the page, the
// others the page in m_fileForm.
QString TSrtHandle_base::LoadNotice() const {
  if (m_unreadFile.isEmpty()) return {};
  const QString told =
      UiText("SubtitleFiles", "Text_LinesNotRead",
             QStringLiteral("%1 lines of %2 could not be read in code page %3 (the first is line "
                            "%4): they show as read."))
          .arg(m_fileForm.unreadLines)
          .arg(m_unreadFile)
          .arg(m_bytesInRows ? m_rowCodePage : m_fileForm.codePage)
          .arg(m_fileForm.firstUnreadLine);
  // Rows that hold the file's bytes are saved back as they were.
  if (m_bytesInRows) return told;
  return told + ' ' +
         UiText("SubtitleFiles", "Text_NotSavedOver",
                QStringLiteral("The file is not saved over while it holds them: save it under "
                               "another name."));
}

bool TSrtHandle_base::writeWideText(const QString &name, const QString &text) {
  // Checked before anything is written, so the file with the unread lines stays untouched.
  if (holdsUnreadLines(name))
    return fail(SaveErrorText(
        name, UiText("SubtitleFiles", "Text_UnreadLinesKept",
                     QStringLiteral("lines of it could not be read in its code page, and saving "
                                    "over it would lose them; save it under another name"))));
  QString lines = text;
  // The builders end lines with CR LF; a file that used LF alone gets its own breaks back.
  if (m_fileLfOnly) lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  QByteArray bytes;
  // If the text cannot be encoded like the file was, it is written as Utf16Le from the unchanged
  // text, so with CR LF.
  if (!TextEncoding::encodeLike(lines, m_fileForm, &bytes))
    bytes = TextEncoding::encode(text, TextEncoding::Kind::Utf16Le);
  return writeBytes(name, bytes);
}

bool TSrtHandle_base::writeBytes(const QString &name, const QByteArray &bytes) {
  // A handle loaded from text has an empty FileName and needs a name before it can be written.
  if (name.isEmpty()) return fail("no file name to save to");
  QDir().mkpath(QFileInfo(name).absolutePath());
  QString reason;
  if (!SaveFileWhole(name, bytes, &reason)) return fail(SaveErrorText(name, reason));
  clearError();
  return true;
}

// Returns false so that callers can report and leave in one statement. The message stays until
// clearError or the next failure.
bool TSrtHandle_base::fail(const QString &error) {
  m_lastError = error;
  return false;
}
