#pragma once

#include <QDialog>
#include <QPointer>

class ISearchDlgHost;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QWidget;
class TReplaceTextMatch;

// The find and replace dialog both searching windows use: a find page and a
// replace page sharing one find box, and an advanced panel. Every change
// writes into the bound state; the histories go back into it when the dialog
// closes, and the dialog frees itself then. Main thread only.
class TFmSearchDlg_base : public QDialog {
 public:
  // Fills the dialog from the state and keeps it bound (not owned).
  void LoadState(TReplaceTextMatch *state);
  void SetStayOnTop(bool onTop);
  // Shows the dialog in front with the keys in the find box, its text
  // selected: what the learner types is searched for, not typed into the
  // window behind.
  void ShowForTyping();

  QTabWidget *PageControl;
  QWidget *tabSearch;
  QWidget *tabReplace;
  QLabel *LbKeywd;
  QComboBox *cbbFind;
  QPushButton *btnSearch;
  QPushButton *btnSearchNext;
  QPushButton *btnSearchNext_rep;
  QPushButton *btnReplace;
  QPushButton *btnReplaceAll;
  QLabel *TntLabel2;
  QComboBox *CbbReplace;
  QPushButton *btnMore;
  QWidget *pnlMore;
  QCheckBox *CbxMhCase;
  QCheckBox *cbxMhWholeWd;
  QGroupBox *rdoFromHead;
  QRadioButton *rdoFromHeadStart;
  QRadioButton *rdoFromHeadFocus;
  QCheckBox *CbxKeepCase;
  QComboBox *CbxWordPart;
  QPushButton *btnClose;

  void btnSearchClick();
  void btnSearchNextClick();
  void btnSearchNext_repClick();
  void btnReplaceClick();
  void btnReplaceAllClick();
  void btnMoreClick();

 protected:
  TFmSearchDlg_base(ISearchDlgHost &host, const char *name, QWidget *parent);
  void closeEvent(QCloseEvent *event) override;

  // Both combos' texts to the tops of their histories.
  void pushHistories();

  ISearchDlgHost &m_host;
  QPointer<TReplaceTextMatch> m_state;

 private:
  void build();
  void connectControls();
  void optionsChanged();
  void pageChanged(int index);
  void showMore(bool shown);
  void writeHistories();
};

// The subtitle editor's dialog.
class TFmSrtEditor_SearchDlg : public TFmSearchDlg_base {
 public:
  explicit TFmSrtEditor_SearchDlg(ISearchDlgHost &host, QWidget *parent = nullptr)
      : TFmSearchDlg_base(host, "FmSrtEditor_SearchDlg", parent) {}
};

// The subtitle viewer's dialog: no replace page; replacing only keeps the
// histories.
class TFmSrtViewer_SearchDlg : public TFmSearchDlg_base {
 public:
  explicit TFmSrtViewer_SearchDlg(ISearchDlgHost &host, QWidget *parent = nullptr);
  // LoadState, on the find page whatever the state's mode.
  void Bind(TReplaceTextMatch *state);
};
