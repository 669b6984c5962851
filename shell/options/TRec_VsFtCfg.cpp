/*
 * Moves the subtitle renderer's settings between its control interface and a plain record.
 * FindVsFilter gives the interface, ReadVsFtCfg fills the record and WriteVsFtCfg sends it back.
 * Writing sends every group of settings, so the record needs a full read first; after a
 * languages-only read its other fields would overwrite what the filter holds.
 */
#include "shell/options/TRec_VsFtCfg.h"

#include <cstdlib>

ComPtr<IDirectVobSub> FindVsFilter(IFilterGraph *graph, const QString &name) {
  if (!graph) return {};
  ComPtr<IBaseFilter> filter;
  if (FAILED(graph->FindFilterByName(name.toStdU16String().c_str(), filter.put()))) return {};
  return filter.as<IDirectVobSub>(IID_IDirectVobSub);
}

void ReadVsFtCfg(IDirectVobSub *filter, TRec_VsFtCfg &r, bool languagesOnly) {
  // Names and count start from empty, so reading again into the same record replaces the list
  // instead of lengthening it.
  r.LanguageNames.clear();
  r.LanguageCount = 0;
  filter->get_LanguageCount(&r.LanguageCount);
  for (int i = 0; i < r.LanguageCount; ++i) {
    char16_t *name = nullptr;
    filter->get_LanguageName(i, &name);
    // A null name still adds an empty entry, which keeps list positions equal to the filter's
    // language numbers: with names A, null, C, language 2 is still C.
    r.LanguageNames.append(name ? QString::fromStdU16String(name) : QString());
    // The name's memory belongs to the caller; free accepts null, so no check is needed.
    std::free(name);
  }
  filter->get_SelectedLanguage(&r.SelectedLanguage);
  // Stopping here leaves the other fields, including values changed since the last full read,
  // untouched.
  if (languagesOnly) return;
  filter->get_HideSubtitles(&r.HideSubtitles);
  filter->get_PreBuffering(&r.PreBuffering);
  filter->get_VobSubSettings(&r.VobBuffer, &r.VobOnlyForced, &r.VobPolygonize);
  filter->get_Placement(&r.PlacementOverride, &r.PlacementX, &r.PlacementY);
  filter->get_TextSettings(&r.Font, &r.Color, &r.Shadow, &r.Outline, &r.AdvancedRenderer);
  filter->get_Flip(&r.FlipPicture, &r.FlipSubtitles);
  filter->get_OSD(&r.Osd);
  filter->get_SaveFullPath(&r.SaveFullPath);
  filter->get_SubtitleTiming(&r.Delay, &r.SpeedMul, &r.SpeedDiv);
  filter->get_MediaFPS(&r.FpsEnabled, &r.Fps);
  filter->get_ColorFormat(&r.ColorFormat);
  filter->get_ZoomRect(&r.ZoomRect);
  filter->get_SubtitleReloader(&r.ReloaderDisabled);
  filter->get_ExtendPicture(&r.ExtendH, &r.ExtendV, &r.ResX2, &r.ResX2MinW, &r.ResX2MinH);
  filter->get_LoadSettings(&r.LoadLevel, &r.LoadExternal, &r.LoadWeb, &r.LoadEmbedded);
}

void WriteVsFtCfg(IDirectVobSub *filter, TRec_VsFtCfg &r) {
  int count = 0;
  // The count is asked of the filter again, not taken from the record, whose count dates from its
  // last read. The 0 is stored in the record too, so the caller sees it.
  filter->get_LanguageCount(&count);
  if (count == 0) r.SelectedLanguage = 0;
  filter->put_SelectedLanguage(r.SelectedLanguage);
  filter->put_HideSubtitles(r.HideSubtitles);
  filter->put_PreBuffering(r.PreBuffering);
  filter->put_VobSubSettings(r.VobBuffer, r.VobOnlyForced, r.VobPolygonize);
  filter->put_Placement(r.PlacementOverride, r.PlacementX, r.PlacementY);
  filter->put_TextSettings(&r.Font, r.Color, r.Shadow, r.Outline, r.AdvancedRenderer);
  filter->put_Flip(r.FlipPicture, r.FlipSubtitles);
  filter->put_OSD(r.Osd);
  filter->put_SaveFullPath(r.SaveFullPath);
  filter->put_SubtitleTiming(r.Delay, r.SpeedMul, r.SpeedDiv);
  filter->put_MediaFPS(r.FpsEnabled, r.Fps);
  filter->put_ColorFormat(r.ColorFormat);
  filter->put_ZoomRect(&r.ZoomRect);
  filter->put_SubtitleReloader(r.ReloaderDisabled);
  filter->put_ExtendPicture(r.ExtendH, r.ExtendV, r.ResX2, r.ResX2MinW, r.ResX2MinH);
  filter->put_LoadSettings(r.LoadLevel, r.LoadExternal, r.LoadWeb, r.LoadEmbedded);
}
