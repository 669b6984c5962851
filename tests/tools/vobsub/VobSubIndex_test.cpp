/*
 * Table-driven checks of reading a VobSub index and of what is made from it. Index lines are
 * parsed to a status and a list of items, and an item is then read back for its stream number and
 * output file name. The item text links the two steps, so both must agree on its form.
 */
#include "tools/vobsub/VobSubIndex.h"

#include "doccompare/QStringPrinter.h"
#include "tools/vobsub/IsoLanguageName.h"

#include <gtest/gtest.h>

namespace {

// An unknown code comes back unchanged: "EN" differs by case and "e" only begins a known code, so
// neither gets a name.
TEST(IsoLanguageName, ExactCaseLookupFallsBackToTheCode) {
  const struct {
    QString code, name;
  } rows[] = {{"en", "English"},
              {"zh", "Chinese"},
              {"EN", "EN"},
              {"", ""},
              {"aa", "Afar"},
              {"zu", "Zulu"},
              {"bn", "Bengali; Bangla"},
              {"xx", "xx"},
              {"om", "(Afan) Oromo"},
              {"e", "e"},
              {"iw", "Hebrew"},
              {QString::fromUtf8("中文"), QString::fromUtf8("中文")}};
  for (const auto &row : rows)
    EXPECT_EQ(IsoLanguageName(row.code), row.name) << row.code.toStdString();
}

// Splitting an empty array would give one empty line, so empty text becomes no lines at all.
QList<QByteArray> lines(const QByteArray &text) {
  return text.isEmpty() ? QList<QByteArray>{} : text.split('\n');
}

const QByteArray kHeader = "# VobSub index file, v7 (do not modify this line!)\n";

// An index out of range is skipped with status Ok, but an unreadable one voids the whole list,
// even the good stream before it.
TEST(VobSubIndex, StreamsAndTheirItems) {
  const struct {
    const char *name;
    QByteArray text;
    VobSubIndexStatus status;
    QStringList items;
  } rows[] = {
      {"two streams",
       kHeader + "size: 720x480\nid: en, index: 0\ntimestamp: 00:00:01:000, "
                 "filepos: 000000000\nid: zh, index: 1",
       VobSubIndexStatus::Ok,
       {"00 - English", "01 - Chinese"}},
      {"code in capitals", kHeader + "id: EN, index: 3", VobSubIndexStatus::Ok, {"03 - EN"}},
      {"index order, not line order",
       kHeader + "id: fr, index: 12\nid: de, index: 2",
       VobSubIndexStatus::Ok,
       {"02 - Deutsch", "12 - Francais"}},
      {"indexes outside 0-31 ignored",
       kHeader + "id: en, index: 32\nid: fr, index: -1\nid: de, index: 31",
       VobSubIndexStatus::Ok,
       {"31 - Deutsch"}},
      {"only lines starting with the mark",
       kHeader + "# id: en, index: 5\n id: en, index: 6",
       VobSubIndexStatus::Ok,
       {}},
      {"no header", "id: en, index: 0", VobSubIndexStatus::NoHeader, {}},
      {"empty", "", VobSubIndexStatus::Empty, {}},
      {"index not a number",
       kHeader + "id: en, index: 0\nid: zh, index: one",
       VobSubIndexStatus::BadIndex,
       {}},
      {"index missing", kHeader + "id: en", VobSubIndexStatus::BadIndex, {}},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.name);
    const VobSubIndex index = ParseVobSubIndex(lines(row.text));
    EXPECT_EQ(index.status, row.status);
    EXPECT_EQ(VobSubStreamItems(index), row.items);
  }
}

// A dot in a folder name starts no extension. Slashes, backslashes and control characters drop out
// of the language but dots stay, so "./" gives "film...srt".
TEST(VobSubIndex, OutputNameAndStreamFromTheItem) {
  const struct {
    QString proposed, item, output;
    int stream;
  } rows[] = {
      {"/m/film.idxsub.srt", "01 - Chinese", "/m/film.idxsub.Chinese.srt", 1},
      {"/m/film.idxsub.srt", "", "/m/film.idxsub..srt", 0},
      {"/m.d/film", "00 - English", "/m.d/film.English.srt", 0},
      {"/m/film.srt", "05 - ./", "/m/film...srt", 5},
      {"/m/film.srt", "31 - \\\x01x", "/m/film.x.srt", 31},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.item.toStdString());
    EXPECT_EQ(VobSubOutputName(row.proposed, row.item), row.output);
    EXPECT_EQ(VobSubStreamIndex(row.item), row.stream);
  }
}

}  // namespace
