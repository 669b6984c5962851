#pragma once

#include "doccompare/TdocComparebigSectAddr.h"
#include "foundation/BusyGuard.h"
#include "tools/doccomp/TDocCompareText.h"

#include <QWidget>

#include <memory>

class IDocCompareHost;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSplitter;
class RichEditView;
class TRhNotSubMgr_DocComp;
class TSrtHandle_base;
class TTntRichEdit_Rx;
class TsubTAllFFnames;

// The document compare window: a reference (one of the media's subtitle files, the note's marked
// block, or pasted text) compared with the learner's dictation (a subtitle file or pasted text);
// the result shows what was missed and added, with time tags that seek the player, and can be
// copied into the note. Made once by the main window and kept for the run.
class TFmtool_docCompare : public QWidget {
  Q_OBJECT
 public:
  static constexpr const char *kSettingsSection = "Fmtool_docCompare";
  static const QString kPastePrompt;
  static const QString kNoData;

  explicit TFmtool_docCompare(IDocCompareHost &host, QWidget *parent = nullptr);
  ~TFmtool_docCompare() override;

  // The media's subtitle files in both lists; both sources from the stored compare source.
  void InitSources();
  void EnableSources();
  // The panels by interface mode; with a pending reset request the default options once.
  void ApplyMode();
  // The compare actions: sources prepared, shown, compared against the own dictation's tags.
  void ShowAndCompare();
  void btnRunClick();
  void btnStopClick();
  void btnCopyToMainNoteClick();
  void rdoTCode0Click(QRadioButton *sender);
  // The result pane highlights its time tag at t.
  void HighlightTimeTag(qint32 t);
  bool Running() const { return m_running.IsBusy(); }
  int MarkerMode() const;

  TRhNotSubMgr_DocComp &Result() const { return *m_result; }
  TdocComparebigSectAddr &Engine() const { return *m_engine; }

  QWidget *PnlMainLeft;
  QSplitter *splitMain;
  QWidget *pnlExe;
  QWidget *pnl_opt;
  QWidget *pnlRhOut;
  QPlainTextEdit *rhSrc;
  QRadioButton *rdoStandard_srt;
  QComboBox *cbxSrc_Srt;
  QRadioButton *rdoStandard_note;
  QRadioButton *rdoStandard_keyIn;
  RichEditView *rhdst;
  QRadioButton *rdoMyDcta_subT;
  QComboBox *cbxdst_srt;
  QRadioButton *rdoMyDcta_keyIn;
  QGroupBox *gBoxTCode;
  QRadioButton *rdoTCode0;
  QRadioButton *rdoTCode1;
  QRadioButton *rdoTCode2;
  QCheckBox *cbxStrikeApply;
  QCheckBox *cbxUseUnderLine;
  QCheckBox *cbxStrikeNoShow;
  QCheckBox *cbxUseDiscuzz;
  QPushButton *btnRun;
  QPushButton *btnStop;
  QPushButton *btnCopyToMainNote;

 protected:
  void closeEvent(QCloseEvent *event) override;
  void showEvent(QShowEvent *event) override;

 private:
  QWidget *makeSources();
  QWidget *makeRunPanel();
  void connectControls();
  void loadSettings();
  void saveSettings();
  void applyReference();
  void applyLearner();
  void showPastePrompt(bool reference);
  TDocCompareSide learnerSide();
  TDocCompareSide referenceSide() const;
  void setPresetStart(const TDocCompareSide &learner);
  void showResult(const QString &rtf);
  bool learnerIsMainSubtitle() const;

  IDocCompareHost &m_host;
  std::unique_ptr<TdocComparebigSectAddr> m_engine;
  std::unique_ptr<TRhNotSubMgr_DocComp> m_result;
  std::unique_ptr<TTntRichEdit_Rx> m_learnDoc;
  std::unique_ptr<TSrtHandle_base> m_refHandle;
  TsubTAllFFnames *m_files;
  TDocCompareSide m_reference;
  QColor m_sourceColour;
  BusyFlag m_running;
};
