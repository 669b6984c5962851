#pragma once

#include "subtitle_views/panes/TRH_HLight.h"

#include <QList>
#include <QObject>
#include <QStringList>

#include <functional>

class IRxScrollView;
class ISrtViewerNoteLinks;
class TMultiTextMatch;
class TSrtHandle_base;
class TSrtViewer;
class TTntRichEdit_Rx;

// What the viewer's buttons and menu items ask of the text.
struct TSrtViewerSwitches {
  bool LoadEng = true;         // load the main subtitle's lines
  bool LoadChi = true;         // load the auxiliary subtitle's lines
  bool ShowE = true;           // main lines shown ("e-") or collapsed ("e+")
  bool ShowC = true;           // auxiliary lines shown ("c-") or collapsed ("c+")
  bool FilterKeyword = false;  // the keyword filter button is down
  bool FilterNote = false;     // only sentences with a note link
  bool UpsideDown = false;     // auxiliary line above the main one
};

// The bilingual viewer's text: one time-linked sentence block per subtitle
// row (a clickable time tag, the main line with its "e" toggle and the
// aligned auxiliary line with its "c" toggle), built from the main and first
// auxiliary subtitle, narrowed by keywords or note links, switched line by
// line in place and coloured to follow playback. Subtitle text always goes
// in as plain text; only the tags and toggles are rich-text fragments.
// Qt Core only; main thread only.
class TSrtViewerText : public QObject {
 public:
  static constexpr TColor kTagColor = 0xFE0000;      // blue
  static constexpr TColor kCurrentColor = 0x0000FE;  // red
  static constexpr TColor kAheadColor = 0xFF00FE;    // magenta
  static constexpr int kHighlightIntervalMs = 400;
  static constexpr qint32 kNoteLinkReachMs = 50;
  static constexpr int kPumpEveryRows = 20;

  explicit TSrtViewerText(QObject *owner = nullptr);

  TTntRichEdit_Rx *Editor() const { return m_editor; }
  TSrtViewer *Engine() const { return m_engine; }
  TRH_HLight *HLight() const { return m_hlight; }

  // Loads the subtitles (either may be null): false, with the text empty,
  // when there is neither. Rebuilds without filter, caret at the start.
  bool IniNewFile(const TSrtHandle_base *main, const TSrtHandle_base *aux);
  void Clear();
  const TSrtHandle_base *MainHandle() const { return m_main; }
  const TSrtHandle_base *AuxHandle() const { return m_aux; }

  // Rebuilds the whole text; `filter` applies the keyword matcher when the
  // keyword switch is on. The caret stays on its sentence.
  void Rebuild(bool filter);
  void Re_synthesize() { Rebuild(m_lastFilter); }
  bool Synthesizing() const { return m_synthesizing; }

  // Main rows shown, in display order; per row, its display index (an
  // excluded row holds the index of the row shown before it, -1 first).
  const QList<int> &ShownRows() const { return m_shownRows; }
  const QList<int> &DisplayIndexes() const { return m_displayIndexes; }
  const QStringList &AuxLines() const { return m_auxLines; }

  // A click left the caret at `caret`: switches the toggle just before it
  // in place (true), moving every stored position behind it.
  bool ToggleAt(int caret);
  // The start time of the sentence whose time tag holds `pos`, else -1.
  qint32 TagTimeAt(int pos);
  // The pointer over `pos` shows a hand: a time tag or a toggle.
  bool HandAt(int pos);

  // Colours the tag of `ms` (-1: the position the clock gives) at most once
  // per highlight interval of `nowMs`; true when it recoloured.
  bool HighLightTimeTag(qint32 ms, qint64 nowMs, IRxScrollView *view);
  // The text changed outside synthesis and inline edits.
  void TextChanged();

  TSrtViewerSwitches Switches;
  TMultiTextMatch *Matcher = nullptr;
  ISrtViewerNoteLinks *NoteLinks = nullptr;
  QString Indent = QStringLiteral("        ");
  QString Separator = QStringLiteral(" ");
  std::function<void(const QString &)> Progress;  // captions while building
  std::function<void()> Pump;                     // lets pending events run
  std::function<qint32()> PlayerPosition;         // for a highlight of -1
  QString SavedCaption;

 private:
  struct Token {
    int At = -1;  // the letter
    QChar Lang;
    QChar Sign;
  };
  void synthesize(bool filter);
  bool keepRow(int row, const QString &mainText, const QString &second, bool filter) const;
  void appendRow(int row, const QString &mainText, const QString &second, bool twoLines);
  void appendRich(const QString &body);
  void appendPlain(const QString &text);
  QString toggleRtf(QChar lang, bool shown) const;
  QString expandAux(const QString &text) const;
  Token tokenBefore(int caret) const;
  int blockEnd(const Token &token) const;
  QString lineOfToken(const Token &token);
  void progress(const QString &text) const;

  TTntRichEdit_Rx *m_editor;
  TSrtViewer *m_engine;
  TRH_HLight *m_hlight;
  const TSrtHandle_base *m_main = nullptr;
  const TSrtHandle_base *m_aux = nullptr;
  QStringList m_auxLines;
  QList<int> m_shownRows;
  QList<int> m_displayIndexes;
  bool m_lastFilter = false;
  bool m_synthesizing = false;
  bool m_editing = false;
  bool m_highlighting = false;
  bool m_highlightedOnce = false;
  qint64 m_lastHighlight = 0;
};
