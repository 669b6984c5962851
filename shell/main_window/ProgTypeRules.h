#pragma once

#include <QString>
#include <QStringList>

// The interface modes: 0 dictation basic, 1 dictation, 2 dictation advanced,
// 3 subtitle editor, 4 editor advanced, 5 player and repeater (the default),
// 6 player advanced, 7 full; 8 means never chosen. The rules here decide
// what each mode offers; the main window applies them.

constexpr quint8 kProgTypeNeverChosen = 8;
constexpr quint8 kProgTypeDefault = 5;

// The "progtype:" value, compared without case with "ptDctaVB" ... "ptFull";
// an unknown or empty value gives 5.
quint8 ProgTypeFromCmdLine(const QString &value);
// 0 and values above 7 become 5.
quint8 ClampProgType(quint8 mode);
bool IsAdvancedProgType(quint8 mode);  // 2, 4, 6, 7

// The layout actions offered in the mode, in the order of `allLayoutActions`.
QStringList LayoutActionsOfProgType(quint8 mode, const QStringList &allLayoutActions);
// The layout a mode falls back to when the current one is not offered.
QString DefaultLayoutOfProgType(quint8 mode);
// Layout actions whose menu items stay shown in modes 5 and 6, where the
// Layout menu lists only a few (the others keep working by hot key); empty in
// the other modes, which show every offered one.
QStringList LayoutMenuItemsOfProgType(quint8 mode);

// The top menu that holds the subtitle undo and redo in a mode: the mode's
// own subtitle menu (dictation, adjustment or editor), as the waveform edits
// the subtitle in every mode and its note names the undo.
QString UndoMenuOfProgType(quint8 mode);

// The main window's items whose visibility follows the mode, and whether one
// is visible in a mode.
QStringList ProgTypeItems();
bool ProgTypeItemVisible(const QString &item, quint8 mode);
