#pragma once

#include "dictionary/engine/TWordTable.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The word tables of the dictionary folders: text files of one word a line
// (read by their byte-order mark, 8-bit text in the system code page without
// one) and their companion "_ord.bin" files of values.

QStringList LoadTextLines(const QString &fileName);

// The companion of a table: the text file's extension replaced by "_ord.bin".
QString ValuesFileName(const QString &textFileName);

// Reads a table with values: line k of the text file gets the k-th 32-bit
// little-endian number of its companion file (0 when the companion is
// shorter); then every line is trimmed, empty lines are dropped and the table
// is sorted without case, each word once.
void LoadTableWithValues(TWordTable &table, const QString &textFileName);

// Writes lines as 8-bit text in the system code page, CR LF after each.
bool SaveAnsiLines(const QString &fileName, const QStringList &lines);
// Writes bytes through a temporary file; false leaves the old file whole.
bool SaveFileBytes(const QString &fileName, const QByteArray &bytes);

// The file `name` in `folder` (ending with '/'), matched without case as the
// tables' names are; the exact spelling wins. Empty when there is none.
QString FindFileInFolder(const QString &folder, const QString &name);
