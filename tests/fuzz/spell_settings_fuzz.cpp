// Reads arbitrary bytes as the spelling checker's two user files (the settings
// ini and the learned words, split at the first NUL byte); what loads must save
// and read back, and a second save must read back as the first did (the ini
// trims and re-encodes values, so the first cycle may change them).
#include "platform/spell/TSpellSettings.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const auto *split = static_cast<const uint8_t *>(std::memchr(data, 0, size));
  const size_t settingsSize = split ? size_t(split - data) : size;
  const size_t learnOffset = split ? settingsSize + 1 : size;
  TSpellSettings settings;
  settings.Load(WriteFuzzFile("spell.ini", data, settingsSize),
                WriteFuzzFile("learn.txt", data + learnOffset, size - learnOffset));
  if (!settings.SaveOptions(nullptr) || !settings.SaveLearnedWords(nullptr)) return 0;
  TSpellSettings first;
  first.Load(FuzzPath("spell.ini"), FuzzPath("learn.txt"));
  if (!first.SaveOptions(nullptr) || !first.SaveLearnedWords(nullptr)) abort();
  TSpellSettings second;
  second.Load(FuzzPath("spell.ini"), FuzzPath("learn.txt"));
  if (!(second.Options == first.Options) || second.LearnedWords != first.LearnedWords) abort();
  return 0;
}
