#pragma once

#include "aatext/TAAGradual.h"
#include "aatext/TAAOutSkin.h"
#include "aatext/TAAShadow.h"
#include "aatext/TAATexture.h"
#include "aatext/TNotifyClass.h"

#include <QString>

class TUnicCustomIniFile;

// All effects of one anti-aliased text line. Any change inside a sub-object
// reaches this object's handler.
class TAAEffect : public TNotifyClass {
 public:
  explicit TAAEffect(THandler handler = {});

  TAAShadow &Shadow() { return FShadow; }
  const TAAShadow &Shadow() const { return FShadow; }
  TAAGradual &Gradual() { return FGradual; }
  const TAAGradual &Gradual() const { return FGradual; }
  TAATexture &Texture() { return FTexture; }
  const TAATexture &Texture() const { return FTexture; }
  TAAOutSkin &OutSkin() { return FOutSkin; }
  const TAAOutSkin &OutSkin() const { return FOutSkin; }

  int Alpha() const { return FAlpha; }
  int Blur() const { return FBlur; }
  int Angle() const { return FAngle; }
  int Noise() const { return FNoise; }
  int Spray() const { return FSpray; }
  bool Outline() const { return FOutline; }
  bool HorzMirror() const { return FHorzMirror; }
  bool VertMirror() const { return FVertMirror; }

  void SetShadow(const TAAShadow &value);
  void SetGradual(const TAAGradual &value);
  void SetTexture(const TAATexture &value);
  void SetAlpha(int value);
  void SetBlur(int value);
  void SetAngle(int value);
  void SetNoise(int value);
  void SetSpray(int value);
  void SetOutline(bool value);
  void SetHorzMirror(bool value);
  void SetVertMirror(bool value);

  void Assign(const TNotifyClass &source) override;

  // Values are read with the current ones as defaults and clamped to their
  // ranges, so a hand-edited file can't overflow the blend or stall drawing.
  virtual void LoadFromIni(TUnicCustomIniFile &ini, const QString &section);
  virtual void SaveToIni(TUnicCustomIniFile &ini, const QString &section) const;

 private:
  template <typename T>
  void store(T &field, T value);

  TAAShadow FShadow;
  TAAGradual FGradual;
  TAATexture FTexture;
  TAAOutSkin FOutSkin;
  int FAlpha = 100;
  int FBlur = 0;
  int FAngle = 0;
  int FNoise = 0;
  int FSpray = 0;
  bool FOutline = false;
  bool FHorzMirror = false;
  bool FVertMirror = false;
};
