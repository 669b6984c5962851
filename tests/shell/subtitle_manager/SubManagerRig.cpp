/*
 * Writes the small subtitle files the tests load and wires a TSubManager to the fakes. The rig's
 * constructor copies the media file, creates the pool and the manager, then registers the manager
 * globally; the destructor takes this back. Views are joined only by attachViews, and subtitles
 * are loaded only by loadMedia.
 */
#include "SubManagerRig.h"

#include "foundation/RichEditFiles.h"
#include "subtitles/SubtitleTime.h"
#include "subtitles/TRxLrcLinkNoting.h"
#include "subtitles/TTntRichEdit_Rx.h"
#include "support/MediaFixtures.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

void writeText(const QString &path, const QString &text) {
  QFile file(path);
  // A failed ASSERT leaves only this helper; the calling test goes on with the failure recorded.
  ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
  file.write(text.toLatin1());
}

}  // namespace

void WriteSrt(const QString &path, int count, const QString &prefix) {
  QString text;
  for (int i = 0; i < count; ++i)
    text += QString("%1\r\n%2 --> %3\r\n%4 %5\r\n\r\n")
                .arg(i + 1)
                .arg(FormatSrtTime(i * 2000), FormatSrtTime(i * 2000 + 1000), prefix)
                .arg(i);
  writeText(path, text);
}

void WriteLrc(const QString &path, int count, const QString &prefix) {
  QString text;
  for (int i = 0; i < count; ++i)
    text += QString("[00:%1.00]%2 %3\r\n").arg(i * 2, 2, 10, QChar('0')).arg(prefix).arg(i);
  writeText(path, text);
}

QByteArray ReadAll(const QString &path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void FakeNote::LoadDictation(const QString &fileName) {
  log.add("note.LoadDictation");
  // The old engine goes first because it was built on the editor that the next line replaces.
  delete engine;
  editorStore = std::make_unique<TTntRichEdit_Rx>();
  editor = editorStore.get();
  RichEditLoadFromFile(*editor, fileName);
  engine = new TRxLrcLinkNoting(&dictation, editor);
  engine->iniparam();
  engine->PlainTextDirty = engine->IndexDirty = true;
  engine->BuildIndex();
}

bool FakeExtractor::ExtractTimeCodes(const QString &idx, QString *srt) {
  // Recorded before the cancel check, so cancelled calls are listed too. A cancel leaves `srt`
  // unchanged and writes no file; otherwise "film.srt" becomes "film.English.srt".
  calls.append(idx + ">" + *srt);
  if (cancels) return false;
  *srt = srt->chopped(4) + ".English.srt";
  WriteSrt(*srt, 2, "ocr");
  return true;
}

SubManagerRig::SubManagerRig() : previousRichText_(SetSubtitleRichText(&richText)) {
  QString error;
  const QString generated = MediaFixtures::file(MediaFixtures::Media::TonesMp3Cbr, &error);
  EXPECT_FALSE(generated.isEmpty()) << error.toStdString();
  QFile::copy(generated, path("film.mp3"));
  media.media = path("film.mp3");
  pool = std::make_unique<TsrtH_Pool>();
  manager = std::make_unique<TSubManager>(host, player);
  manager->SetDialogs(&dialogs);
  manager->SetWaveformGenerator(&generator);
  manager->SetGraphicSubtExtractor(&extractor);
  SetSubtitleManager(manager.get());
}

SubManagerRig::~SubManagerRig() {
  // Unregistered first, so the global never points to a destroyed manager. The pool then goes
  // before the manager; left to member order, the manager would go first.
  SetSubtitleManager(nullptr);
  pool.reset();
  manager.reset();
  SetSubtitleRichText(previousRichText_);
}

void SubManagerRig::attachViews() {
  manager->SetEditor(&editor);
  manager->SetUndo(&undo);
  manager->SetNote(&note);
  manager->SetWave(&wave);
}

void SubManagerRig::loadMedia() {
  // A fresh record keeps choices from an earlier load out of this one.
  host.record = TMediaFileOptions{};
  manager->LoadSubtsForMedia();
}
