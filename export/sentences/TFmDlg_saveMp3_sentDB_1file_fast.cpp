/*
 * Adds the controls of the export into a single MP3 to the shared dialog and runs its job. mode()
 * reduces three radio buttons to one number, which picks the options page, decides whether the
 * subtitle choice shows and goes into the job's settings. rdoSepModeEachClick matches the display
 * to that number, and code that sets the radio buttons itself must call it afterwards. As the job
 * lives on RunExport's stack, m_job is set only during a run. The saved values are a list read
 * back by position, so both settings methods must keep the same order.
 */
#include "export/sentences/TFmDlg_saveMp3_sentDB_1file_fast.h"

#include "export/sentences/TOneFileExportJob.h"
#include "foundation/ProgramPaths.h"
#include "platform/widgets/NamedWidget.h"
#include "subtitles/TSrtHandle_base.h"
#include "subtitles/TsubTAllFFnames.h"

#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <cmath>

TFmDlg_saveMp3_sentDB_1file_fast::TFmDlg_saveMp3_sentDB_1file_fast(ISentenceExportHost *host,
                                                                   QWidget *parent)
    : TFmDlg_saveMp3_base(host, QStringLiteral("mp3+Lrc"), parent) {
  setObjectName(QStringLiteral("FmDlg_saveMp3_sentDB_1file_fast"));
  setWindowTitle(QStringLiteral("MP3 + Lrc 擷取器"));
  GpBoxMain = MakeNamed<QGroupBox>(this, "GpBoxMain");
  GpBoxMain->setTitle(QStringLiteral("分句模式"));
  rdoSepModeWhole = MakeNamed<QRadioButton>(
      GpBoxMain, "rdoSepModeWhole", QStringLiteral("不削減( 即將原影片的 mp3 做完整擷取 )"));
  rdoSepModeEach = MakeNamed<QRadioButton>(GpBoxMain, "rdoSepModeEach", QStringLiteral("每一句"));
  rdoSepModeEach->setChecked(true);
  rdoSepModeBigGap = MakeNamed<QRadioButton>(GpBoxMain, "rdoSepModeBigGap",
                                             QStringLiteral("僅削去大的空白無對話部份"));
  pgCtrl = MakeNamed<QStackedWidget>(GpBoxMain, "pgCtrl");

  auto *tab00 = MakeNamed<QWidget>(pgCtrl, "tab00");
  spin_repC = MakeNamed<QSpinBox>(tab00, "spin_repC");
  spin_repC->setRange(1, 1000);
  spin_repC->setValue(1);
  RxLabel2 = MakeNamed<QLabel>(tab00, "RxLabel2", QStringLiteral("每句重複次數  "));
  QWidget *silence = silenceAfterBox(tab00, "TntGroupBox2", QStringLiteral("句尾插入的靜音長度  "));
  auto *each = new QGridLayout(tab00);
  each->addWidget(RxLabel2, 0, 0);
  each->addWidget(spin_repC, 0, 1);
  each->addWidget(silence, 1, 0, 1, 3);
  each->setColumnStretch(2, 1);

  auto *tab01 = MakeNamed<QWidget>(pgCtrl, "tab01");
  RxLabel3 =
      MakeNamed<QLabel>(tab01, "RxLabel3", QStringLiteral("最大空白對話間隔 (超過部位會被削去 )"));
  spinMaxGap = MakeNamed<QDoubleSpinBox>(tab01, "spinMaxGap");
  spinMaxGap->setDecimals(2);
  spinMaxGap->setSingleStep(0.01);
  spinMaxGap->setRange(0, 100);
  spinMaxGap->setValue(2.0);
  RxLabel4 = MakeNamed<QLabel>(tab01, "RxLabel4", QStringLiteral("秒 "));
  auto *gap = new QHBoxLayout(tab01);
  gap->addWidget(RxLabel3);
  gap->addWidget(spinMaxGap);
  gap->addWidget(RxLabel4);
  gap->addStretch();
  gap->setAlignment(Qt::AlignTop);

  auto *tab02 = MakeNamed<QWidget>(pgCtrl, "tab02");
  // The order of adding gives the page index, which must equal mode(): 0 for each sentence, 1 for
  // big gaps, 2 for the whole range. The last page is empty because that mode has no options here.
  pgCtrl->addWidget(tab00);
  pgCtrl->addWidget(tab01);
  pgCtrl->addWidget(tab02);

  Lb_OutFmt = MakeNamed<QLabel>(GpBoxMain, "Lb_OutFmt", QStringLiteral("字幕格式 "));
  Cbx_OutFmt = MakeNamed<QComboBox>(GpBoxMain, "Cbx_OutFmt");
  // The saved settings hold the index and the job gets the text, so reordering these items changes
  // what a saved 0 or 1 means. ApplySettingsValues also limits the index to these two.
  Cbx_OutFmt->addItems({QStringLiteral(".Lrc"), QStringLiteral(".Srt")});
  TntLabel3 = MakeNamed<QLabel>(GpBoxMain, "TntLabel3", QStringLiteral("檔名前綴 "));
  edPreName = MakeNamed<QLineEdit>(GpBoxMain, "edPreName", QStringLiteral("My_"));
  auto *main = new QGridLayout(GpBoxMain);
  main->addWidget(rdoSepModeWhole, 0, 0, 1, 4);
  main->addWidget(rdoSepModeEach, 1, 0, 1, 2);
  main->addWidget(rdoSepModeBigGap, 1, 2, 1, 2);
  main->addWidget(pgCtrl, 2, 0, 1, 4);
  main->addWidget(Lb_OutFmt, 3, 0);
  main->addWidget(Cbx_OutFmt, 3, 1);
  main->addWidget(TntLabel3, 3, 2);
  main->addWidget(edPreName, 3, 3);

  layOut({GpBoxMain});
  // Connected to clicked, which setChecked does not emit, so the handler runs for the user's
  // clicks only.
  for (QRadioButton *radio :
       {rdoSepModeWhole, rdoSepModeEach, rdoSepModeBigGap, rdoBySec, rdoByTimes})
    connect(radio, &QRadioButton::clicked, this, [this] { rdoSepModeEachClick(); });
  connect(btnSavePathDlg, &QPushButton::clicked, this,
          [this] { chooseFolder(QStringLiteral("new.mp3")); });
  LoadSaveSettings(false);
  // Loading sets the radio buttons without a clicked signal, so the page and the subtitle choice
  // are brought in line here.
  rdoSepModeEachClick();
}

TFmDlg_saveMp3_sentDB_1file_fast::~TFmDlg_saveMp3_sentDB_1file_fast() = default;

// Gives 2 for the whole range, 1 for cutting big gaps and 0 for each sentence. With no button
// checked the answer is 0 too.
int TFmDlg_saveMp3_sentDB_1file_fast::mode() const {
  if (rdoSepModeWhole->isChecked()) return 2;
  return rdoSepModeBigGap->isChecked() ? 1 : 0;
}

void TFmDlg_saveMp3_sentDB_1file_fast::rdoSepModeEachClick() {
  const int chosen = mode();
  pgCtrl->setCurrentIndex(chosen == 0 ? 0 : chosen == 1 ? 1 : 2);
  // The whole range is not split by sentences, so that mode hides the subtitle choice.
  cbx_subT->setVisible(chosen != 2);
  // isHidden tells whether the widget itself was hidden. isVisible would be false for as long as
  // the dialog is not yet on screen, as in the constructor, and would hide the label wrongly.
  Lb_subT->setVisible(!cbx_subT->isHidden());
}

void TFmDlg_saveMp3_sentDB_1file_fast::ApplySourceFile() {
  TFmDlg_saveMp3_base::ApplySourceFile();
  const bool subtitles = cbx_subT->count() > 0;
  rdoSepModeEach->setEnabled(subtitles);
  rdoSepModeBigGap->setEnabled(subtitles);
  for (QWidget *widget : {static_cast<QWidget *>(cbx_subT), static_cast<QWidget *>(Lb_subT),
                          static_cast<QWidget *>(Cbx_OutFmt), static_cast<QWidget *>(Lb_OutFmt)})
    widget->setVisible(subtitles);
  // Both other modes need sentences, so without a subtitle the whole range is forced. A later
  // source that has subtitles enables them again but leaves this choice as it is.
  if (!subtitles) rdoSepModeWhole->setChecked(true);
  // Must come after the loop, which shows cbx_subT whenever there are subtitles. In whole-range
  // mode this call hides it again.
  rdoSepModeEachClick();
}

void TFmDlg_saveMp3_sentDB_1file_fast::EnableControls(bool on) {
  TFmDlg_saveMp3_base::EnableControls(on);
  GpBoxMain->setEnabled(on);
  cbx_subT->setEnabled(on);
}

void TFmDlg_saveMp3_sentDB_1file_fast::RunExport(const QString &folder) {
  TOneFileSettings s;
  FillRunSettings(s, folder, edPreName->text());
  s.Extension = Cbx_OutFmt->currentText();
  s.Mode = mode();
  s.RepeatCount = spin_repC->value();
  // Seconds to whole milliseconds: 2.35 gives 2350.
  s.MaxGapMs = qint32(std::lround(spinMaxGap->value() * 1000));
  // QDir::tempPath() normally ends without a slash, so one is added. A UserTmpDir that is set goes
  // in unchanged.
  s.TempFolder = UserTmpDir.isEmpty() ? QDir::tempPath() + u'/' : UserTmpDir;
  const int chosen = cbx_subT->currentIndex();
  std::unique_ptr<TSrtHandle_base> rows;
  // Without a subtitle rows stays null and SubtitleFile empty, and the job is run with that. The
  // mode is not asked, so a subtitle is loaded for the whole range as well, though its combo is
  // hidden then.
  if (cbx_subT->count() > 0 && chosen >= 0) {
    rows = OpenSentenceHandle();
    // The combo index is used as an index into Paths, so both must keep the same order. With three
    // paths and 1 chosen, paths 0 and 2 become the other subtitles.
    s.SubtitleFile = m_subtitles->Paths.value(chosen);
    for (int i = 0; i < m_subtitles->Paths.size(); ++i)
      if (i != chosen) s.OtherSubtitles.append(m_subtitles->Paths[i]);
  }
  // Declared after rows, the job is destroyed first and never outlives the rows it was lent.
  TOneFileExportJob job(s, m_feedback);
  m_job = &job;
  job.RunExtraction(rows.get());
  m_job = nullptr;
}

void TFmDlg_saveMp3_sentDB_1file_fast::CancelRun() {
  if (m_job) m_job->Cancel();
}

QStringList TFmDlg_saveMp3_sentDB_1file_fast::SettingsValues() const {
  // Positions 0 to 10 come from controls, 11 to 15 from m_mp3. Insert nothing in between, or lists
  // saved earlier are read into the wrong places.
  return {edPreName->text(),
          QString::number(Cbx_OutFmt->currentIndex()),
          Bool(rdoSepModeEach->isChecked()),
          Bool(rdoSepModeBigGap->isChecked()),
          Bool(rdoSepModeWhole->isChecked()),
          Bool(rdoBySec->isChecked()),
          Fraction(spinBySec->value()),
          Bool(rdoByTimes->isChecked()),
          Fraction(spinByTimes->value()),
          Fraction(spin_repC->value()),
          Fraction(spinMaxGap->value()),
          QString::number(m_mp3.CbrKbps),
          Bool(m_mp3.Vbr),
          QString::number(m_mp3.VbrMinKbps),
          QString::number(m_mp3.VbrMaxKbps),
          QString::number(m_mp3.Quality)};
}

void TFmDlg_saveMp3_sentDB_1file_fast::ApplySettingsValues(const QStringList &values) {
  edPreName->setText(values.value(0));
  // Text that is no number gives 0, so .Lrc, and a number above 1 gives .Srt.
  Cbx_OutFmt->setCurrentIndex(std::clamp(values.value(1).toInt(), 0, 1));
  // The three buttons exclude each other: checking one unchecks the rest, and unchecking the
  // checked one has no effect. Three false values therefore keep the mode already set.
  rdoSepModeEach->setChecked(ReadBool(values, 2));
  rdoSepModeBigGap->setChecked(ReadBool(values, 3));
  rdoSepModeWhole->setChecked(ReadBool(values, 4));
  rdoBySec->setChecked(ReadBool(values, 5));
  spinBySec->setValue(ReadFraction(values, 6));
  rdoByTimes->setChecked(ReadBool(values, 7));
  spinByTimes->setValue(ReadFraction(values, 8));
  // The count was saved through Fraction, so it is read as a fraction and rounded back. The spin
  // box raises anything below 1 to 1.
  spin_repC->setValue(int(std::lround(ReadFraction(values, 9))));
  spinMaxGap->setValue(ReadFraction(values, 10));
  m_mp3.CbrKbps = values.value(11).toInt();
  m_mp3.Vbr = ReadBool(values, 12);
  m_mp3.VbrMinKbps = values.value(13).toInt();
  m_mp3.VbrMaxKbps = values.value(14).toInt();
  m_mp3.Quality = values.value(15).toInt();
}
