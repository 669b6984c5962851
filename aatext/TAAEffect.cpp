/*
 * Keeps the effect settings of a text line within their ranges and moves them to and from an ini
 * section. The setters clamp, store and call Changed(), and the sub-objects report through a
 * handler installed by the constructor. Assign and LoadFromIni write the fields directly instead,
 * so a bulk update does not go through the setters' notifications. Loading and saving share one
 * set of key names.
 */
#include "aatext/TAAEffect.h"

#include "aatext/AAEffectTypes.h"
#include "foundation/TUnicIniFile.h"

TAAEffect::TAAEffect(THandler handler) : TNotifyClass(std::move(handler)) {
  // The handler captures this, so the sub-objects must not call it after this object is gone; as
  // members they are destroyed with it.
  const THandler child = [this](TNotifyClass *sender) { OnChildChanged(sender); };
  FShadow.SetOnChanged(child);
  FGradual.SetOnChanged(child);
  FTexture.SetOnChanged(child);
  FOutSkin.SetOnChanged(child);
}

// Calls Changed() only when the value really differs, so setting the same value again costs no
// redraw. Callers pass a value that is already in range.
template <typename T>
void TAAEffect::store(T &field, T value) {
  if (field == value) return;
  field = value;
  Changed();
}

// Unlike the setters built on store, this calls Changed() even when the new shadow equals the
// current one. SetGradual and SetTexture do the same.
void TAAEffect::SetShadow(const TAAShadow &value) {
  FShadow.Assign(value);
  Changed();
}

void TAAEffect::SetGradual(const TAAGradual &value) {
  FGradual.Assign(value);
  Changed();
}

void TAAEffect::SetTexture(const TAATexture &value) {
  FTexture.Assign(value);
  Changed();
}

// Clamping comes before the comparison in store: SetAlpha(150) at 100 is no change and notifies
// nobody.
void TAAEffect::SetAlpha(int value) { store(FAlpha, ClampAlpha(value)); }
void TAAEffect::SetBlur(int value) { store(FBlur, std::clamp(value, 0, kBlurMax)); }
void TAAEffect::SetAngle(int value) { store(FAngle, std::clamp(value, kAngleMin, kAngleMax)); }
void TAAEffect::SetNoise(int value) { store(FNoise, std::clamp(value, 0, kNoiseMax)); }
void TAAEffect::SetSpray(int value) { store(FSpray, std::clamp(value, 0, kSprayMax)); }
void TAAEffect::SetOutline(bool value) { store(FOutline, value); }
void TAAEffect::SetHorzMirror(bool value) { store(FHorzMirror, value); }
void TAAEffect::SetVertMirror(bool value) { store(FVertMirror, value); }

// A source of another type, or this object itself, is ignored. The handler is not among the copied
// fields, so each object keeps reporting to its own listener. There is no Changed() call here.
void TAAEffect::Assign(const TNotifyClass &source) {
  auto *other = dynamic_cast<const TAAEffect *>(&source);
  if (!other || other == this) return;
  FAlpha = other->FAlpha;
  FBlur = other->FBlur;
  FAngle = other->FAngle;
  FNoise = other->FNoise;
  FSpray = other->FSpray;
  FOutline = other->FOutline;
  FHorzMirror = other->FHorzMirror;
  FVertMirror = other->FVertMirror;
  FOutSkin.Assign(other->FOutSkin);
  FShadow.Assign(other->FShadow);
  FGradual.Assign(other->FGradual);
  FTexture.Assign(other->FTexture);
}

namespace {

// Holds references only, so it must not outlive the file and section name passed to LoadFromIni.
// Each reader passes the current value as the default.
struct IniReader {
  TUnicCustomIniFile &ini;
  const QString &section;

  int integer(const char *key, int current, int low, int high) const {
    return std::clamp(ini.ReadInteger(section, QString::fromLatin1(key), current), low, high);
  }
  // Colours travel as signed integers: kClBtnFace, 0xFF00000F, is stored as -16777201 and the cast
  // back restores the same bits. No range applies, since the top bit marks system colours.
  TColor color(const char *key, TColor current) const {
    return TColor(ini.ReadInteger(section, QString::fromLatin1(key), int(current)));
  }
  bool boolean(const char *key, bool current) const {
    return ini.ReadBool(section, QString::fromLatin1(key), current);
  }
};

}  // namespace

// The fields are set without the setters, so the limits have to be repeated here and no Changed()
// is called for them; a new setting needs its own range in both places.
void TAAEffect::LoadFromIni(TUnicCustomIniFile &ini, const QString &section) {
  const IniReader in{ini, section};
  FAlpha = in.integer("Alpha", FAlpha, 0, kAlphaMax);
  FBlur = in.integer("Blur", FBlur, 0, kBlurMax);
  FNoise = in.integer("Noise", FNoise, 0, kNoiseMax);
  FSpray = in.integer("Spray", FSpray, 0, kSprayMax);
  FAngle = in.integer("Angle", FAngle, kAngleMin, kAngleMax);
  FOutline = in.boolean("Outline", FOutline);
  FOutSkin.FEnabled = in.boolean("OutSkin", FOutSkin.FEnabled);
  FOutSkin.FColor = in.color("OutSkinColor", FOutSkin.FColor);
  FOutSkin.FAlpha = in.integer("vsOutSkinAlpha", FOutSkin.FAlpha, 0, kAlphaMax);
  FOutSkin.FDepth = in.integer("OutSkinDepth", FOutSkin.FDepth, kOutSkinDepthMin, kOutSkinDepthMax);
  FHorzMirror = in.boolean("HorzMirror", FHorzMirror);
  FVertMirror = in.boolean("VertMirror", FVertMirror);
  FShadow.FEnabled = in.boolean("Shadow", FShadow.FEnabled);
  FShadow.FAlpha = in.integer("ShadowAlpha", FShadow.FAlpha, 0, kAlphaMax);
  FShadow.FBlur = in.integer("ShadowBlur", FShadow.FBlur, 0, kBlurMax);
  FShadow.FColor = in.color("ShadowColor", FShadow.FColor);
  FShadow.FOffsetX = in.integer("ShadowOffsetX", FShadow.FOffsetX, kOffsetMin, kOffsetMax);
  FShadow.FOffsetY = in.integer("ShadowOffsetY", FShadow.FOffsetY, kOffsetMin, kOffsetMax);
  FGradual.FEnabled = in.boolean("Gradual", FGradual.FEnabled);
  FGradual.FStartColor = in.color("GradualStartColor", FGradual.FStartColor);
  FGradual.FEndColor = in.color("GradualEndColor", FGradual.FEndColor);
  const int style = ini.ReadInteger(section, "GradualStyle", FGradual.FStyle);
  // An unknown style falls back to the first one instead of being clamped: 9 gives gsLeftToRight,
  // where a clamp would give gsCenterToTB. The check comes before the cast, so only declared enum
  // values are stored.
  FGradual.FStyle =
      (style >= gsLeftToRight && style <= gsCenterToTB) ? TGradualStyle(style) : gsLeftToRight;
  FTexture.FEnabled = in.boolean("Texture", FTexture.FEnabled);
  // Handled like the style: a value outside 0..3 becomes tmTiled.
  const int mode = ini.ReadInteger(section, "TextureMode", FTexture.FMode);
  FTexture.FMode = (mode >= tmTiled && mode <= tmNormal) ? TTextureMode(mode) : tmTiled;
}

// Each key must be spelled as in LoadFromIni, including "vsOutSkinAlpha"; renaming one on a single
// side would make loading miss the saved value and keep the current one.
void TAAEffect::SaveToIni(TUnicCustomIniFile &ini, const QString &section) const {
  const auto putInt = [&](const char *key, int value) {
    ini.WriteInteger(section, QString::fromLatin1(key), value);
  };
  const auto putBool = [&](const char *key, bool value) {
    ini.WriteBool(section, QString::fromLatin1(key), value);
  };
  putInt("Alpha", FAlpha);
  putInt("Blur", FBlur);
  putInt("Noise", FNoise);
  putInt("Spray", FSpray);
  putInt("Angle", FAngle);
  putBool("Outline", FOutline);
  putBool("HorzMirror", FHorzMirror);
  putBool("VertMirror", FVertMirror);
  putBool("OutSkin", FOutSkin.Enabled());
  putInt("OutSkinColor", int(FOutSkin.FColor));
  putInt("vsOutSkinAlpha", FOutSkin.FAlpha);
  putInt("OutSkinDepth", FOutSkin.FDepth);
  putBool("Shadow", FShadow.Enabled());
  putInt("ShadowAlpha", FShadow.FAlpha);
  putInt("ShadowBlur", FShadow.FBlur);
  putInt("ShadowColor", int(FShadow.FColor));
  putInt("ShadowOffsetX", FShadow.FOffsetX);
  putInt("ShadowOffsetY", FShadow.FOffsetY);
  putBool("Gradual", FGradual.Enabled());
  putInt("GradualStartColor", int(FGradual.FStartColor));
  putInt("GradualEndColor", int(FGradual.FEndColor));
  putInt("GradualStyle", FGradual.FStyle);
  putBool("Texture", FTexture.Enabled());
  putInt("TextureMode", FTexture.FMode);
}
