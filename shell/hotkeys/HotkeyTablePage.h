#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class IBergGrid;

// The words of the key-table page, in the UI language.
struct THotkeyPageTexts {
  QString Title;
  QString KeyHeader;
  QString CommandHeader;
  QString AreaHeader;
  QStringList AreaNames;  // by area: whole program, subtitle editor
  int LangId = 0;         // 0 English, 1 Simplified, 2 Traditional Chinese
};

// The help page of the hot keys in use: an HTML table of the rows of a hot-key
// table that have a key and whose command this program has (`hasCommand`,
// asked with the row's command id), in the table's order. A row describes its
// command by the table's English name in English, else by its Chinese
// description (in Simplified characters for Simplified Chinese). Keys of the
// note area, which never count, are left out.
QString HotkeyTablePage(const IBergGrid &table, const THotkeyPageTexts &texts,
                        const std::function<bool(qint32 commandId)> &hasCommand);
