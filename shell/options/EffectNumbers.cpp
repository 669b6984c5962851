/*
 * Flattens a text effect into a row of numbers and sets an effect from such a row. Position alone
 * ties the two functions together: 0 to 7 belong to the effect, 8 to 13 to the shadow, 14 to 17 to
 * the gradient, 18 and 19 to the texture, 20 to 23 to the out skin. A change of order in one needs
 * the same change in the other.
 */
#include "shell/options/EffectNumbers.h"

#include "aatext/TAAEffect.h"

TEffectNumbers NumbersOfEffect(const TAAEffect &e) {
  const TAAShadow &s = e.Shadow();
  const TAAGradual &g = e.Gradual();
  const TAAOutSkin &o = e.OutSkin();
  // A colour with the top bit set turns negative here: 0x80000005 is kept as -2147483643, and the
  // cast back to quint32 restores it.
  return {e.Alpha(),
          e.Blur(),
          e.Noise(),
          e.Spray(),
          e.Angle(),
          e.Outline(),
          e.HorzMirror(),
          e.VertMirror(),
          s.Enabled(),
          s.Alpha(),
          s.Blur(),
          qint32(s.Color()),
          s.OffsetX(),
          s.OffsetY(),
          g.Enabled(),
          qint32(g.StartColor()),
          qint32(g.EndColor()),
          g.Style(),
          e.Texture().Enabled(),
          e.Texture().Mode(),
          o.Enabled(),
          qint32(o.Color()),
          o.Depth(),
          o.Alpha()};
}

void ApplyEffectNumbers(const TEffectNumbers &n, TAAEffect &e) {
  e.SetAlpha(n[0]);
  e.SetBlur(n[1]);
  e.SetNoise(n[2]);
  e.SetSpray(n[3]);
  e.SetAngle(n[4]);
  e.SetOutline(n[5] != 0);
  e.SetHorzMirror(n[6] != 0);
  e.SetVertMirror(n[7] != 0);
  TAAShadow &s = e.Shadow();
  s.SetEnabled(n[8] != 0);
  s.SetAlpha(n[9]);
  s.SetBlur(n[10]);
  s.SetColor(quint32(n[11]));
  s.SetOffsetX(n[12]);
  s.SetOffsetY(n[13]);
  TAAGradual &g = e.Gradual();
  g.SetEnabled(n[14] != 0);
  g.SetStartColor(quint32(n[15]));
  g.SetEndColor(quint32(n[16]));
  // Tested before the cast, so a number outside the enumeration leaves the style alone.
  if (n[17] >= gsLeftToRight && n[17] <= gsCenterToTB) g.SetStyle(TGradualStyle(n[17]));
  e.Texture().SetEnabled(n[18] != 0);
  if (n[19] >= tmTiled && n[19] <= tmNormal) e.Texture().SetMode(TTextureMode(n[19]));
  TAAOutSkin &o = e.OutSkin();
  o.SetEnabled(n[20] != 0);
  o.SetColor(quint32(n[21]));
  o.SetDepth(n[22]);
  o.SetAlpha(n[23]);
}
