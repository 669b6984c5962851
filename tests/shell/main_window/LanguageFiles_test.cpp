#include "LanguageRules.h"

#include "foundation/TUnicIniFile.h"
#include "shell/main_window/MainActionTable.h"

#include <QHash>

#include <gtest/gtest.h>

#include <memory>

namespace {

QString LangPath(const char *file) {
  return QStringLiteral(SONVERA_RESOURCES_DIR) + QStringLiteral("/lang/") + QLatin1String(file);
}

QStringList KeysOf(TUnicIniFile &file, const QString &section) {
  QStringList keys;
  file.ReadSection(section, keys);
  for (QString &key : keys) key = key.section(u'=', 0, 0);
  return keys;
}

// Every English text has both Chinese texts, and each file reads in its own
// language alone.
TEST(LanguageFilesTest, EveryTextIsInEachLanguage) {
  ASSERT_TRUE(HasTraditionalHan(QString::fromUtf8("歌詞")));  // the check can tell them apart
  ASSERT_FALSE(HasTraditionalHan(QString::fromUtf8("歌词")));
  TUnicIniFile english(LangPath("eng.lang"));
  QStringList sections;
  english.ReadSections(sections);
  ASSERT_FALSE(sections.isEmpty());
  for (const QString &section : sections) {
    for (const QString &key : KeysOf(english, section)) {
      const QString text = english.ReadString(section, key, {});
      if (!ShowsALanguage(key)) {
        EXPECT_FALSE(HasChinese(text)) << "eng.lang [" << section.toStdString() << "] "
                                       << key.toStdString() << " = " << text.toStdString();
      }
    }
  }
  for (const char *file : {"chs.lang", "cht.lang"}) {
    TUnicIniFile chinese(LangPath(file));
    for (const QString &section : sections) {
      SCOPED_TRACE(QStringLiteral("%1 [%2]").arg(QLatin1String(file), section).toStdString());
      EXPECT_TRUE(chinese.SectionExists(section));
      for (const QString &key : KeysOf(english, section)) {
        const QString translated = chinese.ReadString(section, key, QStringLiteral("\x01"));
        EXPECT_NE(translated, QStringLiteral("\x01")) << key.toStdString() << " is missing";
      }
      for (const QString &key : KeysOf(chinese, section)) {
        const QString text = chinese.ReadString(section, key, {});
        if (ShowsALanguage(key)) continue;
        EXPECT_TRUE(EnglishWordsIn(text).isEmpty())
            << key.toStdString() << " = " << text.toStdString() << " keeps "
            << EnglishWordsIn(text).join(u' ').toStdString();
        if (QLatin1String(file) == QLatin1String("chs.lang")) {
          EXPECT_FALSE(HasTraditionalHan(text)) << key.toStdString() << " = " << text.toStdString()
                                                << " is in Traditional characters";
        }
      }
    }
  }
}

// Every captioned menu action of the main window has its caption in each
// language file, in Chinese in the Chinese ones.
TEST(LanguageFilesTest, MainWindowMenuActionsHaveTheirCaptions) {
  const QString section = QStringLiteral("FmSvPlayer_Main");
  TUnicIniFile english(LangPath("eng.lang"));
  TUnicIniFile simplified(LangPath("chs.lang"));
  TUnicIniFile traditional(LangPath("cht.lang"));
  const QString none = QStringLiteral("\x01");
  for (const TMainActionRow &row : MainActionRows()) {
    if (row.kind != TMainRowKind::Action || !*row.caption) continue;
    const QString key = QLatin1String(row.name) + QStringLiteral("_Caption");
    SCOPED_TRACE(key.toStdString());
    const QString text = english.ReadString(section, key, none);
    EXPECT_NE(text, none) << "missing in eng.lang";
    for (TUnicIniFile *chinese : {&simplified, &traditional}) {
      const QString translated = chinese->ReadString(section, key, none);
      EXPECT_NE(translated, none) << "missing in a Chinese file";
      if (!EnglishWordsIn(text).isEmpty()) {
        EXPECT_NE(translated, text) << "still English";
      }
    }
  }
}

// The letter after a single '&' ("&&" shows one), upper-cased; none without.
QChar AccessLetter(const QString &caption) {
  for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != u'&') continue;
    if (caption[i + 1] != u'&') return caption[i + 1].toUpper();
    ++i;
  }
  return {};
}

// Alt and a letter reach one command: no menu of the main window (nor its menu
// bar) gives one access letter to two of its entries, with the built-in
// captions or those of any language file.
TEST(LanguageFilesTest, EachMenuGivesAnAccessLetterOnce) {
  const QString section = QStringLiteral("FmSvPlayer_Main");
  for (const char *file : {"", "eng.lang", "chs.lang", "cht.lang"}) {
    SCOPED_TRACE(*file ? file : "built-in captions");
    std::unique_ptr<TUnicIniFile> texts;
    if (*file) texts = std::make_unique<TUnicIniFile>(LangPath(file));
    // Per menu: each letter and the entry that has it.
    QHash<QString, QHash<QChar, QString>> menus;
    for (const TMainActionRow &row : MainActionRows()) {
      if (row.kind == TMainRowKind::Separator || !*row.caption) continue;
      const QString builtIn = QString::fromUtf8(row.caption);
      const QString caption =
          texts ? texts->ReadString(section, QLatin1String(row.name) + QStringLiteral("_Caption"),
                                    builtIn)
                : builtIn;
      const QChar letter = AccessLetter(caption);
      if (letter.isNull()) continue;
      QHash<QChar, QString> &letters = menus[QLatin1String(row.parent)];
      EXPECT_FALSE(letters.contains(letter))
          << row.parent << ": '" << QString(letter).toStdString() << "' in \""
          << caption.toStdString() << "\" and \"" << letters.value(letter).toStdString() << "\"";
      letters.insert(letter, caption);
    }
  }
}

}  // namespace
