#include "DictionaryTestKit.h"
#include "support/EnvGuard.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Index caches of dictionaries outside the program folder go to the learner's
// cache folder: while the tests run, that is a folder of their own, so no run
// leaves caches in the machine's home folder.
class CacheFolderEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    m_dir = std::make_unique<QTemporaryDir>();
    m_cacheHome = std::make_unique<EnvGuard>("XDG_CACHE_HOME", m_dir->path().toUtf8());
  }
  void TearDown() override {
    m_cacheHome.reset();
    m_dir.reset();
  }

 private:
  std::unique_ptr<QTemporaryDir> m_dir;
  std::unique_ptr<EnvGuard> m_cacheHome;
};

[[maybe_unused]] ::testing::Environment *const cacheFolder =
    ::testing::AddGlobalTestEnvironment(new CacheFolderEnvironment);

}  // namespace

namespace DictionaryTestKit {

QList<StarDictWriter::Entry> MeaningEntries(const QStringList &words) {
  QList<StarDictWriter::Entry> entries;
  for (const QString &w : words) entries.append({w.toUtf8(), "meaning of " + w.toUtf8()});
  StarDictWriter::SortForSearch(entries);
  return entries;
}

QString WriteWords(const QString &folder, const QString &base, const QStringList &words,
                   const StarDictWriter::Options &options) {
  return StarDictWriter::Write(folder, base, MeaningEntries(words), options);
}

}  // namespace DictionaryTestKit
