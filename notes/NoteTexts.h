#pragma once

#include <QByteArray>
#include <QString>

// Texts the note panes compose.

// Both non-empty: first + CR + second, or first + "\par" CR blank + second in
// paragraph mode; one empty gives the other.
QString JoinSentenceTexts(const QString &first, const QString &second, bool paragraphMode);
// Without a trailing CR or CR LF, twice over.
QString TrimTrailingLineBreaks(const QString &text);
// A learner's name as part of a file name: path separators can't take the
// file out of its folder, so they go.
QString SafeNamePart(const QString &name);
// A note file that holds what no editor writes: an RTF file with control
// bytes (RTF is 7-bit text), or a text whose loaded `text` has control
// characters other than tab and the line breaks, or undecodable bytes. The
// file is damaged or no note at all.
bool LooksDamaged(const QByteArray &file, const QString &text);
// The first free name of an imported Quillan note in `folder`:
// "<base>.quillan.note.rtf", then "<base>.quillan_2.note.rtf" and up.
QString BuildQuillanNoteName(const QString &folder, const QString &base);
