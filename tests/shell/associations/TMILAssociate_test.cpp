/*
 * Checks how file extensions are bound to the program in the registry store, taken over from
 * another program and released again. The fixture's tests work through TMILAssociate or
 * RegisterExtensionLists and read the result back through the rig, so they judge stored keys
 * rather than the component's members. An extension key points at a type key named Pelorin plus
 * the extension, and a displaced default waits under snv.bak until the release. The last test goes
 * through TFileAssociations, as the options dialog would.
 */
#include "AssociationRig.h"

#include "shell/associations/FileAssociateSnvUtils.h"
#include "shell/associations/TFileAssociations.h"
#include "shell/associations/TMILAssociate.h"
#include "shell/associations/TXdgAssociations.h"
#include "support/ScriptedMessageBox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

// rig must be declared before component: members are built in declaration order, and component's
// initializer reads rig.places.
class Associate : public ::testing::Test {
 protected:
  Associate() {
    FillPlayerAssociation(rig.program, component);
    // Set after FillPlayerAssociation so that this text stands. It is used for whichever extension
    // a test binds.
    component.TypeName = "mp3 file";
  }
  AssociationRig rig;
  TMILAssociate component{rig.places};
};

TEST_F(Associate, ReplacesAndRestoresAForeignAssociationKeyByKey) {
  rig.setValue(".mp3", "", "Other.mp3");
  rig.setValue("Other.mp3", "", "their type");
  ASSERT_TRUE(component.AssociateExt(".mp3", false));
  // The path holds a space, so the command quotes it, while the DefaultIcon value is the bare path
  // followed by ",0".
  const QString command = "\"/opt/Son vera/sonvera\" \"%1\"";
  EXPECT_EQ(rig.value(".mp3"), "Pelorin.mp3");
  EXPECT_EQ(rig.value(".mp3", "snv.bak"), "Other.mp3");
  EXPECT_EQ(rig.value("Pelorin.mp3"), "mp3 file");
  EXPECT_EQ(rig.value("Pelorin.mp3\\DefaultIcon"), "/opt/Son vera/sonvera,0");
  EXPECT_EQ(rig.value("Pelorin.mp3\\Shell\\Play\\Command"), command);
  EXPECT_FALSE(rig.keyExists("Pelorin.mp3\\QuickView"));
  EXPECT_FALSE(rig.keyExists(".mp3\\ShellNew"));

  // Without its dot, "mp3" must still reach the .mp3 key that was taken over above.
  ASSERT_TRUE(component.UnassociateExt("mp3", false));
  EXPECT_EQ(rig.value(".mp3"), "Other.mp3");
  EXPECT_EQ(rig.value(".mp3", "snv.bak"), "<none>");
  EXPECT_FALSE(rig.keyExists("Pelorin.mp3"));
  EXPECT_EQ(rig.value("Other.mp3"), "their type");
}

TEST_F(Associate, AssociatingTwiceKeepsTheFirstBackup) {
  rig.setValue(".mp3", "", "Other.mp3");
  ASSERT_TRUE(component.AssociateExt(".mp3", false));
  // By now the default is already Pelorin.mp3. Backing that up would overwrite Other.mp3, and a
  // later release could no longer restore it.
  ASSERT_TRUE(component.AssociateExt(".mp3", false));
  EXPECT_EQ(rig.value(".mp3", "snv.bak"), "Other.mp3");
  EXPECT_EQ(rig.value("Pelorin.mp3\\Shell\\Play\\Command", "snv.bak"),
            "\"/opt/Son vera/sonvera\" \"%1\"");  // the type key existed: its values backed up
}

TEST_F(Associate, ReleasingWithoutAPreviousDefaultRemovesOursAndTheEmptyKey) {
  // With no earlier default there is nothing to back up or put back, so the release leaves .ogg
  // empty and the key goes too.
  ASSERT_TRUE(component.AssociateExt(".ogg", false));
  EXPECT_EQ(rig.value(".ogg"), "Pelorin.ogg");
  ASSERT_TRUE(component.UnassociateExt(".ogg", false));
  EXPECT_FALSE(rig.keyExists(".ogg"));
  EXPECT_FALSE(rig.keyExists("Pelorin.ogg"));

  // A key holding more than our default keeps the rest.
  rig.setValue(".wav", "Content Type", "audio/wav");
  ASSERT_TRUE(component.AssociateExt(".wav", false));
  ASSERT_TRUE(component.UnassociateExt(".wav", false));
  EXPECT_EQ(rig.value(".wav"), "<none>");
  EXPECT_EQ(rig.value(".wav", "Content Type"), "audio/wav");
  EXPECT_EQ(rig.value(".wav", "snv.bak"), "<none>");
}

TEST_F(Associate, ReleasingAnExtensionBoundElsewhereOnlyDropsOurTypeKey) {
  ASSERT_TRUE(component.AssociateExt(".avi", false));
  // Rebinding the extension between the two calls acts like another program taking it over. The
  // release has to notice that the default is no longer Pelorin.avi and leave it alone.
  rig.setValue(".avi", "", "Their.avi");
  ASSERT_TRUE(component.UnassociateExt(".avi", false));
  EXPECT_EQ(rig.value(".avi"), "Their.avi");
  EXPECT_FALSE(rig.keyExists("Pelorin.avi"));
}

TEST_F(Associate, TypeKeyQuickViewAndShellNewFollowTheSwitches) {
  component.QuickView = true;
  component.ShowInNew = true;
  ASSERT_TRUE(component.RegisterType(false));
  ASSERT_TRUE(component.AssociateExt(".mkv", false));
  EXPECT_EQ(rig.value("sonvera"), "mp3 file");
  EXPECT_EQ(rig.value("sonvera\\QuickView"), "*");
  EXPECT_EQ(rig.value("Pelorin.mkv\\QuickView"), "*");
  EXPECT_EQ(rig.value(".mkv\\ShellNew", "NullFile"), "");
  component.QuickView = false;
  // Registering again with the switch off must delete the QuickView subkey left by the first call.
  ASSERT_TRUE(component.RegisterType(false));
  EXPECT_FALSE(rig.keyExists("sonvera\\QuickView"));
  ASSERT_TRUE(component.UnregisterType(false));
  EXPECT_FALSE(rig.keyExists("sonvera"));
}

TEST_F(Associate, GuardsShowTheirMessageAndWriteNothing) {
  ScriptedMessageBox box;
  // This component never went through FillPlayerAssociation, so its names are still empty and each
  // call stops at its guard.
  TMILAssociate empty(rig.places);
  EXPECT_FALSE(empty.RegisterType(false));
  EXPECT_FALSE(empty.UnregisterType(false));
  EXPECT_FALSE(empty.AssociateExt(".mp3", false));
  ASSERT_EQ(box.shown().size(), 3);
  EXPECT_EQ(box.shown()[0].text, "FKeyName is empty string!");
  EXPECT_EQ(box.shown()[1].text, "FKeyName is empty");
  EXPECT_EQ(box.shown()[2].text, "WorkStr_base should not be enpty string!");
  // Neither building a component nor a refused call may create the store file.
  EXPECT_FALSE(QFileInfo::exists(rig.places.RegistryFile));
}

// The rows fit a cut at the first dot after the first character: ".tar.gz" becomes ".gz", "a.b.c"
// becomes ".b.c", and "mkv", having no dot, gains one. NormalizeExt does not reject bad input, so
// its result still has to pass IsPlainExtension. Sixteen letters after the dot pass there and
// seventeen do not.
TEST(NormalizeExt, Rows) {
  const struct {
    const char *in, *out;
    bool plain;
  } rows[] = {
      {"mkv", ".mkv", true},
      {"x.mkv", ".mkv", true},
      {".mkv", ".mkv", true},
      {".tar.gz", ".gz", true},
      {"a.b.c", ".b.c", true},
      {".lrc-rtf", ".lrc-rtf", true},
      {"", ".", false},
      {"my file", ".my file", false},
      {".a/b", ".a/b", false},
      {"\"x", ".\"x", false},
      {"x\n", ".x\n", false},
      {"中", ".中", false},
      {".abcdefghijklmnop", ".abcdefghijklmnop", true},
      {".abcdefghijklmnopq", ".abcdefghijklmnopq", false},
      {".x..y", "..y", false},
      {"x.", ".", false},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.in);
    const QString ext = TMILAssociate::NormalizeExt(QString::fromUtf8(row.in));
    EXPECT_EQ(ext, QString::fromUtf8(row.out));
    EXPECT_EQ(TMILAssociate::IsPlainExtension(ext), row.plain);
  }
}

// An entry with an empty part ("..i") names no extension: NormalizeExt alone
// would make it ".i" and take over that extension.
TEST_F(Associate, EntryWithAnEmptyPartIsSkipped) {
  const struct {
    const char *entry;
    bool plain;
  } rows[] = {{"mkv", true},   {"x.mkv", true}, {".tar.gz", true}, {"..i", false},
              {"...i", false}, {"x..i", false}, {".", false}};
  for (const auto &row : rows) {
    SCOPED_TRACE(row.entry);
    // The raw entry is tested because the empty part is gone after normalizing.
    EXPECT_EQ(TMILAssociate::IsPlainEntry(row.entry), row.plain);
  }
  // A bad entry is passed over without failing the call, and .mp3 after it is still registered.
  ASSERT_TRUE(RegisterExtensionLists(rig.program, {"..i", ".mp3"}, {}, nullptr, rig.places));
  EXPECT_FALSE(rig.keyExists(".i"));
  EXPECT_FALSE(rig.keyExists("Pelorin.i"));
  EXPECT_EQ(rig.value(".mp3"), "Pelorin.mp3");
  // The component refuses such an entry by itself too, so the protection does not depend on the
  // list code.
  EXPECT_FALSE(component.AssociateExt("..i", false));
  EXPECT_FALSE(rig.keyExists(".i"));
}

TEST_F(Associate, NothingCheckedRemovesTheProgramTypeAndReleasesEverything) {
  ASSERT_TRUE(RegisterExtensionLists(rig.program, {".mp3", ".avi"}, {}, nullptr, rig.places));
  EXPECT_TRUE(rig.keyExists("sonvera"));
  // Here the type text is made from each extension, unlike the fixture's fixed TypeName.
  EXPECT_EQ(rig.value("Pelorin.avi"), "avi file");
  EXPECT_TRUE(QFileInfo::exists(rig.path("data/applications/sonvera.desktop")));

  // An empty first list means nothing is checked, which removes the program's own type key and its
  // launcher. "bad ext" among the released ones does not make the call fail.
  ASSERT_TRUE(
      RegisterExtensionLists(rig.program, {}, {".mp3", ".avi", "bad ext"}, nullptr, rig.places));
  EXPECT_FALSE(rig.keyExists("sonvera"));
  for (const char *key : {".mp3", ".avi", "Pelorin.mp3", "Pelorin.avi"}) {
    EXPECT_FALSE(rig.keyExists(key)) << key;
  }
  EXPECT_FALSE(QFileInfo::exists(rig.path("data/applications/sonvera.desktop")));
}

TEST_F(Associate, AFailedWriteIsReported) {
  ASSERT_TRUE(QDir().mkpath(rig.places.RegistryFile));  // a folder where the store should be
  QString error;
  EXPECT_FALSE(RegisterExtensionLists(rig.program, {".mp3"}, {}, &error, rig.places));
  EXPECT_TRUE(error.contains("HKEY_CLASSES_ROOT.reg")) << error.toStdString();
}

}  // namespace

namespace {

TEST(TFileAssociations, TheOptionsButtonAppliesInProcessAndReportsFailures) {
  AssociationRig rig;  // the environment's folders are the rig's
  ScriptedMessageBox box;
  TFileAssociations associations;
  // The number beside each extension is its check mark: 1 registers it, 0 releases it. No places
  // are passed, so the rig must already have set the environment.
  associations.ApplyAssociations({{".mkv", 1}, {".avi", 0}}, {{".mp3", 1}});
  EXPECT_EQ(rig.value(".mkv"), "Pelorin.mkv");
  EXPECT_EQ(rig.value(".mp3"), "Pelorin.mp3");
  EXPECT_FALSE(rig.keyExists(".avi"));
  EXPECT_TRUE(box.shown().isEmpty());

  // The first call left a file at this path, and mkpath cannot make a folder until it is gone.
  QFile::remove(rig.places.RegistryFile);
  ASSERT_TRUE(QDir().mkpath(rig.places.RegistryFile));
  associations.ApplyAssociations({{".ogg", 1}}, {});
  ASSERT_EQ(box.shown().size(), 1);
  EXPECT_TRUE(box.shown()[0].text.contains("HKEY_CLASSES_ROOT.reg"));
}

}  // namespace
