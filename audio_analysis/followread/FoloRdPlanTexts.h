#pragma once

#include <QString>
#include <QStringList>

// What the plan editors show of a plan, in the interface's character set:
// 134 simplified Chinese, 136 traditional Chinese, any other English.
constexpr int kCharsetSimplified = 134;
constexpr int kCharsetTraditional = 136;

// The action names by type (record, play my voice, play media, pause).
const QStringList &FoloRdActNames(int charset);
// The show-subtitle names by value (don't care, yes, no).
const QStringList &FoloRdShowSubNames(int charset);
// The unit of an action's value: a count for the plays, seconds otherwise.
QString FoloRdUnitText(quint8 actType, int charset);
bool FoloRdActIsCount(quint8 actType);
