#pragma once

#include "platform/filters/IDirectVobSub.h"

#include <QString>
#include <QStringList>

struct IFilterGraph;

// Every setting of the subtitle renderer's control interface, in its order.
// The filter keeps them; the settings dialog reads them all, shows a few and
// writes them all back.
struct TRec_VsFtCfg {
  int SelectedLanguage = 0;
  bool HideSubtitles = false;
  bool PreBuffering = false;
  bool VobBuffer = false, VobOnlyForced = false, VobPolygonize = false;
  bool PlacementOverride = false;
  int PlacementX = 0, PlacementY = 0;
  LOGFONTA Font{};
  COLORREF Color = 0;
  bool Shadow = false, Outline = false, AdvancedRenderer = false;
  bool FlipPicture = false, FlipSubtitles = false;
  bool Osd = false;
  bool SaveFullPath = false;
  int Delay = 0, SpeedMul = 0, SpeedDiv = 0;
  bool FpsEnabled = false;
  double Fps = 0;
  int ColorFormat = 0;
  NORMALIZEDRECT ZoomRect{};
  bool ReloaderDisabled = false;
  int ExtendH = 0, ExtendV = 0, ResX2 = 0, ResX2MinW = 0, ResX2MinH = 0;
  int LoadLevel = 0;
  bool LoadExternal = false, LoadWeb = false, LoadEmbedded = false;
  int LanguageCount = 0;
  QStringList LanguageNames;
  QString SubtitleFile;
};

// The control interface of the filter named `name` in `graph`; empty when the
// graph is missing, holds no such filter or the filter lacks the interface.
ComPtr<IDirectVobSub> FindVsFilter(IFilterGraph *graph, const QString &name);

// Reads the languages (count, names, selection) and, unless `languagesOnly`,
// every other setting in the interface's order.
void ReadVsFtCfg(IDirectVobSub *filter, TRec_VsFtCfg &record, bool languagesOnly);
// Writes every setting; the selected language becomes 0 when the filter has
// no languages.
void WriteVsFtCfg(IDirectVobSub *filter, TRec_VsFtCfg &record);
