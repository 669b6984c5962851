/*
 * Keeps the list of favourite folders and the chosen one in an ini section. Load and Save must
 * agree on the numbered key names. Load does not take the stored values as they are: the count and
 * the selection are brought into range, and the samples' path is replaced by the current one.
 */
#include "shell/favourites/TFavouriteFolders.h"

#include "foundation/FileUtils.h"
#include "foundation/ProgramPaths.h"
#include "foundation/TUnicIniFile.h"

#include <QStringList>

QString TFavouriteFolders::SamplesFolder() { return ProgramDir + "media samples/"; }

bool TFavouriteFolders::IsSamples(const QString &name) {
  return name.compare(kSamplesName, Qt::CaseInsensitive) == 0;
}

void TFavouriteFolders::WriteDefaultFolders(TUnicCustomIniFile &ini) {
  TFavouriteFolders defaults;
  defaults.Items = {{kSamplesName, SamplesFolder(), true}};
  defaults.ItemIndex = 0;
  defaults.Save(ini);
}

void TFavouriteFolders::Load(TUnicCustomIniFile &ini) {
  Items.clear();
  QStringList keys;
  ini.ReadSection(kSection, keys);
  // The number of keys is just an upper limit, as a row uses up to three: a count of 5000 over 8
  // keys makes 8 rows, and those without keys get empty values.
  const int count = std::clamp(ini.ReadInteger(kSection, "itemcount", 0), 0, int(keys.size()));
  for (int n = 0; n < count; ++n) {
    const QString number = QString::number(n);
    TFavourite item;
    item.Name = ini.ReadString(kSection, "caption" + number, {});
    item.Subfolders = ini.ReadBool(kSection, "check" + number, false);
    item.Path =
        IsSamples(item.Name) ? SamplesFolder() : ini.ReadString(kSection, "subItem0" + number, {});
    Items << item;
  }
  const int index = ini.ReadInteger(kSection, "itemIndex", -1);
  ItemIndex = (index >= 0 && index < Items.size()) ? index : (Items.isEmpty() ? -1 : 0);
}

void TFavouriteFolders::Save(TUnicCustomIniFile &ini) const {
  // Without this, the numbered keys of a longer earlier list would stay behind.
  ini.EraseSection(kSection);
  ini.WriteInteger(kSection, "itemcount", int(Items.size()));
  ini.WriteInteger(kSection, "itemIndex", ItemIndex);
  for (int n = 0; n < Items.size(); ++n) {
    const QString number = QString::number(n);
    ini.WriteString(kSection, "caption" + number, Items[n].Name);
    ini.WriteString(kSection, "subItem0" + number, Items[n].Path);
    ini.WriteBool(kSection, "check" + number, Items[n].Subfolders);
  }
  ini.UpdateFile();
}

int TFavouriteFolders::IndexOfPath(const QString &path) const {
  // Both sides get the closing slash, so "/a" finds "/a/"; case counts.
  const QString wanted = WithSlash(path);
  for (int i = 0; i < Items.size(); ++i) {
    if (WithSlash(Items[i].Path) == wanted) return i;
  }
  return -1;
}
