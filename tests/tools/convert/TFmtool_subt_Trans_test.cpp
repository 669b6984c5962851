#include "tools/convert/TFmtool_subt_Trans.h"

#include "ConvertFormsKit.h"
#include "foundation/ProgramPaths.h"
#include "subtitles/TSubtitleRichText.h"
#include "support/ScopedUiLanguage.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Settings and the temporary SRT go to a folder of the test's own.
class TransWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitUserFileNames(m_user.path() + u'/');
    m_previousRichText = SetSubtitleRichText(&m_richText);
    m_window = std::make_unique<TFmtool_subt_Trans>(m_host);
  }
  void TearDown() override {
    m_window.reset();
    SetSubtitleRichText(m_previousRichText);
    UserTmpDir.clear();
    SetsUniIniFile.clear();
  }
  QString path(const char *name) const { return m_dir.filePath(QString::fromLatin1(name)); }

  QTemporaryDir m_user, m_dir;
  FakeToolHost m_host;
  ScriptedMessageBox m_messages;
  TSubtitleRichText m_richText;
  ISubtitleRichText *m_previousRichText = nullptr;
  std::unique_ptr<TFmtool_subt_Trans> m_window;
};

// An existing destination is replaced only after a Yes; No leaves it as it was.
TEST_F(TransWindowTest, AnExistingDestinationIsReplacedOnlyWhenTheLearnerSaysSo) {
  WriteTestFile(path("lesson.lrc"), kConvertLrc);
  WriteTestFile(path("lesson.srt"), "the learner's own");
  m_window->edSrc->setText(path("lesson.lrc"));
  m_window->SourceEdited();
  m_messages.answer(kIdNo);
  m_window->RunConversion();
  ASSERT_EQ(m_messages.shown().size(), 1);
  EXPECT_TRUE(m_messages.texts()[0].contains(path("lesson.srt")));
  EXPECT_EQ(ReadTestFile(path("lesson.srt")), "the learner's own");
  EXPECT_NE(m_window->windowTitle(), "ok");
  m_messages.answer(kIdYes);
  m_window->RunConversion();
  EXPECT_NE(ReadTestFile(path("lesson.srt")), "the learner's own");
  EXPECT_EQ(m_window->windowTitle(), "ok");
}

// The destination follows the source and the target radio; a run writes the target and says
// "ok", and the source with the destination's own kind is refused.
TEST_F(TransWindowTest, DestinationFollowsTheChoicesAndTheRunWrites) {
  WriteTestFile(path("lesson.lrc"), kConvertLrc);
  m_window->edSrc->setText(path("lesson.lrc"));
  m_window->SourceEdited();
  EXPECT_EQ(m_window->edDst->text(), path("lesson.srt"));
  m_window->rdoLrcRtf->setChecked(true);
  m_window->TargetClicked();
  EXPECT_EQ(m_window->edDst->text(), path("lesson.Lrc-rtf"));
  m_window->RunConversion();
  EXPECT_TRUE(QFileInfo(path("lesson.Lrc-rtf")).size() > 0)
      << m_messages.texts().join(" ").toStdString();
  EXPECT_EQ(m_window->windowTitle(), "ok");

  m_window->rdoLrc->setChecked(true);
  m_window->TargetClicked();
  m_window->RunConversion();
  ASSERT_EQ(m_messages.shown().size(), 2);
  EXPECT_EQ(m_messages.texts()[1],
            "The file types of source and destination should not be the same. ");
}

// A run ends as the exports end theirs, in the interface language: the files it wrote, each
// of a SAMI source's languages counted, and the caption says it is done.
TEST_F(TransWindowTest, ARunTellsTheFilesItWrote) {
  const QString savedProgramDir = ProgramDir;
  ProgramDir = QStringLiteral(SONVERA_PROGRAM_DIR "/");
  QFile::copy(QStringLiteral(SONVERA_TEST_DATA "/two-classes.smi"), path("film.smi"));
  WriteTestFile(path("lesson.lrc"), kConvertLrc);
  const struct {
    int language;
    const char *source;
    QStringList written;
    const char *told;
    const char *caption;
  } rows[] = {
      {kUiLangEng, "lesson.lrc", {"lesson.srt"}, "1 files written.", "ok"},
      {kUiLangChs, "film.smi", {"film.encc.srt", "film.zhcc.srt"}, "已写入 2 个文件。", "完成"},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.source);
    const ScopedUiLanguage language(row.language);
    m_window->edSrc->setText(path(row.source));
    m_window->SourceEdited();
    m_window->RunConversion();
    ASSERT_FALSE(m_messages.texts().isEmpty());
    QString expected = QString::fromUtf8(row.told) + "\n";
    for (const QString &name : row.written) expected += '\n' + path(name.toLatin1().constData());
    EXPECT_EQ(m_messages.texts().last().toStdString(), expected.toStdString());
    EXPECT_EQ(m_window->windowTitle(), QString::fromUtf8(row.caption));
  }
  ProgramDir = savedProgramDir;
}

// After "ok" the next edit puts back the caption the window showed with (translated by then).
TEST_F(TransWindowTest, TheShownCaptionComesBack) {
  WriteTestFile(path("lesson.lrc"), kConvertLrc);
  m_window->setWindowTitle("Subtitle converter");  // as a language file sets it before showing
  m_window->show();
  m_window->edSrc->setText(path("lesson.lrc"));
  m_window->SourceEdited();
  m_window->RunConversion();
  EXPECT_EQ(m_window->windowTitle(), "ok");
  m_window->SourceEdited();
  EXPECT_EQ(m_window->windowTitle(), "Subtitle converter");
}

// A source that gives nothing (a kind without reader, a missing file) is told, not "ok".
TEST_F(TransWindowTest, NothingWrittenIsToldAsAFailure) {
  WriteTestFile(path("song.krc"), "krc bytes");
  for (const char *source : {"song.krc", "missing.lrc"}) {
    const qsizetype before = m_messages.shown().size();
    m_window->edSrc->setText(path(source));
    m_window->SourceEdited();
    m_window->RunConversion();
    EXPECT_EQ(m_messages.shown().size(), before + 1) << source;
    EXPECT_NE(m_window->windowTitle(), "ok") << source;
    EXPECT_FALSE(QFileInfo::exists(m_window->edDst->text())) << source;
  }
}

// The dialogs: the open filter offers every readable kind, the save filter the target's.
TEST_F(TransWindowTest, BrowsingFillsTheEdits) {
  m_host.open = path("film.smi");
  m_window->BrowseSource();
  EXPECT_EQ(m_window->edSrc->text(), path("film.smi"));
  EXPECT_EQ(m_window->edDst->text(), path("film.srt"));
  EXPECT_TRUE(m_host.openFilter.contains("*.sami")) << m_host.openFilter.toStdString();
  m_host.save = path("other.srt");
  m_window->BrowseDestination();
  EXPECT_EQ(m_host.saveFilter, "*.srt|*.srt");
  EXPECT_EQ(m_window->edDst->text(), path("other.srt"));
}

// The edits and the target kind come back in the next window.
TEST_F(TransWindowTest, ChoicesAreKeptForTheNextWindow) {
  m_window->edSrc->setText(path("a.smi"));
  m_window->edDst->setText(path("a.Lrc"));
  m_window->rdoLrc->setChecked(true);
  m_window->reject();
  TFmtool_subt_Trans next(m_host);
  EXPECT_EQ(next.edSrc->text(), path("a.smi"));
  EXPECT_EQ(next.edDst->text(), path("a.Lrc"));
  EXPECT_TRUE(next.rdoLrc->isChecked());
  EXPECT_FALSE(next.rdoSrt->isChecked());
}

}  // namespace
