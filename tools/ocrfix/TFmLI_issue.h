#pragma once

#include "tools/ocrfix/TLI_issueRules.h"
#include "tools/ocrfix/TLI_issueSearch.h"

#include <QWidget>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

// The OCR l/I repair window: SRT files found below a folder or dropped on the window, the ones
// the rules find trouble in listed checked, each previewed as it is and as repaired, then the
// checked ones rewritten (with a kept backup when asked). Made once and kept for the run; closing
// hides it and stores the rules.
class TFmLI_issue : public QWidget {
  Q_OBJECT
 public:
  static const QString kCaption;
  static const QString kDragHint;
  static const QString kBracketQuestion;

  explicit TFmLI_issue(QWidget *parent = nullptr);

  void BuildRules();
  // The search: files below the folder, the language filter, the trouble list.
  void btnFindAllTroubleClick();
  void btnTransformClick();
  void ShowPreview(QListWidgetItem *item);
  // Each path the trouble list doesn't hold yet joins it, checked.
  void AddDroppedFiles(const QStringList &paths);
  const TLI_issueRules &Rules() const { return m_rules; }
  const TLI_issueSearch &Search() const { return m_search; }

  QPlainTextEdit *mohead;
  QPlainTextEdit *Momid;
  QPlainTextEdit *MoEnd;
  QLineEdit *edpunc;
  QLineEdit *edpath;
  QCheckBox *ckbSaveBackup;
  QCheckBox *ckbBracket;
  QPushButton *btnFindAllTrouble;
  QPushButton *btnTransform;
  QTabWidget *pages;
  QListWidget *clbTrouble;
  QPlainTextEdit *rhOriW;
  QPlainTextEdit *rhendW;
  QPlainTextEdit *rhf;     // the hidden report of every file the filter read
  QPlainTextEdit *RhFEng;  // the hidden report of the files it kept

 protected:
  void closeEvent(QCloseEvent *event) override;
  void dragEnterEvent(QDragEnterEvent *event) override;
  void dropEvent(QDropEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  QWidget *makeRulesPage();
  QWidget *makeTroublePage();
  void loadSettings();
  void saveSettings();
  QString normalisedFolder();
  void addTroubleItem(const TLI_issueSearch::TEntry &entry);
  bool listedInTrouble(const QString &path) const;
  void showProgress(const QString &text);

  TLI_issueRules m_rules;
  TLI_issueSearch m_search;
};
