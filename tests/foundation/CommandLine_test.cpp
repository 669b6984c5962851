/*
 * Checks the parsing of program arguments and the message for arguments that are not valid UTF-8.
 * ParseCommandLine looks for the "userpath:" and "progtype:" switches, takes the remaining text as
 * the media file and resolves relative paths against the launch folder passed to it.
 * InvalidUtf8ArgumentMessage works on the raw bytes instead, since decoding to QString would
 * already have replaced the bad ones.
 */
#include "foundation/CommandLine.h"

#include <gtest/gtest.h>

namespace {

struct Row {
  const char *name;
  QStringList args;
  const char *userPath;
  const char *progType;
  const char *media;
};

TEST(CommandLine, SwitchesAndMediaFile) {
  // Arguments left over are joined with a blank, so a path split by the shell is whole again. A
  // switch value stops at a quote and the rest is dropped. "UserPath:" is not recognised because
  // case counts, so it ends up as a relative media path under /launch.
  const Row rows[] = {
      {"nothing", {}, "", "", ""},
      {"media only", {"/m/a.mp3"}, "", "", "/m/a.mp3"},
      {"quoted media", {"\"/m/a b.mp3\""}, "", "", "/m/a b.mp3"},
      {"user path then media", {"userpath:/u/set", "/m/a.mp3"}, "/u/set", "", "/m/a.mp3"},
      {"switch written with its quote",
       {"\"userpath:/u/set\"", "/m/a.mp3"},
       "/u/set",
       "",
       "/m/a.mp3"},
      {"value ends at a quote", {"progtype:ptDcta\" trailing"}, "", "ptDcta", ""},
      {"both switches", {"progtype:ptSubE", "userpath:/u", "/m/x.srt"}, "/u", "ptSubE", "/m/x.srt"},
      {"switches compare with case", {"UserPath:/u"}, "", "", "/launch/UserPath:/u"},
      {"chinese media before a switch",
       {"/媒體/課文.mp3", "userpath:/u"},
       "/u",
       "",
       "/媒體/課文.mp3"},
      {"split path joins again", {"/m/a", "b.mp3"}, "", "", "/m/a b.mp3"},
      {"relative media", {"lesson/a.mp3"}, "", "", "/launch/lesson/a.mp3"},
      {"relative user path", {"userpath:conf", "../a.mp3"}, "/launch/conf", "", "/a.mp3"},
      {"empty switch value", {"userpath:"}, "", "", ""},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    const TCommandLine cl = ParseCommandLine(row.args, "/launch");
    EXPECT_EQ(cl.userPath, QString::fromUtf8(row.userPath));
    EXPECT_EQ(cl.progType, QString::fromUtf8(row.progType));
    EXPECT_EQ(cl.mediaFile, QString::fromUtf8(row.media));
  }
}

// Only the offending argument is quoted, with each bad byte as \xHH in capitals and valid text
// unchanged. In the cut sequence, E8 AA lacks its third byte and is escaped, while the complete
// character after it is kept. The "b" of the overlong row is a separate literal because it would
// otherwise be read as another hex digit of the escape.
TEST(CommandLine, ArgumentsThatAreNotUtf8AreNamed) {
  struct Row {
    const char *name;
    QByteArrayList args;
    const char *message;  // empty: every argument is valid
  } rows[] = {
      {"plain and accented", {"userpath:/u", "/m/caf\xc3\xa9.mp3"}, ""},
      {"chinese, newline, quotes, long", {"/\xe8\xaa\xb2/a\n\"b\".mp3", QByteArray(4000, 'a')}, ""},
      {"latin-1 byte", {"caf\xe9.mp3"}, R"(The file name is not valid UTF-8: caf\xE9.mp3)"},
      {"the bad one of several",
       {"userpath:/u", "/m/\xff\xfe"},
       R"(The file name is not valid UTF-8: /m/\xFF\xFE)"},
      {"overlong slash",
       {"a\xc0\xaf"
        "b"},
       R"(The file name is not valid UTF-8: a\xC0\xAFb)"},
      {"surrogate", {"\xed\xa0\x80"}, R"(The file name is not valid UTF-8: \xED\xA0\x80)"},
      {"cut sequence before valid text",
       {"\xe8\xaa\xe8\xaa\xb2"},
       "The file name is not valid UTF-8: \\xE8\\xAA\xe8\xaa\xb2"},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(InvalidUtf8ArgumentMessage(row.args), QString::fromUtf8(row.message));
  }
}

}  // namespace
