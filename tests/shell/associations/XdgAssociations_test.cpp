/*
 * Checks what an association change leaves on disk for a freedesktop desktop: the launcher, the
 * MIME package and the defaults in mimeapps.list. The tests go through RegisterExtensionLists or
 * use TXdgAssociations and TMimeAppsList directly, then compare the files' bytes. Where the
 * desktop's own tools are installed, they are asked as well, since they read the same folders
 * through the rig's environment. The final test covers the two list files written by
 * SaveAssociationLists.
 */
#include "AssociationRig.h"

#include "foundation/FileUtils.h"

#include "shell/associations/FileAssociateSnvUtils.h"
#include "shell/associations/TMimeAppsList.h"
#include "shell/associations/TXdgAssociations.h"
#include "support/ChildWait.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// audio/mpeg stands in two groups, next to a comment, blank lines and unrelated types, so an edit
// in the wrong group or a lost line shows up in the byte comparison.
const QByteArray kForeignMimeApps =
    "# kept as it is\n[Added Associations]\naudio/mpeg=vlc.desktop;\n\n"
    "[Default Applications]\ntext/plain=gedit.desktop\naudio/mpeg=vlc.desktop\n\n"
    "[Removed Associations]\nvideo/mp4=totem.desktop;\n";

bool haveTool(const char *name) { return !QStandardPaths::findExecutable(name).isEmpty(); }

class Xdg : public ::testing::Test {
 protected:
  QString mimeApps() const { return rig.path("config/mimeapps.list"); }
  QString desktopFile() const { return rig.path("data/applications/sonvera.desktop"); }
  AssociationRig rig;
};

TEST_F(Xdg, TheDesktopTakesOverAndGivesBackTheDefaults) {
  WriteBytes(mimeApps(), kForeignMimeApps);
  WriteBytes(rig.path("data/applications/vlc.desktop"),
             "[Desktop Entry]\nType=Application\nName=VLC\nExec=vlc %U\n"
             "MimeType=audio/mpeg;\n");
  // .mp3 has a known MIME type. .xyzq has none, so it gets application/x-sonvera-xyzq, and the
  // package file ties that type to *.xyzq.
  ASSERT_TRUE(
      RegisterExtensionLists(rig.program, {".mp3", ".xyzq"}, {".avi"}, nullptr, rig.places));
  const QByteArray apps = ReadFileBytes(mimeApps());
  EXPECT_TRUE(apps.contains("\naudio/mpeg=sonvera.desktop\n"));
  // Only the default changes hands; the other player's added association stays as it was.
  EXPECT_TRUE(apps.contains("[Added Associations]\naudio/mpeg=vlc.desktop;\n"));
  EXPECT_FALSE(apps.contains("video/x-msvideo"));  // released without ever being ours
  const QByteArray entry = ReadFileBytes(desktopFile());
  EXPECT_TRUE(entry.contains("\nExec=\"/opt/Son vera/sonvera\" %f\n"));
  // The types come out sorted, although .mp3 was listed first.
  EXPECT_TRUE(entry.contains("\nMimeType=application/x-sonvera-xyzq;audio/mpeg;\n"));
  const QByteArray package = ReadFileBytes(rig.path("data/mime/packages/sonvera.xml"));
  EXPECT_TRUE(package.contains("<glob pattern=\"*.xyzq\"/>"));
  EXPECT_TRUE(package.contains("<comment>xyzq file</comment>"));
  if (haveTool("xdg-mime")) {
    EXPECT_EQ(rig.run("xdg-mime", {"query", "default", "audio/mpeg"}), "sonvera.desktop");
  }

  ASSERT_TRUE(RegisterExtensionLists(rig.program, {}, {".mp3", ".xyzq"}, nullptr, rig.places));
  // Equality of the whole file shows that vlc.desktop is the default again and that no stray line
  // or blank remains.
  EXPECT_EQ(ReadFileBytes(mimeApps()), kForeignMimeApps);
  EXPECT_FALSE(QFileInfo::exists(desktopFile()));
  EXPECT_FALSE(QFileInfo::exists(rig.path("data/mime/packages/sonvera.xml")));
  // The backup is used up by the restore; a leftover entry could bring back an outdated default on
  // a later release.
  EXPECT_FALSE(
      ReadFileBytes(rig.path("config/sonvera/mimeapps-backup.list")).contains("audio/mpeg"));
  if (haveTool("xdg-mime")) {
    EXPECT_EQ(rig.run("xdg-mime", {"query", "default", "audio/mpeg"}), "vlc.desktop");
  }
}

// The desktop's own lookup takes the first word of the launcher's Exec line as
// the program: with a plain path it must find ours over another player that
// the desktop also knows for the type.
TEST_F(Xdg, TheDesktopToolsFollowTheLauncherOfAPlainPath) {
  if (!haveTool("xdg-mime") || !haveTool("update-desktop-database"))
    GTEST_SKIP() << "xdg-utils or desktop-file-utils missing";
  const QString program = rig.path("bin/sonvera");
  WriteBytes(program, "#!/bin/sh\n");
  // The launcher's target must be executable for the lookup to accept it as a program.
  ASSERT_TRUE(QFile::setPermissions(program, QFile::ReadOwner | QFile::ExeOwner));
  WriteBytes(rig.path("data/applications/audacious.desktop"),
             "[Desktop Entry]\nType=Application\nName=Other\nExec=true %U\n"
             "MimeType=audio/mpeg;\n");
  ASSERT_TRUE(RegisterExtensionLists(program, {".mp3"}, {}, nullptr, rig.places));
  // This path needs no quotes, so the first word of Exec is the program itself.
  EXPECT_TRUE(ReadFileBytes(desktopFile()).contains("\nExec=" + program.toUtf8() + " %f\n"));
  EXPECT_EQ(rig.run("xdg-mime", {"query", "default", "audio/mpeg"}), "sonvera.desktop");
}

// The two extensions share one MIME type, and a default is kept per type, not per extension.
// Releasing .mpeg must therefore not drop the default that .mpg still needs; it goes once both are
// released.
TEST_F(Xdg, ATypeStaysOursWhileAnotherOfItsExtensionsIs) {
  const QString mime = TXdgAssociations::MimeTypeOfExt(".mpeg");
  ASSERT_EQ(TXdgAssociations::MimeTypeOfExt(".mpg"), mime);
  ASSERT_TRUE(RegisterExtensionLists(rig.program, {".mpg"}, {".mpeg"}, nullptr, rig.places));
  TMimeAppsList apps(mimeApps());
  EXPECT_EQ(apps.Value("Default Applications", mime), "sonvera.desktop");
  ASSERT_TRUE(RegisterExtensionLists(rig.program, {}, {".mpg", ".mpeg"}, nullptr, rig.places));
  EXPECT_EQ(TMimeAppsList(mimeApps()).Value("Default Applications", mime), "");
}

TEST_F(Xdg, DesktopEntryIsValidForAnyProgramPath) {
  if (!haveTool("desktop-file-validate")) GTEST_SKIP() << "desktop-file-utils missing";
  // Escaping happens in two layers. Inside quotes a backslash goes before a double quote,
  // backtick, dollar sign or backslash, then the desktop file's string rules double each
  // backslash. So $dir becomes \\$dir, and the single backslash in a\b becomes four. A percent
  // sign is doubled because it starts a field code, but it does not call for quotes by itself.
  const struct {
    const char *path, *exec;
  } rows[] = {
      {"/opt/sonvera-1.0/bin/sonvera_x", "/opt/sonvera-1.0/bin/sonvera_x"},
      {"/opt/Son vera/sonvera", "\"/opt/Son vera/sonvera\""},
      {"/opt/it's/sonvera", "\"/opt/it's/sonvera\""},
      {"/opt/a;b/sonvera", "\"/opt/a;b/sonvera\""},
      {"/opt/my \"odd\" $dir/a\\b/100%/sonvera",
       "\"/opt/my \\\\\"odd\\\\\" \\\\$dir/a\\\\\\\\b/100%%/sonvera\""},
      {"/opt/`tick`/sonvera", "\"/opt/\\\\`tick\\\\`/sonvera\""},
      // A raw line break would end the entry's line.
      {"/opt/two\nlines/sonvera", "\"/opt/two\\nlines/sonvera\""},
      {"/opt/100%/sonvera", "/opt/100%%/sonvera"},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.path);
    TXdgAssociations xdg(rig.places.DataHome, rig.places.ConfigHome);
    // Each row overwrites the same sonvera.desktop, which the validator reads below before the
    // next pass.
    ASSERT_TRUE(xdg.WriteDesktopEntry("sonvera.desktop", "Sonvera", "multi media",
                                      QString::fromUtf8(row.path), {"audio/mpeg"}));
    EXPECT_EQ(TXdgAssociations::ExecArgument(QString::fromUtf8(row.path)).toStdString(), row.exec);
    QProcess validate;
    validate.start("desktop-file-validate", {desktopFile()});
    ASSERT_TRUE(WaitForChild(validate));
    EXPECT_EQ(validate.exitCode(), 0) << validate.readAllStandardOutput().toStdString();
  }
}

TEST(TMimeAppsList, EditsOnlyItsOwnLines) {
  QTemporaryDir dir;
  const QString file = dir.filePath("mimeapps.list");
  WriteBytes(file, "[Default Applications]\r\nimage/png=eog.desktop\r\n\r\n[Other]\r\nx=1\r\n");
  TMimeAppsList list(file);
  EXPECT_EQ(list.Value("Default Applications", "image/png"), "eog.desktop");
  // A key is looked up within its own group only.
  EXPECT_EQ(list.Value("Other", "image/png"), "");
  list.SetValue("Default Applications", "audio/mpeg", "sonvera.desktop");
  list.SetValue("New Group", "k", "v");
  ASSERT_TRUE(list.Save());
  // Old lines keep their CRLF endings, while added ones end in LF. The new key goes after the
  // group's last entry, ahead of the blank line, and a new group is appended after a blank line of
  // its own.
  EXPECT_EQ(ReadFileBytes(file),
            "[Default Applications]\r\nimage/png=eog.desktop\r\naudio/mpeg=sonvera.desktop\n\r\n"
            "[Other]\r\nx=1\r\n\n[New Group]\nk=v\n");
  TMimeAppsList again(file);
  EXPECT_TRUE(again.Remove("Default Applications", "audio/mpeg"));
  EXPECT_TRUE(again.Remove("New Group", "k"));
  // Remove reports whether there was a line to take out, so the second try returns false.
  EXPECT_FALSE(again.Remove("New Group", "k"));
  ASSERT_TRUE(again.Save());
  // Removing the last key leaves the group's header and the blank line before it in place.
  EXPECT_EQ(ReadFileBytes(file),
            "[Default Applications]\r\nimage/png=eog.desktop\r\n\r\n[Other]\r\nx=1\r\n\n"
            "[New Group]\n");
}

TEST(AssociationLists, AreWrittenByteExactForTheRegistrar) {
  QTemporaryDir dir;
  const TMediaExtList video{{".mp4", 1}, {".avi", 0}, {"bad ext", 1}, {".mkv", 1}};
  const TMediaExtList audio{{".mp3", 0}, {".ogg", 1}, {QString::fromUtf8(".中"), 0}};
  ASSERT_TRUE(SaveAssociationLists(video, audio, dir.path()));
  // Video entries come before audio ones, each list in its given order and with CRLF after every
  // entry. "bad ext" and the non-ASCII extension appear in neither file, whatever their check
  // marks.
  EXPECT_EQ(ReadFileBytes(dir.filePath("FileAssoci_Reg.tmp")), ".mp4\r\n.mkv\r\n.ogg\r\n");
  EXPECT_EQ(ReadFileBytes(dir.filePath("FileAssoci_UnReg.tmp")), ".avi\r\n.mp3\r\n");
  // Empty lists must empty the files, or entries from the previous save would be applied again.
  // The folder may end in a slash.
  ASSERT_TRUE(SaveAssociationLists({}, {}, dir.path() + "/"));
  EXPECT_EQ(ReadFileBytes(dir.filePath("FileAssoci_Reg.tmp")), "");
  QString error;
  // A missing folder is not created; the call fails and fills in the error text.
  EXPECT_FALSE(SaveAssociationLists(video, audio, dir.filePath("missing/folder"), &error));
  EXPECT_FALSE(error.isEmpty());
}

}  // namespace
