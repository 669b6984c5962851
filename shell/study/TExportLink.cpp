#include "shell/study/TExportLink.h"

#include "export/sentences/TFmDlg_saveMp3_sentDB.h"
#include "export/sentences/TFmDlg_saveMp3_sentDB_1file_fast.h"
#include "foundation/ProgType.h"
#include "playback/player/Tmp_base.h"
#include "shell/options/TFmOptions.h"
#include "shell/study/IStudyCommands.h"
#include "shell/study/IStudyFrame.h"
#include "shell/study/IStudyRun.h"
#include "shell/study/TGeneratorLink.h"
#include "shell/study/TStudyWindowRegistry.h"
#include "subtitle_views/timing/TFmDlg_insertEmptyTimetag.h"

#include <QApplication>
#include <QRadioButton>
#include <QScreen>

TExportLink::TExportLink(IStudyRun &run, IStudyCommands &commands, IStudyFrame &frame)
    : m_run(run),
      m_frame(frame),
      m_generator(std::make_unique<TGeneratorLink>(run, commands, frame)) {
  m_run.StudyWindows().Register(*this);
}

TExportLink::~TExportLink() { m_run.StudyWindows().Unregister(*this); }

void TExportLink::AutoPromptForMedia() { m_generator->AutoPromptForMedia(); }

void TExportLink::ShowWaveFormGenerator(int page) { m_generator->ShowWaveFormGenerator(page); }

void TExportLink::ShowWaveFormGeneratorBatch() { m_generator->ShowWaveFormGeneratorBatch(); }

bool TExportLink::TakeProducedWaveform() { return m_generator->TakeProducedWaveform(); }

void TExportLink::ShowSentenceExport(bool oneFile, const QString &mediaFile) {
  if (!oneFile) {
    TFmDlg_saveMp3_sentDB dialog(this, m_frame.Window());
    ApplyLangToForm(&dialog);
    dialog.SetSourceFile(mediaFile);
    dialog.exec();
    return;
  }
  TFmDlg_saveMp3_sentDB_1file_fast dialog(this, m_frame.Window());
  ApplyLangToForm(&dialog);
  dialog.SetSourceFile(mediaFile);
  if (const QScreen *screen = m_frame.Window()->screen())
    dialog.move(m_frame.Window()->geometry().center().x() - dialog.width() / 2,
                screen->availableGeometry().top() + 40);
  dialog.exec();
  while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
}

void TExportLink::ApplyLangToForm(QWidget *form) { m_frame.ApplyLangToForm(form); }

QString TExportLink::MediaFilter() {
  return m_run.OptionsWindow() ? m_run.OptionsWindow()->BuildMediaFilter() : QString();
}

bool TExportLink::AskRange(QWidget *parent, qint32 totalMs, qint32 *startMs, qint32 *endMs,
                           bool *all) {
  TFmDlg_insertEmptyTimetag dialog(parent);
  ApplyLangToForm(&dialog);
  dialog.SetTotalLength(totalMs);
  const bool ok = dialog.exec() == QDialog::Accepted;
  *all = dialog.RdoAll->isChecked();
  if (ok) std::tie(*startMs, *endMs) = dialog.GetRange();
  return ok;
}

// The export commands in the main window; a fake export in a test brings the
// same table.
QList<TStudyCommand> TExportLink::CommandsOf(IStudyRun &run, IExportServices &exports) {
  IExportServices *e = &exports;
  Tmp_base *player = run.MediaPlayer();
  TStudyWindowRegistry *study = &run.StudyWindows();
  const auto fromWaveform = [e] { e->ShowWaveFormGenerator(0); };
  // The generator of the open medium, and a dictation from its waveform, wait for one.
  const auto mediumOpen = [player] { return player->Open().FileOpen(); };
  // Paused while the modal sentence export runs, played again after it.
  const auto sentenceExport = [e, player, study](bool oneFile) {
    return [e, player, study, oneFile] {
      const bool playing = player->Open().FileOpen() && player->IsPlaying();
      if (playing) player->PauseByUser(nullptr);
      e->ShowSentenceExport(oneFile, player->Open().FileName);
      if (playing && study->Registered(*e)) player->PlayByUser(nullptr);
    };
  };
  return {
      {"ActWForm_generator", [e] { e->ShowWaveFormGenerator(1); }, mediumOpen},
      {"ActSaveAsMp3SentDb", sentenceExport(false)},
      {"ActSaveAsMp3SentDb_1file", sentenceExport(true)},
      {"Act_File_addnew_byWform", fromWaveform},
      {"Act_dictation_addnew_byWform", fromWaveform, mediumOpen},
      {"Act_editSub_addnew_byWform", fromWaveform},
      {"actPlay_autoGenSub_byWform", fromWaveform},
      {"ActWform_Gen_Batch", [e] { e->ShowWaveFormGeneratorBatch(); }, {}, kAdvancedProgTypes},
  };
}

QList<TStudyCommand> TExportLink::Commands() { return CommandsOf(m_run, *this); }
