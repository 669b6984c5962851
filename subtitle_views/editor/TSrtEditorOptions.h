#pragma once

#include <QString>

#include <optional>

class TUnicCustomIniFile;

// The editor's check options kept between runs ("sl_Act": eleven 0/1 values
// joined by "!") and the layout each program type asks for.
struct TSrtEditorOptions {
  bool ViewEndTime = true;
  bool ViewDuration = false;
  bool ViewAux1 = true;
  bool ViewAux2 = false;
  bool TimeFormatSimple = true;
  bool AutoApply = true;
  bool ModifyConfirm = true;
  bool TipNoMoreShow = false;
  bool ViewErrC = false;
  bool ContentWordWrap = true;
  bool ScriptWordWrap = true;

  static constexpr int kCount = 11;

  QString ToSlAct() const;
  // Applies the values the list holds, in order, up to its end or its first
  // value that is not a number; the rest stay as they are.
  void FromSlAct(const QString &list);
  // Section "SrtEditor_Com", key "sl_Act".
  void Load(TUnicCustomIniFile &ini);
  void Save(TUnicCustomIniFile &ini) const;
};

// What a program type sets in the editor's frame; only the subtitle-editing
// types (3, 4 and 7) set anything.
struct TSrtEditorMode {
  bool FileMenu = false;
  bool CorrectMenu = false;
  bool ViewAndEditMenus = false;
  bool CopyBand = false;
  bool EditBand = false;
  bool Misc1Band = false;
  bool LineNumberColumn = true;
  bool EndAndDurationColumns = true;  // false: both switched off; true: left as they are
  bool TimeFormatSimple = false;
  bool LineEditorShown = true;
  bool ForceAutoApply = false;

  static std::optional<TSrtEditorMode> ForProgramType(int programType);
};
