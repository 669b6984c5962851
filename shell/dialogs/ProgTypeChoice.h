#pragma once

#include <QString>

// What the interface-mode chooser shows for a mode (1 to 7), and the mode its
// radios and advanced boxes give.
enum class TProgTypeRadio { Play, Dictation, Editor, Full };

struct TProgTypeChoice {
  TProgTypeRadio Radio = TProgTypeRadio::Play;
  bool Advanced = false;
};

TProgTypeChoice ChoiceOfProgType(quint8 mode);
quint8 ProgTypeOfChoice(const TProgTypeChoice &choice);

// The chooser's three advanced boxes (play, dictation, editor) as "sets.ini"
// keeps them: numbers joined with "!", any non-zero number checked. An item
// that is missing or no number keeps the box's state.
void ReadAdvancedChecks(const QString &text, bool (&checks)[3]);
QString WriteAdvancedChecks(const bool (&checks)[3]);
