#pragma once

// Qt's own texts (standard buttons, the file, font and colour dialogs) in the
// UI language: Debian's Qt translations for Simplified (1) or Traditional (2)
// Chinese, none for English (0). Replaces the catalogue a previous call
// installed. A missing catalogue leaves Qt's English. Main thread.
void InstallQtTranslations(int uiLangId);
