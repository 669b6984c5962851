#include "tools/convert/TFmtool_subt_Trans_Batch.h"

#include "ConvertFormsKit.h"
#include "foundation/ProgramPaths.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class BatchWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitUserFileNames(m_user.path() + u'/');
    for (const char *name : {"src/a.lrc", "src/b.LRC", "src/c.smi", "src/d.ssa", "src/sub/e.lrc"})
      WriteTestFile(path(name), kConvertLrc);
    m_window = std::make_unique<TFmtool_subt_Trans_Batch>(m_host);
    m_window->edpathSrc->setText(path("src"));
    m_window->edPathDst->setText(path("out"));
  }
  void TearDown() override {
    m_window.reset();
    UserTmpDir.clear();
    SetsUniIniFile.clear();
  }
  QString path(const char *name) const { return m_dir.filePath(QString::fromLatin1(name)); }
  QString cell(int row, int column) const { return m_window->gd1->item(row, column)->text(); }

  QTemporaryDir m_user, m_dir;
  FakeToolHost m_host;
  ScriptedMessageBox m_messages;
  std::unique_ptr<TFmtool_subt_Trans_Batch> m_window;
};

// The search lists the checked kinds with their six cells and mirrors sub-folders below the
// result folder; the run converts the checked rows and shows each result.
TEST_F(BatchWindowTest, SearchThenRunTheCheckedRows) {
  m_window->ckbxTypes_Smi->setChecked(false);
  m_window->Search();
  EXPECT_EQ(m_window->edpathSrc->text(), path("src") + '/');
  EXPECT_EQ(m_window->PageControl->currentWidget(), m_window->tabConvert);
  ASSERT_EQ(m_window->gd1->rowCount(), 3);  // a.lrc, b.LRC, sub/e.lrc; no .smi, no .ssa
  EXPECT_EQ(m_window->gd1->columnCount(), 6);
  EXPECT_EQ(cell(2, TFmtool_batch_base::fdFname), "e.lrc");
  EXPECT_EQ(cell(2, TFmtool_batch_base::FdPathDst), path("out/sub") + '/');
  EXPECT_TRUE(QFileInfo(path("out/sub")).isDir());

  m_window->gd1->item(1, TFmtool_batch_base::FdCkTrans)->setCheckState(Qt::Unchecked);
  m_window->Run();
  EXPECT_EQ(cell(0, TFmtool_batch_base::fdResult), "ok!");
  EXPECT_EQ(cell(0, TFmtool_batch_base::FdFnameDst), "a.srt");
  EXPECT_TRUE(cell(1, TFmtool_batch_base::fdResult).isEmpty());
  EXPECT_EQ(cell(2, TFmtool_batch_base::fdResult), "ok!");
  EXPECT_TRUE(QFileInfo::exists(path("out/a.srt")));
  EXPECT_FALSE(QFileInfo::exists(path("out/b.srt")));
  EXPECT_TRUE(QFileInfo::exists(path("out/sub/e.srt")));
  EXPECT_FALSE(m_window->btnCancel->isVisible());
  EXPECT_TRUE(m_window->btnRun->isEnabled());
  ASSERT_FALSE(m_messages.texts().isEmpty());
  EXPECT_EQ(m_messages.texts().last().toStdString(),
            "Files written: 2, skipped (already there): 0, failed: 0.");

  // Skipping is the default mode: a second run leaves the files it wrote.
  m_window->SelectAll(true);
  QFile::remove(path("src/b.LRC"));  // gone since the search
  m_window->Run();
  EXPECT_EQ(cell(0, TFmtool_batch_base::fdResult), "Ignore!  already exists. ");
  EXPECT_EQ(cell(1, TFmtool_batch_base::fdResult), "failed");
  EXPECT_TRUE(m_messages.texts().last().startsWith(
      "Files written: 0, skipped (already there): 2, failed: 1.\n\nb.LRC"))
      << m_messages.texts().last().toStdString();
}

// A cancel between rows ends the run; closing meanwhile cancels and keeps the window.
TEST_F(BatchWindowTest, CancelStopsBetweenRowsAndTheWindowStays) {
  m_window->Search();
  ASSERT_EQ(m_window->gd1->rowCount(), 4);
  m_window->show();
  QTimer::singleShot(0, m_window.get(), [this] {
    EXPECT_TRUE(m_window->btnCancel->isVisible());
    EXPECT_FALSE(m_window->btnStartSh->isEnabled());  // no search under a run
    m_window->reject();
  });
  m_window->Run();
  EXPECT_EQ(cell(0, TFmtool_batch_base::fdResult), "ok!");
  for (int row = 1; row < 4; ++row)
    EXPECT_TRUE(cell(row, TFmtool_batch_base::fdResult).isEmpty()) << row;
  EXPECT_TRUE(m_window->isVisible());
  m_window->Run();  // a new run starts afresh
  EXPECT_EQ(cell(3, TFmtool_batch_base::fdResult), "ok!");
}

// Without rows the run goes back to the search page; an unreadable folder is told.
TEST_F(BatchWindowTest, EmptyAndUnreadableFolders) {
  m_window->Run();
  EXPECT_EQ(m_window->PageControl->currentWidget(), m_window->tabSearch);
  m_window->edpathSrc->setText(path("nowhere"));
  m_window->Search();
  EXPECT_EQ(m_window->gd1->rowCount(), 0);
  ASSERT_EQ(m_messages.shown().size(), 1);
  EXPECT_TRUE(m_messages.texts()[0].contains(path("nowhere")));
}

// The folders, the overwrite mode and the choices come back in the next window; the folder
// buttons take the chosen folder.
TEST_F(BatchWindowTest, SettingsAndFolderButtons) {
  m_host.folder = path("chosen");
  m_window->btnPathDlgDst->click();
  EXPECT_EQ(m_window->edPathDst->text(), path("chosen") + '/');
  m_window->rdoNewName->setChecked(true);
  m_window->ckbShSubDir->setChecked(false);
  m_window->reject();
  TFmtool_subt_Trans_Batch next(m_host);
  EXPECT_EQ(next.edpathSrc->text(), path("src") + '/');
  EXPECT_EQ(next.edPathDst->text(), path("chosen") + '/');
  EXPECT_EQ(next.OverwriteMode(), TSubtitleBatch::kNewName);
  EXPECT_FALSE(next.ckbShSubDir->isChecked());
}

}  // namespace
