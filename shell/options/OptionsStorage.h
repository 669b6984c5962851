#pragma once

class TFmOptions;

// The option storage: the options window's controls in "sets_FmOpts.ini"
// (lists, numbers, colours, fonts, effects) and "sets_uni_FmOpts.ini" (folder
// and name texts) of the settings folder. Main thread.

// Remembers the window whose controls are stored (called once as it is created).
void SetOptionsForm(TFmOptions *form);
// save: writes the 8-bit file, then the Unicode file. Else reads them in the
// same order into the controls; what is missing or can't be read keeps the
// control's value. A file that can't be written or created is reported in
// the program's message box; nothing is thrown.
void LoadSaveOptions(bool save);
