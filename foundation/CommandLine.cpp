/*
 * Turns the program's arguments into a TCommandLine and keeps one copy for the process.
 * ParseCommandLine takes out the switches, joins what remains into the media file and makes both
 * paths absolute; its result reaches the CmdLine getters once it is handed to
 * SetProcessCommandLine. The UTF-8 check is separate and works on the raw bytes, before they are
 * turned into text.
 */
#include "foundation/CommandLine.h"

#include <QDir>

namespace {

TCommandLine g_commandLine;

// The value after "<switch>:" up to the next double quote, trimmed.
bool takeSwitch(const QString &arg, const QString &name, QString &value) {
  // One leading quote is passed over, so "userpath:/a b" in quotes gives /a b. On a mismatch
  // `value` stays untouched.
  const QString body = arg.startsWith('"') ? arg.mid(1) : arg;
  if (!body.startsWith(name)) return false;
  QString rest = body.mid(name.size());
  const qsizetype quote = rest.indexOf('"');
  if (quote >= 0) rest.truncate(quote);
  value = rest.trimmed();
  return true;
}

QString stripQuotes(QString text) {
  text = text.trimmed();
  if (text.startsWith('"')) text.remove(0, 1);
  if (text.endsWith('"')) text.chop(1);
  return text;
}

QString absoluteAgainst(const QString &path, const QString &launchDir) {
  // An empty path has to stay empty: made absolute, it would turn into the launch folder itself.
  if (path.isEmpty() || QDir::isAbsolutePath(path)) return path;
  return QDir::cleanPath(QDir(launchDir).absoluteFilePath(path));
}

// The length of the UTF-8 sequence at `at`, 0 when it is not one (also
// overlong forms and surrogates).
int utf8SequenceLength(const QByteArray &bytes, qsizetype at) {
  const auto lead = static_cast<uchar>(bytes[at]);
  if (lead < 0x80) return 1;
  int length = 0;
  char32_t code = 0, least = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2, code = lead & 0x1F, least = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, code = lead & 0x0F, least = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, code = lead & 0x07, least = 0x10000;
  } else {
    return 0;
  }
  if (at + length > bytes.size()) return 0;
  for (int k = 1; k < length; ++k) {
    const auto next = static_cast<uchar>(bytes[at + k]);
    if ((next & 0xC0) != 0x80) return 0;
    code = (code << 6) | (next & 0x3F);
  }
  // C0 80 decodes to 0, below the least 0x80 of a two-byte form, so it is refused as overlong; ED
  // A0 80 gives D800, a surrogate.
  if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

// The name with every byte that is not part of a UTF-8 sequence as \xNN;
// empty when there is none.
QString escapeBadUtf8(const QByteArray &bytes) {
  QString shown;
  bool bad = false;
  for (qsizetype at = 0; at < bytes.size();) {
    const int length = utf8SequenceLength(bytes, at);
    if (length == 0) {
      shown += QString::asprintf("\\x%02X", static_cast<uchar>(bytes[at]));
      bad = true;
      // Goes on by a single byte, so good text behind a bad lead byte is kept: the bytes of "caf",
      // E9, ".srt" show as caf\xE9.srt.
      ++at;
      continue;
    }
    shown += QString::fromUtf8(bytes.constData() + at, length);
    at += length;
  }
  return bad ? shown : QString();
}

}  // namespace

QString InvalidUtf8ArgumentMessage(const QByteArrayList &arguments) {
  for (const QByteArray &argument : arguments) {
    const QString shown = escapeBadUtf8(argument);
    if (!shown.isEmpty()) return "The file name is not valid UTF-8: " + shown;
  }
  return {};
}

TCommandLine ParseCommandLine(const QStringList &arguments, const QString &launchDir) {
  TCommandLine cl;
  QStringList rest;
  for (const QString &arg : arguments) {
    // When a switch is given twice, the later value replaces the earlier one.
    if (takeSwitch(arg, "userpath:", cl.userPath) || takeSwitch(arg, "progtype:", cl.progType))
      continue;
    rest << arg;
  }
  // A file name with blanks that arrived unquoted is put together again here: My and film.mp4
  // become "My film.mp4".
  cl.mediaFile = absoluteAgainst(stripQuotes(rest.join(' ')), launchDir);
  cl.userPath = absoluteAgainst(cl.userPath, launchDir);
  return cl;
}

void SetProcessCommandLine(const TCommandLine &commandLine) { g_commandLine = commandLine; }
QString CmdLineUserPath() { return g_commandLine.userPath; }
QString CmdLineProgType() { return g_commandLine.progType; }
QString CmdLineMediaFile() { return g_commandLine.mediaFile; }
