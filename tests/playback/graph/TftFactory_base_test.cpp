/*
 * Checks that the factory either makes the requested filter and keeps its library loaded, or fails
 * with no filter and no library held. The rows cover a good file, a wrong class, a missing file
 * and a file that is no library.
 */
#include "GraphProbe.h"

#include "playback/graph/TftFactory_base.h"

#include "playback/graph/FilterLoader.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace GraphProbe;

namespace {
constexpr CLSID kMpegSplitter = {
    0xDC257063, 0x045F, 0x4BE2, {0xBD, 0x5B, 0xE1, 0x22, 0x79, 0xC4, 0x64, 0xF0}};
constexpr CLSID kNotServed = {0x12345678, 0x1, 0x2, {1, 2, 3, 4, 5, 6, 7, 8}};
}  // namespace

TEST(TftFactory_base, MakesTheFilterOrLetsTheFileGo) {
  QTemporaryDir dir;
  ASSERT_TRUE(QFile::link(kFilterFile, dir.filePath("MpegSplitter.ax")));
  QFile text(dir.filePath("notes.ax"));
  ASSERT_TRUE(text.open(QIODevice::WriteOnly) && text.write("not a library") > 0);
  text.close();
  struct Row {
    const char *name;
    QString path;
    CLSID clsid;
    bool made;
  };
  // Only "MpegSplitter.ax" is linked into the folder, so on a case-sensitive file system the
  // second row passes only if the lookup ignores case.
  const Row rows[] = {
      {"filter file", dir.filePath("MpegSplitter.ax"), kMpegSplitter, true},
      {"other spelling", dir.filePath("mpegsplitter.AX"), kMpegSplitter, true},
      {"class not served", dir.filePath("MpegSplitter.ax"), kNotServed, false},
      {"missing file", dir.filePath("VTSReader.ax"), kMpegSplitter, false},
      {"not a library", dir.filePath("notes.ax"), kMpegSplitter, false},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    // A new factory for each row keeps a library loaded by an earlier row from hiding a failure.
    TftFactory_base factory;
    factory.SetFile(row.path, row.clsid);
    ComPtr<IBaseFilter> filter;
    EXPECT_EQ(SUCCEEDED(factory.CreateFilter(&filter)), row.made);
    EXPECT_EQ(bool(filter), row.made);
    // For the class that is not served the file itself is a good library, so the factory has to
    // let it go again after the failed creation.
    EXPECT_EQ(factory.LibraryLoaded(), row.made);
    if (filter) {
      EXPECT_EQ(QueryFilterName(filter.get()), "Mpeg Splitter");
    }
  }
}
