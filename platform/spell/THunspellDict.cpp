#include "platform/spell/THunspellDict.h"

#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QtDebug>

#include <hunspell/hunspell.hxx>

THunspellDict::THunspellDict() = default;
THunspellDict::~THunspellDict() = default;

bool THunspellDict::Load(const QStringList &folders, const QString &name) {
  m_hunspell.reset();
  for (const QString &folder : folders) {
    const QString aff = folder + name + ".aff", dic = folder + name + ".dic";
    if (!QFileInfo::exists(aff) || !QFileInfo::exists(dic)) continue;
    m_hunspell = std::make_unique<Hunspell>(QFile::encodeName(aff).constData(),
                                            QFile::encodeName(dic).constData());
    m_encoding = QByteArray::fromStdString(m_hunspell->get_dict_encoding());
    return true;
  }
  qWarning().noquote() << "spelling off: no dictionary" << name << "in" << folders.join(", ");
  return false;
}

std::string THunspellDict::encode(const QString &word) const {
  QStringEncoder encoder(m_encoding.constData());
  const QByteArray bytes = encoder.isValid() ? QByteArray(encoder.encode(word)) : word.toUtf8();
  return bytes.toStdString();
}

bool THunspellDict::Check(const QString &word) const {
  return !m_hunspell || m_hunspell->spell(encode(word));
}

QStringList THunspellDict::Suggest(const QString &word) const {
  QStringList out;
  if (!m_hunspell) return out;
  QStringDecoder decoder(m_encoding.constData());
  for (const std::string &s : m_hunspell->suggest(encode(word))) {
    const QByteArray bytes = QByteArray::fromStdString(s);
    out << (decoder.isValid() ? QString(decoder.decode(bytes)) : QString::fromUtf8(bytes));
  }
  return out;
}

void THunspellDict::AddWord(const QString &word) {
  if (m_hunspell) m_hunspell->add(encode(word));
}

void THunspellDict::RemoveWord(const QString &word) {
  if (m_hunspell) m_hunspell->remove(encode(word));
}
