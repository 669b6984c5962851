#pragma once

#include "foundation/BusyGuard.h"
#include "shell/hotkeys/THkeysDuplicated.h"

#include <QDialog>

#include <functional>
#include <memory>

class IHotkeyHost;
class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QMenuBar;
class QPushButton;
class THkeyGridView;
class THotKey;
class THotkeysInfo;

// The hot-key window: the learner picks the current table, changes keys and
// saves the table, under its name or a new one. Reserved keys are refused,
// keys held by two rows are painted red, and OK makes the table the
// registry's. Only one exists at a time, while its dialog is open.
class TFmHotKeyTb : public QDialog {
  Q_OBJECT
 public:
  // Loads the current table; the window isn't shown.
  explicit TFmHotKeyTb(IHotkeyHost &host, QWidget *parent = nullptr);
  ~TFmHotKeyTb() override;

  // Asks for a text; false when cancelled. Replaceable for tests.
  using InputQuery = std::function<bool(QWidget *parent, const QString &caption,
                                        const QString &prompt, QString &value)>;
  static void SetInputQuery(InputQuery query);  // empty restores the input box

  // The registry that OK fills; none keeps OK from touching any.
  void SetRegistry(THotkeysInfo *registry) { m_registry = registry; }
  const QString &CurrentTableFile() const { return m_currentFile; }
  bool Modified() const { return m_modified; }
  // The rows whose key another row has too, as found when the grid was last
  // prepared or sorted.
  const THkeysDuplicated &Duplicates() const { return *m_duplicates; }

  void ApplyTable();
  void LoadInfoFromGrid();
  void FillFileList();
  void PrepareGrid();
  // Column visibility and widths the learner sees: the technical columns
  // hidden, the English description only in English.
  void ShowUserColumns();
  void ShowSelectedRow();
  void ListSameKeyRows(quint16 shortCut);
  void ApplyEditsToRow();
  // Paints the key cell of a row whose key another row has too; false for
  // other cells and while the window is busy.
  bool gdvw1CellColoring(int row, int column) const;

  void gdvw1Click();
  void HotKey1Change();
  void btnapplyClick() { ApplyEditsToRow(); }
  void btnOkClick();
  void btnCancelClick() { reject(); }
  void MuFileSaveClick();
  void MuFileSaveAsClick();
  void CboxFilesChange(int index);
  void gdvw1SortColumn();

  QMenuBar *MainMenu1;
  QMenu *MuFile;
  QAction *MuFileSave;
  QAction *MuFileSaveAs;
  QLabel *lbl_files;
  QComboBox *CboxFiles;
  THkeyGridView *gdvw1;
  QLabel *lbl_HotKey1;
  THotKey *HotKey1;
  QPushButton *btnapply;
  QLabel *lbl_apparea;
  QComboBox *cbox_apparea;
  QLabel *lbl_description;
  QLineEdit *ed_description;
  QListWidget *Lbox_rep;
  QPushButton *btnOk;
  QPushButton *btnCancel;
  // Never shown: they carry the two list texts through the language file.
  QLabel *lbl_repDuplicate;
  QLabel *lbl_repReserved;

 private:
  void buildControls();
  void layOutControls();
  void connectControls();
  void selectCurrentTableName();
  void fitWidthToColumns();
  int widestKeyWidth() const;
  bool saveTo(const QString &fileName);

  IHotkeyHost &m_host;
  THotkeysInfo *m_registry = nullptr;
  std::unique_ptr<THkeysDuplicated> m_duplicates;
  QString m_currentFile;
  quint16 m_previousKey = 0;
  int m_uiLanguage = 0;
  bool m_modified = false;
  BusyFlag m_busy;
};

// The hot-key window while it exists, else null: no hot key acts meanwhile.
extern TFmHotKeyTb *FmHotKeyTb;

// The command "自訂快速鍵": releases the registry's keys and opens the window
// modally, with only the keys to edit. OK leaves the new table in the registry;
// Cancel (or closing the window) puts the registry back as it was and
// registers it again.
void ShowHotkeyDialog(THotkeysInfo &registry, IHotkeyHost &host, QWidget *parent = nullptr);
