#pragma once

#include "foundation/SharedUtils.h"
#include "platform/panels/IDockedPane.h"
#include "subtitle_views/panes/IRxPaneEvents.h"
#include "subtitle_views/search/IFilterHost.h"
#include "subtitle_views/search/ISearchDlgHost.h"

#include <QWidget>

#include <memory>

class ISrtViewerHost;
class QAction;
class QGridLayout;
class QLabel;
class QMenu;
class QStatusBar;
class QToolButton;
class TFmFilter;
class TFmSrtViewer_SearchDlg;
class TGradientPanel;
class TReplaceTextMatch_SrtViewer;
class TSrtHandle_base;
class TSrtViewerText;
class TTntRich_Rx_Scroll_Viewer;

// The bilingual subtitle viewer ("中英對照文本"): the whole subtitle of the
// open media as one read-only text that follows playback. A click on a time
// tag plays its sentence, a click on a toggle hides or shows one line, the
// tool strip narrows the text by keywords or to sentences with a note, and
// the content docks into the main window's layout. Main thread only.
class TFmSrtViewer : public QWidget,
                     public IDockedPane,
                     public IFilterHost,
                     public ISearchDlgHost,
                     public IRxPaneEvents {
 public:
  explicit TFmSrtViewer(ISrtViewerHost &host, QWidget *parent = nullptr);
  ~TFmSrtViewer() override;

  TSrtViewerText &Text() { return *m_text; }
  TTntRich_Rx_Scroll_Viewer &View() { return *m_view; }
  // The keyword filter panel's form, null until the panel is embedded.
  TFmFilter *Filter() const { return m_filter; }

  // Loads the subtitles of the open media (either may be null); false when
  // there is neither.
  bool IniNewFile(const TSrtHandle_base *main, const TSrtHandle_base *aux);
  void IniNewFile_ClearAndHide();
  void Re_synthesize();
  // -1: the player's position. Throttled; nothing while the text is rebuilt.
  void HighLightTimeTag(qint32 ms);
  void Fmshow_prepare_FmFilter();
  bool SwitchIfPending();
  void SetSwitchPending() { m_pending = true; }
  bool PanelVisible() const;
  void AfterSelfCreate();
  // After a switch of the UI language: the caption kept, and shown, is the
  // new language's.
  void TakeUiLanguage();
  void SetFonts(const TFontSpec &text, const TFontSpec &tag);
  void SetBackground(quint32 color);
  void SetIndent(int spaces);
  void SetSynchronize(bool on);
  bool Synchronized() const;
  void SetTopHeight(int height);
  void FindNextFromStart();
  void SetCaptionText(const QString &text);

  // IDockedPane.
  QWidget *Self() override { return this; }
  void SetActiveLook(bool active) override;
  void SetStayOnTop(bool on) override;
  void SetStatus(const QString &text) override { SetCaptionText(text); }
  void Dock(QWidget *host) override;
  void After_changeparent(bool sameParent) override;
  void ShowCaptionBar(bool optionOn) override;
  QWidget *ContentPanel() override { return PnlAll; }

  // IFilterHost.
  void RunFilter() override;
  void SetToolStripHeight(int height) override { SetTopHeight(height); }

  // ISearchDlgHost.
  void SearchFirst() override { FindNextFromStart(); }
  void FindNext() override;

  // IRxPaneEvents.
  void OnEditorEnter() override {}
  bool OnEditorKeyDown(int, Qt::KeyboardModifiers) override { return false; }
  bool OnEditorKeyPress(QChar) override { return false; }
  void OnEditorKeyUp(int, Qt::KeyboardModifiers) override {}
  void OnEditorMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
                         const QPoint &point) override;
  Qt::CursorShape OnEditorMouseMove(const QPoint &point) override;
  void OnEditorMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, const QPoint &point,
                       const QPoint &globalPoint) override;

  QWidget *PnlAll, *PnlMo, *pnlTop, *pnlLeft, *pnlFilter;
  TGradientPanel *pnlCaption;
  QLabel *LbCaption;
  QStatusBar *status1;
  QToolButton *btnfilter, *btnFind, *btnShowC, *btnShowE, *btnFilterNote;
  QMenu *PopMoSrt;
  QAction *NoteSynchronize1, *LoadEng1, *LoadChi1, *search1, *setFont1, *WordWrap1, *PopUpsideDown1,
      *separateLine1, *hideTimeMark1, *refresh1, *SaveasRtf1, *setFont2;
  QAction *ActToggleViewer, *ActToggleViewer2;

 protected:
  void closeEvent(QCloseEvent *event) override;

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  void build();
  void buildToolStrip();
  // The filter sits right of the buttons while both fit whole, else on a
  // row of its own below them; the strip is as high as its rows need.
  void placeFilterPanel();
  void buildMenu();
  void connectControls();
  void rebuildWithFilterSwitch();
  void btnfilterClick();
  void btnShowClick(QToolButton *button);
  void btnFilterNoteClick();
  void updateShowCaption(QToolButton *button);
  void readSwitches();
  void search1Click();
  void hideTimeMark1Click();
  void separateLine1Click();
  void setFont2Click();
  void SaveasRtf1Click();
  void findFrom(int start);

  ISrtViewerHost &m_host;
  std::unique_ptr<TSrtViewerText> m_text;
  TTntRich_Rx_Scroll_Viewer *m_view;
  TFmFilter *m_filter = nullptr;
  TFmSrtViewer_SearchDlg *m_searchDlg = nullptr;
  TReplaceTextMatch_SrtViewer *m_searchState = nullptr;
  QString m_savedCaption;
  QString m_captionText;  // the last caption text, before any prefix
  QGridLayout *m_strip = nullptr;
  int m_stripHeight = 0;  // the filter's wish; 0 until the filter sets it
  bool m_filterBelow = false;
  bool m_pending = true;
  bool m_clicking = false;
  bool m_popping = false;
  int m_activeLook = -1;
};
