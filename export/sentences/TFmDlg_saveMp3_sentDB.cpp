/*
 * Adds the controls of the one-file-per-sentence export to the shared dialog and turns their
 * values into a job. The constructor builds the controls, passes them to layOut and loads the
 * saved values last, because those are written into the controls. RunExport copies the controls
 * into a settings struct and runs a job that lives on its stack, and m_job points to that job only
 * while it runs, so that CancelRun can reach it. SettingsValues and ApplySettingsValues share one
 * list by position and must change together.
 */
#include "export/sentences/TFmDlg_saveMp3_sentDB.h"

#include "export/sentences/TSentenceExportJob.h"
#include "foundation/QzMessageBox.h"
#include "platform/widgets/NamedWidget.h"
#include "subtitles/TSrtHandle_base.h"
#include "subtitles/TsubTAllFFnames.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include <cmath>

TFmDlg_saveMp3_sentDB::TFmDlg_saveMp3_sentDB(ISentenceExportHost *host, QWidget *parent)
    : TFmDlg_saveMp3_base(host, QStringLiteral("mp3 sentence db"), parent) {
  setObjectName(QStringLiteral("FmDlg_saveMp3_sentDB"));
  setWindowTitle(QStringLiteral("save as separate mp3 sentences.    存成 mp3 句庫"));
  auto *silences = new QWidget(this);
  GpBoxSil = MakeNamed<QGroupBox>(silences, "GpBoxSil");
  GpBoxSil->setTitle(QStringLiteral("句前靜音 "));
  spinSilB = MakeNamed<QDoubleSpinBox>(GpBoxSil, "spinSilB");
  spinSilB->setDecimals(1);
  spinSilB->setRange(0.1, 20);
  spinSilB->setSingleStep(0.2);
  spinSilB->setValue(1.0);
  auto *before = new QHBoxLayout(GpBoxSil);
  before->addWidget(spinSilB);
  // Named, so the language files give the unit in the UI language.
  before->addWidget(MakeNamed<QLabel>(GpBoxSil, "LbSilB_Unit", QStringLiteral("秒")));
  before->setAlignment(Qt::AlignTop);
  GpBoxSilAfter = silenceAfterBox(silences, "GpBoxSilAfter", QStringLiteral("句尾靜音 "));
  auto *sil = new QHBoxLayout(silences);
  sil->setContentsMargins(0, 0, 0, 0);
  sil->addWidget(GpBoxSil);
  sil->addWidget(GpBoxSilAfter, 1);

  GpBoxFname = MakeNamed<QGroupBox>(this, "GpBoxFname");
  GpBoxFname->setTitle(QStringLiteral(" 檔名  "));
  edfilenamePre = MakeNamed<QLineEdit>(GpBoxFname, "edfilenamePre", QStringLiteral("mySent_"));
  ckx_useSubT = MakeNamed<QCheckBox>(GpBoxFname, "ckx_useSubT", QStringLiteral("加入字幕句子 "));
  ckx_useSubT->setChecked(true);
  SpinMaxLen = MakeNamed<QSpinBox>(GpBoxFname, "SpinMaxLen");
  SpinMaxLen->setRange(30, 200);
  SpinMaxLen->setValue(100);
  LbMaxLen = MakeNamed<QLabel>(GpBoxFname, "LbMaxLen", QStringLiteral("最大檔名長度"));
  auto *name = new QHBoxLayout(GpBoxFname);
  name->addWidget(edfilenamePre, 1);
  name->addWidget(ckx_useSubT);
  name->addWidget(LbMaxLen);
  name->addWidget(SpinMaxLen);

  layOut({silences, GpBoxFname});
  // clicked comes from the user's clicks and not from setChecked, so this does not run when saved
  // settings are loaded.
  connect(ckx_useSubT, &QCheckBox::clicked, this, [this] {
    SpinMaxLen->setVisible(ckx_useSubT->isChecked());
    LbMaxLen->setVisible(ckx_useSubT->isChecked());
  });
  // The prefix is read at the moment of the click, so the proposed name follows what has been
  // typed by then.
  connect(btnSavePathDlg, &QPushButton::clicked, this, [this] {
    chooseFolder(edfilenamePre->text().isEmpty() ? QStringLiteral("new.mp3")
                                                 : edfilenamePre->text());
  });
  LoadSaveSettings(false);
  // Loading may have changed the check box without a clicked signal, so the length controls are
  // matched to it by hand.
  SpinMaxLen->setVisible(ckx_useSubT->isChecked());
  LbMaxLen->setVisible(ckx_useSubT->isChecked());
}

TFmDlg_saveMp3_sentDB::~TFmDlg_saveMp3_sentDB() = default;

void TFmDlg_saveMp3_sentDB::SetSourceFile(const QString &path) {
  // The base goes first because the warning reads m_sourcePath and cbx_subT, which the base class
  // keeps.
  TFmDlg_saveMp3_base::SetSourceFile(path);
  warnWithoutSubtitle();
}

void TFmDlg_saveMp3_sentDB::warnWithoutSubtitle() {
  // An empty path or a missing file is no media at all, so it gives no message.
  if (cbx_subT->count() == 0 && QFileInfo(m_sourcePath).isFile())
    QzMessageBox(QStringLiteral("No subtitle file!!!"));
}

void TFmDlg_saveMp3_sentDB::ApplySourceFile() {
  TFmDlg_saveMp3_base::ApplySourceFile();
  // Every exported file comes from a subtitle row, so Start needs at least one listed subtitle.
  // Set after the base call, this has the last word on the button.
  btnOk->setEnabled(cbx_subT->count() > 0);
}

void TFmDlg_saveMp3_sentDB::EnableControls(bool on) {
  TFmDlg_saveMp3_base::EnableControls(on);
  GpBoxSil->setEnabled(on);
  GpBoxSilAfter->setEnabled(on);
  GpBoxFname->setEnabled(on);
}

void TFmDlg_saveMp3_sentDB::RunExport(const QString &folder) {
  TSentenceExportSettings s;
  FillRunSettings(s, folder, edfilenamePre->text());
  s.UseText = ckx_useSubT->isChecked();
  s.MaxNameLength = SpinMaxLen->value();
  // Seconds to whole milliseconds: 1.2 gives 1200. Rounding keeps a product just under a whole
  // number from losing one.
  s.SilenceBeforeMs = qint32(std::lround(spinSilB->value() * 1000));
  // The rows are owned here and lent to the job as a plain pointer. Declared before the job, they
  // are destroyed after it.
  const std::unique_ptr<TSrtHandle_base> rows = OpenSentenceHandle();
  TSentenceExportJob job(s, m_feedback);
  m_job = &job;
  job.ExportSentences(rows.get());
  m_job = nullptr;
}

void TFmDlg_saveMp3_sentDB::CancelRun() {
  // Outside a run m_job is null and the call does nothing.
  if (m_job) m_job->Cancel();
}

QStringList TFmDlg_saveMp3_sentDB::SettingsValues() const {
  return {edfilenamePre->text(),
          Bool(ckx_useSubT->isChecked()),
          QString::number(SpinMaxLen->value()),
          Fraction(spinSilB->value()),
          Fraction(spinBySec->value()),
          Fraction(spinByTimes->value()),
          Bool(rdoBySec->isChecked()),
          Bool(rdoByTimes->isChecked())};
}

void TFmDlg_saveMp3_sentDB::ApplySettingsValues(const QStringList &values) {
  edfilenamePre->setText(values.value(0));
  ckx_useSubT->setChecked(ReadBool(values, 1));
  // A missing or unreadable entry becomes 0, which the spin box raises to its minimum of 30.
  SpinMaxLen->setValue(values.value(2).toInt());
  spinSilB->setValue(ReadFraction(values, 3));
  spinBySec->setValue(ReadFraction(values, 4));
  spinByTimes->setValue(ReadFraction(values, 5));
  rdoBySec->setChecked(ReadBool(values, 6));
  rdoByTimes->setChecked(ReadBool(values, 7));
}
