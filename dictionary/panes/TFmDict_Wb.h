#pragma once

#include "platform/panels/IDockedPane.h"

#include <QPointer>
#include <QWidget>

class IDictionaryHost;
class QAction;
class QBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QSplitter;
class QToolButton;
class TDictBrowser;
class TFmDict_srtCenter;
class TFmDict_wdTbCompare;
class TtntToolBar_NoAutoHotKey;

// The subtitle-synchronous dictionary pane: the page of the current sentence
// or word, a word edit with neighbouring headwords, its buttons and menu. The
// centre creates and owns it; every lookup goes to the centre. Its content
// panel lives in the pane's own window or docks into the main window's
// layout. Main thread only.
class TFmDict_Wb : public QWidget, public IDockedPane {
  Q_OBJECT
 public:
  static constexpr int kFontShiftStep = 2;
  static constexpr int kFontShiftMin = -6;

  TFmDict_Wb(TFmDict_srtCenter &centre, IDictionaryHost *host, QWidget *parent = nullptr);
  ~TFmDict_Wb() override;

  QWidget *Self() override { return this; }
  void SetActiveLook(bool active) override;
  void SetStayOnTop(bool on) override;
  void SetStatus(const QString &text) override;
  void Dock(QWidget *parent) override;
  void After_changeparent(bool) override {}
  void ShowCaptionBar(bool optionOn) override;
  QWidget *ContentPanel() override { return PnlAll; }

  // Shows a result page; the same page is not loaded again.
  void ShowHtml(const QString &body);
  // The page goes empty (the words of a lesson that went).
  void ClearPage();
  void UpdateToolbarCaptions();
  void ApplyProgType();
  void UpdateCaptionStrip();
  bool ContentInOwnWindow() const;
  // While "auto" is down, subtitle sentences are not looked up.
  bool AutoDown() const;
  int FontShift() const { return m_fontShift; }
  const QString &PaneTitle() const { return m_title; }
  TDictBrowser *Browser() const { return Wb1; }

  void btnFontSizeAddClick();
  void btnFontSizedownClick();
  void btnShowListWindowClick();
  void btnShow_FmArticleProfileClick();
  void OnDocumentClick(const QString &selection);
  void OnDocumentFocusClick();
  void muAddDictClick();
  void Menu_wdTbCompareClick();
  void menu_BuildwdClassFreqTbClick();
  void menu_showWdClassClick();

  // The controls, named as the form names them.
  QWidget *PnlAll;
  QWidget *Panel1;
  QWidget *pnlmenu;
  QWidget *PnlList;
  QLineEdit *dicEd;
  QListWidget *dicLb;
  QWidget *pnlCaption;
  QLabel *LbCaption;
  QSplitter *spitMain;
  TDictBrowser *Wb1;
  QToolButton *btnShowListWindow;
  QToolButton *btnFontSizeAdd;
  QToolButton *btnFontSizedown;
  QToolButton *btnautoChange;
  QToolButton *btnSetDicts;
  QToolButton *btnSetFilterTable;
  QToolButton *btnShow_FmArticleProfile;
  QMenu *muFile;
  QMenu *muTools;
  QMenu *muAdvanced;
  QMenu *muView;
  QAction *muAddDict;
  QAction *menuArticleProfile;
  QAction *Menu_wdTbCompare;
  QAction *menu_BuildwdClassFreqTb;
  QAction *menu_showWdClass;

 protected:
  void closeEvent(QCloseEvent *event) override;
  void showEvent(QShowEvent *event) override;
  void changeEvent(QEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  void BuildControls();
  void BuildMenu();
  void BuildToolbar();
  void Connect();
  void ShiftFont(int delta);
  void FitBars();
  void dicLbClick(QListWidgetItem *item);
  void dicLbDblClick(QListWidgetItem *item);
  void LoadStorage();
  void SaveStorage();

  TFmDict_srtCenter &m_centre;
  IDictionaryHost *m_host;
  TtntToolBar_NoAutoHotKey *m_menuBar = nullptr;
  QBoxLayout *m_barRow = nullptr;
  QList<QToolButton *> m_menuButtons;
  QPointer<TFmDict_wdTbCompare> m_compare;
  QString m_title;
  QString m_styleSheet;
  QString m_lastBody;
  QString m_lastPage;
  int m_fontShift = 0;
  bool m_storageOn = true;
  bool m_captionOption = false;
};
