/*
 * Wraps one Hunspell dictionary and converts words between QString and the dictionary's encoding
 * on the way in and out. Load() has to succeed before words are really judged; until then Check()
 * accepts everything and Suggest() returns nothing. Verdicts are cached by word, and whatever
 * changes the dictionary empties that cache.
 */
#include "platform/spell/THunspellDict.h"

#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QtDebug>

#include <hunspell/hunspell.hxx>

namespace {

// Check() empties the whole cache on reaching this many words, which bounds its memory.
constexpr qsizetype kMaxChecked = 200000;

}  // namespace

// Defined here because the header only declares Hunspell, and unique_ptr needs the full type to
// delete it.
THunspellDict::THunspellDict() = default;
THunspellDict::~THunspellDict() = default;

bool THunspellDict::Load(const QStringList &folders, const QString &name) {
  m_hunspell.reset();
  m_wordChars.clear();
  m_checked.clear();
  for (const QString &folder : folders) {
    // No separator is added, so each folder must end in one.
    const QString aff = folder + name + ".aff", dic = folder + name + ".dic";
    if (!QFileInfo::exists(aff) || !QFileInfo::exists(dic)) continue;
    m_hunspell = std::make_unique<Hunspell>(QFile::encodeName(aff).constData(),
                                            QFile::encodeName(dic).constData());
    // The encoding must be known before decode() reads the word characters below.
    m_encoding = QByteArray::fromStdString(m_hunspell->get_dict_encoding());
    m_utf8 = m_encoding.compare("UTF-8", Qt::CaseInsensitive) == 0;
    m_wordChars = decode(m_hunspell->get_wordchars_cpp());
    return true;
  }
  qWarning().noquote() << "spelling off: no dictionary" << name << "in" << folders.join(", ");
  return false;
}

std::string THunspellDict::encode(const QString &word) const {
  if (m_utf8) return word.toStdString();
  // An encoding Qt has no converter for falls back to UTF-8, as in decode().
  QStringEncoder encoder(m_encoding.constData());
  const QByteArray bytes = encoder.isValid() ? QByteArray(encoder.encode(word)) : word.toUtf8();
  return bytes.toStdString();
}

QString THunspellDict::decode(const std::string &text) const {
  const QByteArray bytes = QByteArray::fromStdString(text);
  if (m_utf8) return QString::fromUtf8(bytes);
  QStringDecoder decoder(m_encoding.constData());
  return decoder.isValid() ? QString(decoder.decode(bytes)) : QString::fromUtf8(bytes);
}

bool THunspellDict::Check(const QString &word) const {
  if (!m_hunspell) return true;
  if (const auto known = m_checked.constFind(word); known != m_checked.constEnd()) return *known;
  constexpr QChar kTypographic(u'\u2019');
  // The second try turns U+2019 into a plain apostrophe; the verdict is stored under the word as
  // it was typed.
  const bool good = m_hunspell->spell(encode(word)) ||
                    (word.contains(kTypographic) &&
                     m_hunspell->spell(encode(QString(word).replace(kTypographic, u'\''))));
  if (m_checked.size() >= kMaxChecked) m_checked.clear();
  m_checked.insert(word, good);
  return good;
}

QStringList THunspellDict::Suggest(const QString &word) const {
  QStringList out;
  if (!m_hunspell) return out;
  for (const std::string &s : m_hunspell->suggest(encode(word))) out << decode(s);
  return out;
}

void THunspellDict::AddWord(const QString &word) {
  m_checked.clear();  // its other spellings (capitals) change too
  if (m_hunspell) m_hunspell->add(encode(word));
}

// Without a dictionary only the cache is emptied.
void THunspellDict::RemoveWord(const QString &word) {
  m_checked.clear();  // its other spellings (capitals) change too
  if (m_hunspell) m_hunspell->remove(encode(word));
}
