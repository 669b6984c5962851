// Reads arbitrary bytes as settings holding fonts ("SlFont" strings) and text
// effects. What loads must save and load back the same.
#include "aatext/TAAEffect.h"
#include "foundation/SharedUtils.h"
#include "foundation/TUnicIniFile.h"
#include "platform/win/ProfileStore.h"
#include "tests/fuzz/FuzzSupport.h"

#include <QGuiApplication>

#include <cstdlib>

namespace {

bool sameFont(const TFontSpec &a, const TFontSpec &b) {
  return a.charset == b.charset && a.color == b.color && a.pitch == b.pitch && a.size == b.size &&
         a.style == b.style && a.name == b.name;
}

// The input font itself is not judged, only its round trip: what loaded is saved to a fixed
// section of the output and read into a fresh font, so nothing left over in the first can hide a
// lost value.
void checkFont(TUnicIniFile &in, TUnicIniFile &out, const QString &section, QChar delimiter) {
  TFontSpec font;
  SaveLoadFontIni(in, false, section, delimiter, font);
  SaveLoadFontIni(out, true, "font", delimiter, font);
  TFontSpec back;
  SaveLoadFontIni(out, false, "font", delimiter, back);
  if (!sameFont(font, back)) abort();
}

// Compares saved values instead of effect fields: the first save and the save made after reloading
// it must list the same entries in the same order. Odd input may change on the first load, but not
// again after that.
void checkEffect(TUnicIniFile &in, TUnicIniFile &out, const QString &section) {
  TAAEffect effect;
  effect.LoadFromIni(in, section);
  effect.SaveToIni(out, "effect");
  TAAEffect back;
  back.LoadFromIni(out, "effect");
  back.SaveToIni(out, "effect again");
  QStringList first, second;
  out.ReadSectionValues("effect", first);
  out.ReadSectionValues("effect again", second);
  if (first != second) abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
  StartOffscreenApplication<QGuiApplication>(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  // Each input reuses these two paths, so the store's entries for them are dropped before the
  // files are replaced and opened.
  for (const char *name : {"input.ini", "saved.ini"}) ProfileStore::forget(FuzzPath(name));
  QFile::remove(FuzzPath("saved.ini"));
  TUnicIniFile in(WriteFuzzFile("input.ini", data, size));
  TUnicIniFile out(FuzzPath("saved.ini"));
  QStringList sections;
  in.ReadSections(sections);
  // At most eight sections are tried, which bounds the work for one input.
  for (const QString &section : sections.mid(0, 8)) {
    for (QChar delimiter : {QChar('!'), QChar(',')}) checkFont(in, out, section, delimiter);
    checkEffect(in, out, section);
  }
  return 0;
}
