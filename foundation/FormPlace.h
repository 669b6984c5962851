#pragma once

#include <QString>

class QWidget;

// A window's place in "sets.ini" (or the 8-bit ini file given): section = its
// object name, keys "form_Left", "form_Top", "form_width", "form_height".
// Loading keeps current values for keys that are missing or damaged, and
// leaves a window without a stored place where it is (unmoved).
void SaveLoadFormPlace(QWidget *form, bool save, const QString &iniFile = {});
