/*
 * Inserts time links into a note, moves the caret between links, and reads or replaces the answer
 * block framed by two mark lines. Link and answer positions come from the last indexing pass, so
 * methods bring the index up to date before using them, and edits mark it stale afterwards. Edits
 * to the answer run with Formatting on and put the user's selection back.
 */
#include "subtitles/TRxLinkNoting.h"

#include "foundation/RichEditFiles.h"
#include "foundation/UiLanguage.h"
#include "subtitles/SubtitleTime.h"
#include "subtitles/TSrtHandle_base.h"
#include "subtitles/TTntRichEdit_Rx.h"

namespace {

constexpr TColor kNoteMarkColor = 0x0000FF00u;  // lime
constexpr TColor kNoteMarkBack = 0x00000000u;   // black
const QString kAnswerMarkWord = QStringLiteral("standard");

// Keeps the editor frozen and its selection where it was.
class KeepSelection {
 public:
  explicit KeepSelection(TTntCustomRichEdit_Rx *editor)
      : editor_(editor), start_(editor->selStart()), end_(editor->selEnd()) {
    editor_->freeze();
  }
  ~KeepSelection() {
    const int length = editor_->length();
    // The saved positions are plain numbers that do not follow the text, so they are cut to the
    // new length in case the edit shortened it.
    editor_->setSelection(qMin(start_, length), qMin(end_, length));
    editor_->unfreeze();
  }
  KeepSelection(const KeepSelection &) = delete;
  KeepSelection &operator=(const KeepSelection &) = delete;

 private:
  TTntCustomRichEdit_Rx *editor_;
  int start_, end_;
};

}  // namespace

QString TRxLinkNoting::BuildLinkText(qint32 startMs, qint32 endMs) {
  return "[" + FormatNoteTagTime(startMs) + "][<" + FormatSrtTimeRange(startMs, endMs) + ">]";
}

// Wraps each hidden part in \v and \v0. The space after each control word belongs to the RTF
// syntax and adds no character, so the inserted link is as long as BuildLinkText's result. A
// 40-character link starting at 01:05 hides offsets 6 to 39 and reads [01:05].
QString TRxLinkNoting::BuildLinkTextHidden(qint32 startMs, qint32 endMs) {
  const QString link = BuildLinkText(startMs, endMs);
  QString out;
  int at = 0;
  for (const auto &part : HiddenPartsOfLink(startMs, int(link.size()))) {
    out += link.mid(at, part.first - at) + "\\v " + link.mid(part.first, part.second - part.first) +
           "\\v0 ";
    at = part.second;
  }
  return out + link.mid(at);
}

QString TRxLinkNoting::AnswerMarkWord() {
  return UiText("FmNote", "Text_AnswerMark", kAnswerMarkWord);
}

QStringList TRxLinkNoting::AnswerMarkWords() {
  return UiTextInEachLanguage("FmNote", "Text_AnswerMark", kAnswerMarkWord);
}

QString TRxLinkNoting::BuildRowLinkTextHidden(const TSrtHandle_base &rows, int row) {
  return BuildLinkTextHidden(rows.SavedStart(row), rows.SavedEnd(row));
}

QString TRxLinkNoting::BuildLinkRtf(qint32 startMs, qint32 endMs) {
  // The empty first entry of the colour table is the automatic colour 0, so \cf1 is blue and \cf0
  // returns to the default.
  return "{\\rtf1 {{\\colortbl ;\\red0\\green0\\blue255;\\red255\\green0\\blue255; }\\cf1 " +
         BuildLinkTextHidden(startMs, endMs) + "\\cf0 }}";
}

void TRxLinkNoting::InsertLink(qint32 startMs, qint32 endMs, const QString &textA,
                               const QString &textB) {
  const BusyGuard busy(InsertBusy);
  const int at = m_editor->selStart();
  m_editor->setSelection(at, m_editor->selEnd());
  m_editor->SelAttributes().AssignFont(editorFont());
  m_editor->replaceSelection(textA + textB);
  // The text is already in place, so putting the caret back at its start makes the link land in
  // front of it.
  m_editor->setSelection(at, at);
  m_editor->SelAttributes().AssignFont(GetTagFont());
  m_editor->ReplaceSel(BuildLinkRtf(startMs, endMs));
  // Counts the plain link, not its RTF: at 10, with 5 characters of text and a 40-character link,
  // the caret goes to 55.
  const int caret = at + int(textA.size() + textB.size() + BuildLinkText(startMs, endMs).size());
  m_editor->setSelection(caret, caret);
  IndexDirty = PlainTextDirty = true;
}

// Returns the text index of the target link, or -1 when there is none. Before the first link the
// current index is -1, so step 1 reaches link 0; step 0 only reports the current link and leaves
// the caret alone.
int TRxLinkNoting::GotoLinkRelative(int step) {
  PlainTextDirty = true;
  BuildIndex();
  const int target = IndexOfLinkAtPos(m_editor->selStart()) + step;
  if (target < 0 || target >= LinkCount) return -1;
  if (step != 0) {
    const int caret = qMin(TagRanges[target].second + 2, m_editor->length());
    m_editor->setSelection(caret, caret);
  }
  return target;
}

void TRxLinkNoting::GotoLinkOfTime(qint32 ms) {
  EnsureIndexed();
  if (LinkCount == 0) return;
  // A time before the first link gives -1, which is raised to the earliest link. The sorted index
  // must then be converted, because TagRanges is in text order.
  const int j = SortedToText[qMax(0, IndexOfTime(ms))];
  const int caret = qMin(TagRanges[j].second + 2, m_editor->length());
  selectRange(caret, caret, true);
}

bool TRxLinkNoting::SaveToFile(const QString &fileName, QString *error) {
  return RichEditSaveToFile(*m_editor, fileName, error);
}

// --- answer block ---

QString TRxLinkNoting::GetMarkedBlockText() {
  // An empty result can mean either no block or a block without text.
  EnsureIndexed();
  return AnswerFound ? m_editor->textRange(AnswerFirst, AnswerEnd) : QString();
}

void TRxLinkNoting::appendMarkLine(const QString &mark) {
  const int at = m_editor->length();
  m_editor->setSelection(at, at);
  // The mark is only recognised on a line of its own, hence the break in front.
  m_editor->replaceSelection(QStringLiteral("\r"));
  m_editor->SelAttributes().AssignFont(editorFont());
  m_editor->replaceSelection(mark + "   \r");
  RichCharFormat format;
  format.autoColor = false;
  format.color = ColorToRGB(kNoteMarkColor);
  format.autoBackColor = false;
  format.backColor = ColorToRGB(kNoteMarkBack);
  // Twips are twentieths of a point, so size 12 becomes 240.
  format.sizeTwips = GetTagFont().size * 20;
  m_editor->setCharFormat(at + 1, at + 2 + int(mark.size()), format,
                          kPartColor | kPartBackColor | kPartSize);
}

void TRxLinkNoting::SetMarkedBlockText(const QString &text) {
  EnsureIndexed();
  Formatting = true;
  {
    // The inner scope ends before Formatting is cleared, so the selection is also restored under
    // that flag.
    KeepSelection keep(m_editor);
    if (AnswerFound) {
      m_editor->setSelection(AnswerFirst, AnswerEnd);
      m_editor->replaceSelection(text);
    } else {
      const QString word = AnswerMarkWord();
      appendMarkLine("[>" + word + ']');
      const int at = m_editor->length();
      m_editor->setSelection(at, at);
      m_editor->replaceSelection(text);
      appendMarkLine("[/" + word + ']');
    }
  }
  Formatting = false;
  markChanged();
}

// Needs a current index with AnswerFound set, since the range is -1 otherwise. The mark lines lie
// outside the range and stay.
void TRxLinkNoting::replaceAnswer(const RichDocument &source) {
  Formatting = true;
  {
    KeepSelection keep(m_editor);
    m_editor->replace(AnswerFirst, AnswerEnd, source.content());
  }
  Formatting = false;
  markChanged();
}

void TRxLinkNoting::PasteAsMarkedBlock(const RichDocument &source) {
  EnsureIndexed();
  if (!AnswerFound) SetMarkedBlockText(QStringLiteral("no marks"));
  // Tested again rather than in an else branch, because the placeholder call above may just have
  // created the block.
  if (AnswerFound) replaceAnswer(source);
}

void TRxLinkNoting::ReplaceMarkedBlock(RichDocument &source, bool keepSourceCaret) {
  EnsureIndexed();
  if (!AnswerFound) return;
  const int caret = source.caret();
  replaceAnswer(source);
  if (keepSourceCaret) source.setSelection(caret, caret);
}
