/*
 * Builds one long text from one or two subtitles and keeps it usable while it is clicked and
 * coloured. Once IniNewFile has supplied the subtitles, Rebuild clears the editor, appends a block
 * for each row that keepRow accepts and has the engine index the time tags. The shown rows are
 * stored in the order of those tags, so a link's number leads back to its subtitle row. ToggleAt
 * edits one line in place and shifts the stored positions instead of rebuilding. Two flags, for
 * synthesis and for inline edits, keep toggling, highlighting and change notices out while the
 * text is in motion.
 */
#include "subtitle_views/viewer/TSrtViewerText.h"

#include "foundation/UiLanguage.h"

#include "subtitle_views/panes/IRxScrollView.h"
#include "subtitle_views/search/TMultiTextMatch.h"
#include "subtitle_views/viewer/ISrtViewerNoteLinks.h"
#include "subtitles/TSrtHandle_base.h"
#include "subtitles/TSrtViewer.h"
#include "subtitles/TTntRichEdit_Rx.h"
#include "subtitles/TsubTAux_manager.h"

namespace {

// The empty first entry is colour 0, the default, so \cf1 is blue and \cf2 magenta. Each fragment
// brings this table along, because its colour numbers mean nothing without it.
const QString kColorTable =
    QStringLiteral("{\\colortbl ;\\red0\\green0\\blue255;\\red255\\green0\\blue255; }");
// The merge is given this mark and expandAux looks for it, so both must use the same string.
const QString kAuxJoin = QStringLiteral("<*ppp*>");
constexpr int kTokenLength = 4;  // " e- "

// The caption's progress words, in the UI language.
QString captionText(const char *key, const char *english) {
  return UiText("FmSrtViewer", key, QLatin1String(english));
}

// `at` is the leading space, so the letter is at + 1 and the sign at + 2. Positions outside the
// text give false, which lets callers scan past either end.
bool isToken(const QString &text, int at) {
  if (at < 0 || at + kTokenLength > text.size()) return false;
  const QChar lang = text[at + 1], sign = text[at + 2];
  return text[at] == u' ' && text[at + 3] == u' ' && (lang == u'c' || lang == u'e') &&
         (sign == u'+' || sign == u'-');
}

// Restores a flag on every way out, failures included.
class FlagScope {
 public:
  FlagScope(bool &flag, bool value) : m_flag(flag), m_old(flag) { flag = value; }
  // Puts back the value found on entry rather than false, so scopes over the same flag can nest.
  // The scope needs a named variable; a temporary would end at once.
  ~FlagScope() { m_flag = m_old; }
  FlagScope(const FlagScope &) = delete;
  FlagScope &operator=(const FlagScope &) = delete;

 private:
  bool &m_flag;
  bool m_old;
};

// Pairs each freeze with one unfreeze, also on an early return. The editor must be non-null and
// outlive the scope.
class FreezeScope {
 public:
  explicit FreezeScope(TTntRichEdit_Rx *editor) : m_editor(editor) { editor->freeze(); }
  ~FreezeScope() { m_editor->unfreeze(); }
  FreezeScope(const FreezeScope &) = delete;
  FreezeScope &operator=(const FreezeScope &) = delete;

 private:
  TTntRichEdit_Rx *m_editor;
};

}  // namespace

// Members are initialised in declaration order, so m_editor must stay declared before m_engine,
// which takes it.
TSrtViewerText::TSrtViewerText(QObject *owner)
    : QObject(owner),
      m_editor(new TTntRichEdit_Rx(this)),
      m_engine(new TSrtViewer(this, m_editor)),
      m_hlight(new TRH_HLight(this)) {
  m_editor->SetReadOnly(true);
  m_editor->SetHideSelection(false);
  m_hlight->Bind(m_editor, m_engine);
}

// Dropping m_auxLines makes the next synthesis align the auxiliary subtitle afresh. The two
// subtitle pointers stay as they are, and Ready stays false until IniNewFile finishes.
void TSrtViewerText::Clear() {
  m_engine->Ready = false;
  m_editor->clear();
  m_auxLines.clear();
  m_shownRows.clear();
  m_displayIndexes.clear();
  m_hlight->ClearMarks();
  m_hlight->ClearOldMarks();
  m_engine->IndexDirty = m_engine->PlainTextDirty = true;
}

// The subtitles are kept as plain pointers and read again by later rebuilds and toggles, so they
// must stay valid until replaced.
bool TSrtViewerText::IniNewFile(const TSrtHandle_base *main, const TSrtHandle_base *aux) {
  Clear();
  m_main = main;
  m_aux = aux;
  if (!m_main && !m_aux) return false;
  m_engine->iniparam();
  m_engine->HideRange = true;
  // The viewer's text is the subtitle's own timeline: always linked to time,
  // so following playback depends only on its sync switch.
  m_engine->LinkedMode = true;
  Rebuild(false);
  m_editor->setSelection(0, 0);
  m_engine->Ready = true;
  return true;
}

// The flags are set before Pump runs, so an event handled there finds the synthesis under way and
// cannot toggle or highlight. The filter choice is stored for Re_synthesize to repeat.
void TSrtViewerText::Rebuild(bool filter) {
  m_lastFilter = filter;
  const FlagScope synthesizing(m_synthesizing, true);
  const FlagScope follow(m_engine->FollowPlayback, false);
  if (Pump) Pump();
  const FreezeScope frozen(m_editor);
  synthesize(filter);
}

void TSrtViewerText::synthesize(bool filter) {
  if (!m_main && !m_aux) return;
  progress(captionText("Text_Synthesizing", "begin synthesize ....."));
  m_engine->EnsureIndexed();
  // The caret's sentence is remembered by time and must be read before the text is cleared. Its
  // link number would not do, since a filter can change the numbering.
  const int caretLink = m_engine->IndexOfLinkAtPos(m_editor->selStart());
  const qint32 keepMs = caretLink >= 0 ? m_engine->TextTimes[caretLink] : -1;

  const FlagScope programmatic(m_engine->ProgrammaticChange, true);
  m_editor->clear();
  m_hlight->ClearMarks();
  m_hlight->ClearOldMarks();
  m_shownRows.clear();
  m_displayIndexes.clear();
  const TSrtHandle_base *rows = m_main ? m_main : m_aux;
  const bool loaded = m_main ? Switches.LoadEng : Switches.LoadChi;
  const bool twoLines = m_main && m_aux && Switches.LoadChi;
  // The note filter lists rows even when the leading subtitle's load switch is off.
  if (loaded || Switches.FilterNote) {
    // The alignment is done once per load and reused by later rebuilds, until Clear empties it.
    if (twoLines && m_auxLines.isEmpty())
      MergeTextsByNearestStart(m_aux, kAuxJoin, m_main, m_auxLines);
    progress(captionText("Text_Listing", "begin loop ....."));
    int display = 0;
    for (int n = 0; n < rows->GetCount(); ++n) {
      if (n % kPumpEveryRows == 0 && n > 0) {
        progress(captionText("Text_ListingAt", "begin loop %1 .....").arg(n));
        if (Pump) Pump();
      }
      const QString mainText = rows->GetText(n);
      const QString second = twoLines ? m_auxLines.value(n) : QString();
      if (!keepRow(n, mainText, second, filter)) {
        // With rows 0 and 2 left out and rows 1 and 3 shown, the indexes become -1, 0, 0, 1.
        m_displayIndexes.append(display - 1);
        continue;
      }
      m_shownRows.append(n);
      m_displayIndexes.append(display++);
      appendRow(n, mainText, second, twoLines);
    }
  }
  m_engine->IndexDirty = m_engine->PlainTextDirty = m_engine->ReformatDirty = true;
  m_engine->BuildIndex();
  // The index has just been rebuilt, so the remembered time can be looked up among the new links.
  if (keepMs >= 0 && m_engine->LinkCount > 0)
    m_engine->GotoLinkOfTime(keepMs);
  else
    m_editor->setSelection(qMin(1, m_editor->length()), qMin(1, m_editor->length()));
  m_editor->setModified(false);
  progress(captionText("Text_Ready", "ok.  ") + SavedCaption);
}

bool TSrtViewerText::keepRow(int row, const QString &mainText, const QString &second,
                             bool filter) const {
  if (filter && Switches.FilterKeyword && Matcher && !Matcher->Matches(mainText + " " + second))
    return false;
  if (!Switches.FilterNote) return true;
  // A link up to 50 ms before the start counts: for a start of 12000, a link at 11960 keeps the
  // row and one at 11940 drops it. Without NoteLinks the note filter drops each row.
  const qint32 start = (m_main ? m_main : m_aux)->GetStart(row);
  const qint32 link = NoteLinks ? NoteLinks->NoteLinkAtOrBefore(start) : -1;
  return link >= 0 && start - link <= kNoteLinkReachMs;
}

void TSrtViewerText::appendRow(int row, const QString &mainText, const QString &second,
                               bool twoLines) {
  const TSrtHandle_base *rows = m_main ? m_main : m_aux;
  const bool firstShown = m_main ? Switches.ShowE : Switches.ShowC;
  const QChar firstLang = m_main ? u'e' : u'c';
  const QString tag = TRxLinkNoting::BuildRowLinkTextHidden(*rows, row);
  appendRich("\\cf1" + m_engine->TimeTagFontSizeRtf() + " " + tag + m_engine->TextFontSizeRtf() +
             "  " + toggleRtf(firstLang, firstShown));
  const QString first = firstShown ? mainText : QString();
  const bool secondShown = twoLines && Switches.ShowC;
  const QString other = secondShown ? expandAux(second) : QString();
  // The last space of Indent serves as the leading space that isToken needs to recognise this
  // toggle.
  const QString secondToggle = Indent + toggleRtf(u'c', Switches.ShowC);
  if (!twoLines) {
    appendPlain(first + "\r\r");
  } else if (Switches.UpsideDown) {
    appendPlain(other + "\r");
    appendRich(secondToggle);
    appendPlain(first + "\r\r");
  } else {
    appendPlain(first + "\r");
    appendRich(secondToggle);
    appendPlain(other + "\r\r");
  }
}

QString TSrtViewerText::toggleRtf(QChar lang, bool shown) const {
  return QStringLiteral("\\cf2 ") + lang + (shown ? u'-' : u'+') + QStringLiteral("\\cf0  ");
}

QString TSrtViewerText::expandAux(const QString &text) const {
  QString out = text;
  return out.replace(kAuxJoin, "\r" + Indent + "    ");
}

void TSrtViewerText::appendRich(const QString &body) {
  const int end = m_editor->length();
  m_editor->setSelection(end, end);
  m_editor->ReplaceSel("{\\rtf1 {" + kColorTable + body + "}}");
}

// Inserted as plain text, so that a brace or backslash in a subtitle is not read as rich-text
// code.
void TSrtViewerText::appendPlain(const QString &text) {
  const int end = m_editor->length();
  m_editor->setSelection(end, end);
  m_editor->replaceSelection(text);
}

void TSrtViewerText::progress(const QString &text) const {
  if (Progress) Progress(text);
}

// --- inline toggles ---

TSrtViewerText::Token TSrtViewerText::tokenBefore(int caret) const {
  const QString &text = m_editor->text();
  // The caret may stand just after any of the four characters: for a token starting at 10, carets
  // 11 to 14 find it.
  for (int at = caret - 1; at >= caret - kTokenLength && at >= 0; --at)
    if (isToken(text, at)) return {at + 1, text[at + 1], text[at + 2]};
  return {};
}

// The token's line ends at the break before the other language's toggle
// of the same sentence, else where the sentence's trailing breaks begin.
int TSrtViewerText::blockEnd(const Token &token) const {
  const QString &text = m_editor->text();
  int end = int(text.indexOf(TRxLinkNote_base::LinkMarker(), token.At));
  if (end < 0) {
    end = int(text.size());
  } else {
    const int link = m_engine->IndexOfLinkAtPos(end);
    // The marker lies inside the next sentence's time tag, so the end moves back to where that tag
    // begins.
    end = link >= 0 ? m_engine->TagRanges[link].first : end;
  }
  while (end > token.At + 3 && text[end - 1] == u'\r') --end;
  const QChar other = token.Lang == u'e' ? u'c' : u'e';
  const bool otherBelow = Switches.UpsideDown ? token.Lang == u'c' : token.Lang == u'e';
  if (!otherBelow || !m_main || !m_aux) return end;
  for (int at = token.At + 3; at + kTokenLength <= end; ++at) {
    if (isToken(text, at) && text[at + 1] == other) {
      // With "e" at 11 and its line collapsed, the break is at 14. Eight spaces of indent put the
      // token's start at 22, and searching back from there returns 14, the end of an empty line.
      const int lineBreak = int(text.lastIndexOf(u'\r', at));
      return lineBreak > token.At ? lineBreak : at;
    }
  }
  return end;
}

QString TSrtViewerText::lineOfToken(const Token &token) {
  const int link = m_engine->IndexOfLinkAtPos(token.At);
  // A link without a shown row gives -1, and the toggle then gets an empty line.
  const int row = m_shownRows.value(link, -1);
  if (row < 0) return {};
  if (token.Lang == u'c' && m_main) return expandAux(m_auxLines.value(row));
  return (m_main ? m_main : m_aux)->GetText(row);
}

bool TSrtViewerText::ToggleAt(int caret) {
  if (m_editing || m_synthesizing) return false;
  m_engine->EnsureIndexed();
  const Token token = tokenBefore(caret);
  if (token.At < 0) return false;
  const FlagScope editing(m_editing, true);
  const FlagScope programmatic(m_engine->ProgrammaticChange, true);
  const bool expanding = token.Sign == u'+';
  const int end = blockEnd(token);
  // The line is looked up before the edit, while the link ranges still match the text.
  const QString line = expanding ? lineOfToken(token) : QString();
  const bool modified = m_editor->isModified();
  {
    const FreezeScope frozen(m_editor);
    m_editor->setSelection(token.At, end);
    m_editor->ReplaceSel("{\\rtf1 {" + kColorTable + "\\cf2 " + token.Lang +
                         (expanding ? u'-' : u'+') + "\\cf0 " + Separator + "}}");
    m_editor->replaceSelection(line);
    m_editor->setSelection(caret, caret);
  }
  m_editor->setModified(modified);
  const int tokenEnd = token.At + 3;
  // Counts letter, sign and a one-character Separator as unchanged. With the letter at 11 and the
  // line ending at 34, collapsing gives 0 + 14 - 34 = -20; expanding it again gives 20.
  const int delta = int(line.size()) + tokenEnd - end;
  m_engine->ShiftLinkRanges(tokenEnd, delta);
  m_hlight->ShiftMarks(tokenEnd, delta);
  // The ranges were shifted by hand, so only the plain text is refreshed and no full index is
  // needed.
  m_engine->PlainTextDirty = true;
  m_engine->RefreshPlainText();
  return true;
}

qint32 TSrtViewerText::TagTimeAt(int pos) {
  m_engine->EnsureIndexed();
  const int link = m_engine->IndexOfLinkAtPos(pos);
  // A position past the tag's end belongs to the sentence's text and gives -1.
  if (link < 0 || pos > m_engine->TagRanges[link].second) return -1;
  return m_engine->TextTimes[link];
}

bool TSrtViewerText::HandAt(int pos) {
  if (TagTimeAt(pos) >= 0) return true;
  const QString &text = m_editor->text();
  // Unlike tokenBefore, this starts at `pos` itself, because the pointer is over a character and
  // not after one.
  for (int at = pos; at > pos - kTokenLength; --at)
    if (isToken(text, at)) return true;
  return false;
}

// --- following playback ---

bool TSrtViewerText::HighLightTimeTag(qint32 ms, qint64 nowMs, IRxScrollView *view) {
  if (m_synthesizing || m_editing || (view && view->UserScrolling())) return false;
  if (m_engine->IndexDirty) m_engine->EnsureIndexed();
  // After a call at 1000, one at 1399 is dropped and one at 1400 goes through. The first call is
  // never held back.
  if (m_highlightedOnce && nowMs - m_lastHighlight < kHighlightIntervalMs) return false;
  m_highlightedOnce = true;
  m_lastHighlight = nowMs;
  if (m_engine->LinkCount == 0 || m_highlighting) return false;
  const FlagScope highlighting(m_highlighting, true);
  if (ms < 0 && PlayerPosition) ms = PlayerPosition();
  if (m_hlight->Apply(ms)) return false;
  const FlagScope busy(m_engine->Formatting, true);
  m_hlight->Recolour({kTagColor, kCurrentColor, kAheadColor}, view);
  return true;
}

void TSrtViewerText::TextChanged() {
  // Synthesis and toggles maintain the index themselves; marking it dirty here would undo that
  // work.
  if (m_synthesizing || m_editing || m_engine->ProgrammaticChange || m_engine->IsBusy()) return;
  m_engine->IndexDirty = m_engine->ReformatDirty = true;
  m_hlight->MarkAllDone();
}
