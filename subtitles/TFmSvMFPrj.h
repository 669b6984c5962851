#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <QTimer>

#include <functional>

class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QWidget;
class TMFOptsHandle_base;

// The study-project window: the layout of the main window, the subtitle set
// (run by the main window) and the project folder of the open media.
class TFmSvMFPrj : public QDialog {
 public:
  // The folder the learner picked starting from `start`; empty when cancelled.
  using FolderChooser = std::function<QString(QWidget *parent, const QString &start)>;

  static const QStringList kLayoutActions;

  TFmSvMFPrj(TMFOptsHandle_base &project, QWidget *parent = nullptr);

  // Shows the media and the project folder; placed at (30, 30) the first
  // time in a run, later where it was last closed.
  void Prepare();
  // Asks for a folder (a writable one with `askWritable`); the media's own
  // folder clears the field. False when the folder dialog was cancelled.
  bool ChooseFolder(bool askWritable, bool closeAfter);
  void done(int result) override;

  void BtnPrjPathClick() { ChooseFolder(true, false); }
  void BtnPrjPath_defaultClick();
  void btnPrjPath_openFolderClick();
  void tmrPrjpathTimer();

  // Replaces the shell folder dialog (tests); nullptr restores it.
  static void SetFolderChooser(FolderChooser chooser);

  QLineEdit *edMediaF = nullptr;
  QTabWidget *PageControl1 = nullptr;
  QWidget *tabLayout = nullptr;
  QWidget *tabSubtitles = nullptr;
  QWidget *tabGeneral = nullptr;
  QWidget *tabPrjPath = nullptr;
  QList<QRadioButton *> LayoutButtons;   // one per kLayoutActions entry
  QRadioButton *rbLayoutNone = nullptr;  // hidden: checked when no layout applies
  QLineEdit *Ed_PrjPath = nullptr;
  QPushButton *BtnPrjPath = nullptr;
  QPushButton *BtnPrjPath_default = nullptr;
  QPushButton *btnPrjPath_openFolder = nullptr;
  QTimer tmrPrjpath;
  bool FolderCancelled = false;

 private:
  void buildLayoutPage();
  void buildFolderPage();
  void takeLayoutCaptions();
  void pageChanged(int index);
  void layoutButtonToggled(const QString &action, bool checked);
  void updateOpenFolderButton();
  QString mediaFolder() const;

  TMFOptsHandle_base &project_;
};

// Opens the project window on its folder page and the folder dialog at once;
// the chosen folder, or empty when the folder dialog was cancelled.
QString ShowPrjFolderDlg(TMFOptsHandle_base &project);
void ShowPrjLayoutTab(TMFOptsHandle_base &project);
