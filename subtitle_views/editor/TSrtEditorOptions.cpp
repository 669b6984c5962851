/*
 * Converts the editor's options to and from one "!"-separated string in the ini file, and picks a
 * frame layout for a program type. Both directions walk the same table of member pointers, so a
 * value's position alone tells which option it belongs to. Reordering that table would give saved
 * values to the wrong options.
 */
#include "subtitle_views/editor/TSrtEditorOptions.h"

#include "foundation/TUnicIniFile.h"

#include <QStringList>

namespace {

const QString kSection = QStringLiteral("SrtEditor_Com");
const QString kKey = QStringLiteral("sl_Act");

enum ProgramType { ptSubE = 3, ptSubEAdv = 4, ptFull = 7 };

// The options in their "sl_Act" order.
constexpr bool TSrtEditorOptions::*kFields[TSrtEditorOptions::kCount] = {
    &TSrtEditorOptions::ViewEndTime,      &TSrtEditorOptions::ViewDuration,
    &TSrtEditorOptions::ViewAux1,         &TSrtEditorOptions::ViewAux2,
    &TSrtEditorOptions::TimeFormatSimple, &TSrtEditorOptions::AutoApply,
    &TSrtEditorOptions::ModifyConfirm,    &TSrtEditorOptions::TipNoMoreShow,
    &TSrtEditorOptions::ViewErrC,         &TSrtEditorOptions::ContentWordWrap,
    &TSrtEditorOptions::ScriptWordWrap};

}  // namespace

QString TSrtEditorOptions::ToSlAct() const {
  QStringList values;
  // The default options give 1!0!1!0!1!1!1!0!0!1!1.
  for (const auto field : kFields) values.append(this->*field ? "1" : "0");
  return values.join(u'!');
}

void TSrtEditorOptions::FromSlAct(const QString &list) {
  if (list.isEmpty()) return;
  const QStringList values = list.split(u'!');
  for (int i = 0; i < kCount && i < values.size(); ++i) {
    bool ok = false;
    // Any number but 0 counts as on, and "0!1!x!1" sets the first two options, then stops.
    const int value = values[i].trimmed().toInt(&ok);
    if (!ok) return;
    this->*kFields[i] = value != 0;
  }
}

void TSrtEditorOptions::Load(TUnicCustomIniFile &ini) {
  // The current options serve as the default, so a missing key changes nothing.
  FromSlAct(ini.ReadString(kSection, kKey, ToSlAct()));
}

void TSrtEditorOptions::Save(TUnicCustomIniFile &ini) const {
  ini.WriteString(kSection, kKey, ToSlAct());
}

std::optional<TSrtEditorMode> TSrtEditorMode::ForProgramType(int programType) {
  if (programType != ptSubE && programType != ptSubEAdv && programType != ptFull)
    return std::nullopt;
  TSrtEditorMode mode;
  // True for types 4 and 7; type 3 gets simple times, no line editor and forced auto apply.
  const bool advanced = programType != ptSubE;
  mode.ViewAndEditMenus = advanced;
  mode.EditBand = mode.Misc1Band = advanced;
  mode.LineNumberColumn = advanced;
  mode.EndAndDurationColumns = advanced;
  mode.TimeFormatSimple = !advanced;
  mode.LineEditorShown = advanced;
  mode.ForceAutoApply = !advanced;
  return mode;
}
