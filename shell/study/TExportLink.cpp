/*
 * Runs the two sentence-audio export dialogs for the main window and acts as their host. A command
 * from the table pauses the player if it is playing, opens one dialog modally on the open media
 * file, and resumes play afterwards. Each dialog gets this object as its host, which answers for
 * the interface language, the media filter and a time range. The object stays registered with the
 * study windows from construction to destruction, and the command checks that registration before
 * it resumes.
 */
#include "shell/study/TExportLink.h"

#include "export/sentences/TFmDlg_saveMp3_sentDB.h"
#include "export/sentences/TFmDlg_saveMp3_sentDB_1file_fast.h"
#include "playback/player/Tmp_base.h"
#include "shell/options/TFmOptions.h"
#include "shell/study/IStudyFrame.h"
#include "shell/study/IStudyRun.h"
#include "shell/study/TStudyWindowRegistry.h"
#include "subtitle_views/timing/TFmDlg_insertEmptyTimetag.h"

#include <QApplication>
#include <QRadioButton>
#include <QScreen>

TExportLink::TExportLink(IStudyRun &run, IStudyFrame &frame) : m_run(run), m_frame(frame) {
  m_run.StudyWindows().Register(*this);
}

TExportLink::~TExportLink() { m_run.StudyWindows().Unregister(*this); }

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
  // Centred on the main window, 40 pixels below the top of the usable screen area: a window centre
  // at x 600 and a dialog 400 wide give x 400.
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
  // On cancel startMs and endMs keep the caller's values, while all is written either way.
  if (ok) std::tie(*startMs, *endMs) = dialog.GetRange();
  return ok;
}

// The export commands in the main window; a fake export in a test brings the
// same table.
QList<TStudyCommand> TExportLink::CommandsOf(IStudyRun &run, IExportServices &exports) {
  IExportServices *e = &exports;
  Tmp_base *player = run.MediaPlayer();
  TStudyWindowRegistry *study = &run.StudyWindows();
  // Paused while the modal sentence export runs, played again after it.
  const auto sentenceExport = [e, player, study](bool oneFile) {
    return [e, player, study, oneFile] {
      const bool playing = player->Open().FileOpen() && player->IsPlaying();
      if (playing) player->PauseByUser(nullptr);
      e->ShowSentenceExport(oneFile, player->Open().FileName);
      // The modal dialog runs its own event loop, so the registration is tested again here; a
      // player that was idle before the export stays idle.
      if (playing && study->Registered(*e)) player->PlayByUser(nullptr);
    };
  };
  return {
      {"ActSaveAsMp3SentDb", sentenceExport(false)},
      {"ActSaveAsMp3SentDb_1file", sentenceExport(true)},
  };
}

QList<TStudyCommand> TExportLink::Commands() { return CommandsOf(m_run, *this); }
