#pragma once

#include <QList>
#include <QString>

class TUnicCustomIniFile;

// One favourite: its short name, its folder (ending with '/') and whether its
// subfolders are listed too.
struct TFavourite {
  QString Name;
  QString Path;
  bool Subfolders = false;

  bool operator==(const TFavourite &other) const = default;
};

// The favourite folders as "sets_uni.ini" keeps them: section "FmFreq_LvFd"
// ("itemcount", "itemIndex", "caption<n>", "subItem0<n>", "check<n>"). A
// favourite named "Snv Samples" (without case) always lists the program's
// sample folder, whatever path is stored.
class TFavouriteFolders {
 public:
  QList<TFavourite> Items;
  int ItemIndex = -1;  // the chosen favourite, -1 for none

  static inline const QString kSection = QStringLiteral("FmFreq_LvFd");
  static inline const QString kSamplesName = QStringLiteral("Snv Samples");

  // The program folder's "media samples/".
  static QString SamplesFolder();
  static bool IsSamples(const QString &name);

  // A missing section gets the one default favourite (the samples, with subfolders).
  static void WriteDefaultFolders(TUnicCustomIniFile &ini);
  // Reads the favourites; rows past the keys the section holds are not made,
  // so a damaged count loads what is there. The selection is "itemIndex" when
  // it is within the list, else the first row when there is one.
  void Load(TUnicCustomIniFile &ini);
  // Erases the section and writes every key again.
  void Save(TUnicCustomIniFile &ini) const;

  // Index of the favourite with that folder, or -1.
  int IndexOfPath(const QString &path) const;
};
