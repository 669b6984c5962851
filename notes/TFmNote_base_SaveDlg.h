#pragma once

#include "foundation/UpwardServices.h"

#include <QDialog>
#include <QList>
#include <QString>

class QComboBox;
class QFileSystemModel;
class QLineEdit;
class QListView;
class QModelIndex;
class QPushButton;

// The save dialog of files derived from a media file (notes, dictations,
// exports): the folder is given, the file name is a fixed prefix (the
// media's base name and a dot), the learner's name and a fixed suffix (the
// kind's extension), and the folder's matching files are listed. Created
// once per run (CreateNoteSaveDlg) and reused.
class TFmNote_base_SaveDlg : public QDialog {
  Q_OBJECT

 public:
  // A list filter: kind 0 keeps names ending with the text, kind 1 names
  // starting with it; case is ignored.
  struct Filter {
    QString Text;
    int Kind = 0;
  };

  explicit TFmNote_base_SaveDlg(QWidget *parent = nullptr);

  // `filters`: lines "0_<text>" or "1_<text>"; others are kept as kind 0.
  void Setup(const QString &folder, const QString &filters, bool autoNavigate, bool askOverwrite,
             const QString &suffix, const QString &userName, const QString &prefix);
  // Prefix + trimmed name + suffix; the suffix loses its dot without a name.
  QString FileName() const;
  // The folder (the folder box's with auto-navigation) and the file name.
  QString GetFileName() const;
  const QList<Filter> &Filters() const { return m_filters; }
  static bool Matches(const QString &fileName, const Filter &filter);

  void btnSaveClick();
  void btnOpenMsExploreClick();
  void EdMyNameChange();
  void cboShowFilterChange();
  void cbshellChange();
  void LvShellClick(const QModelIndex &index);

  QLineEdit *EdMyName = nullptr;
  QLineEdit *edFname = nullptr;
  QListView *LvShell = nullptr;
  QComboBox *cbshell = nullptr;
  QComboBox *cboShowFilter = nullptr;
  QPushButton *btnSave = nullptr;
  QPushButton *btnCancel = nullptr;
  QPushButton *btnOpenMsExplore = nullptr;

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;
  void showEvent(QShowEvent *event) override;

 private:
  void showFolder(const QString &folder);
  QString currentFolder() const;

  QFileSystemModel *m_model = nullptr;
  QString m_folder;
  QString m_prefix;
  QString m_suffix;
  bool m_askOverwrite = true;
  bool m_autoNavigate = false;
  QList<Filter> m_filters;
};

// Creates the dialog when it does not exist yet (with the hourglass).
TFmNote_base_SaveDlg *CreateNoteSaveDlg();

// The dialog as the foundation's save-name question: set up with the
// request, shown modally; the chosen path, or empty when cancelled.
QString AskNoteSaveName(const ISaveNameDialog::Request &request);
