/*
 * Declares a transform filter that is also its own settings interface. The protected overrides
 * serve the stream: they choose the media type and handle each picture. The public ones serve the
 * application and may be called while pictures flow, so both sides meet only in the members behind
 * m_lock.
 */
#pragma once

#include "platform/dshow/TransformFilter.h"
#include "platform/filters/IDirectVobSub.h"
#include "platform/filters/SubtitleCues.h"

#include <mutex>
#include <string>
#include <vector>

// The subtitle renderer: passes 32-bit RGB pictures from its "Video" pin to
// its "Output" pin and draws the subtitle of the picture's media time on them,
// from a SubRip file handed in through IDirectVobSub. It refuses every other
// media type, so the graph builder's loose match never puts it on audio.
// Text is drawn only under a Qt GUI application (fonts need one); elsewhere
// pictures pass unchanged.
class CDirectVobSubFilter final : public CTransformFilter, public IDirectVobSub {
 public:
  explicit CDirectVobSubFilter(const CLSID &clsid, std::u16string name = u"DirectVobSub");
  ~CDirectVobSubFilter() override;
  SNV_DECLARE_IUNKNOWN(IBaseFilter)

  HRESULT get_FileName(char16_t **fileName) override;
  // Loads the file at once; when it fails, the subtitles loaded before stay in use.
  HRESULT put_FileName(const char16_t *fileName) override;
  HRESULT get_LanguageCount(int *count) override;
  HRESULT get_LanguageName(int index, char16_t **name) override;
  HRESULT get_SelectedLanguage(int *index) override;
  HRESULT put_SelectedLanguage(int index) override;
  HRESULT get_HideSubtitles(bool *hide) override;
  HRESULT put_HideSubtitles(bool hide) override;
  HRESULT get_PreBuffering(bool *preBuffer) override;
  HRESULT put_PreBuffering(bool preBuffer) override;
  HRESULT get_Placement(bool *overridePlacement, int *xPercent, int *yPercent) override;
  // Percent of the picture's width and height, measured to the bottom centre of the text.
  HRESULT put_Placement(bool overridePlacement, int xPercent, int yPercent) override;
  HRESULT get_VobSubSettings(bool *buffer, bool *onlyForced, bool *polygonize) override;
  HRESULT put_VobSubSettings(bool buffer, bool onlyForced, bool polygonize) override;
  // Null pointers are allowed here, one by one, unlike in the other getters.
  HRESULT get_TextSettings(LOGFONTA *font, COLORREF *color, bool *shadow, bool *outline,
                           bool *advancedRenderer) override;
  HRESULT put_TextSettings(const LOGFONTA *font, COLORREF color, bool shadow, bool outline,
                           bool advancedRenderer) override;
  HRESULT get_Flip(bool *picture, bool *subtitles) override;
  HRESULT put_Flip(bool picture, bool subtitles) override;
  HRESULT get_OSD(bool *osd) override;
  HRESULT put_OSD(bool osd) override;
  HRESULT get_SaveFullPath(bool *saveFullPath) override;
  HRESULT put_SaveFullPath(bool saveFullPath) override;
  HRESULT get_SubtitleTiming(int *delayMs, int *speedMul, int *speedDiv) override;
  // Media time less the delay, times speedMul / speedDiv, gives the time looked up in the cues.
  HRESULT put_SubtitleTiming(int delayMs, int speedMul, int speedDiv) override;
  HRESULT get_MediaFPS(bool *enabled, double *fps) override;
  HRESULT put_MediaFPS(bool enabled, double fps) override;
  HRESULT get_ColorFormat(int *format) override;
  HRESULT put_ColorFormat(int format) override;
  HRESULT get_ZoomRect(NORMALIZEDRECT *rect) override;
  HRESULT put_ZoomRect(const NORMALIZEDRECT *rect) override;
  HRESULT get_SubtitleReloader(bool *disabled) override;
  // True switches the reloader off, so the flag reads the opposite way from the method's name.
  HRESULT put_SubtitleReloader(bool disabled) override;
  HRESULT get_ExtendPicture(int *horizontal, int *vertical, int *resX2, int *resX2MinW,
                            int *resX2MinH) override;
  HRESULT put_ExtendPicture(int horizontal, int vertical, int resX2, int resX2MinW,
                            int resX2MinH) override;
  HRESULT get_LoadSettings(int *level, bool *external, bool *web, bool *embedded) override;
  HRESULT put_LoadSettings(int level, bool external, bool web, bool embedded) override;

 protected:
  // Adds IDirectVobSub to the interfaces the base class answers for.
  void *getInterface(REFIID iid) override;
  HRESULT checkInputType(const CMediaType &mt) override;
  HRESULT getOutputType(int index, CMediaType *mt) override;
  HRESULT transform(IMediaSample *sample) override;

 private:
  // Transform copies this whole for every picture, so it should stay small and hold plain values;
  // larger data such as the cues belongs outside.
  struct Settings {
    int selectedLanguage = 0;
    bool hide = false;
    bool preBuffer = false;
    bool vobBuffer = true, vobOnlyForced = false, vobPolygonize = false;
    bool placementOverride = false;
    // Used only with placementOverride; otherwise the text is centred and ends at 95% of the
    // height, not at this 90.
    int placementX = 50, placementY = 90;
    // Zeroed here; the constructor fills in the default font.
    LOGFONTA font{};
    // White; the byte order is 0x00BBGGRR.
    COLORREF color = 0x00FFFFFF;
    bool shadow = true, outline = true, advanced = false;
    bool flipPicture = false, flipSubtitles = false;
    bool osd = false;
    bool saveFullPath = false;
    // Equal numbers mean normal speed; only their ratio counts.
    int delayMs = 0, speedMul = 1000, speedDiv = 1000;
    bool fpsEnabled = false;
    double fps = 25.0;
    int colorFormat = 0;
    // Left, top, right and bottom as fractions, so this is the whole picture.
    NORMALIZEDRECT zoom{0, 0, 1, 1};
    bool reloaderDisabled = false;
    int extendH = 0, extendV = 0, resX2 = 0, resX2MinW = 384, resX2MinH = 288;
    int loadLevel = 0;
    bool loadExternal = true, loadWeb = false, loadEmbedded = true;
  };

  // Defined in the .cpp file, so it can be used only there.
  template <class Fn>
  HRESULT withSettings(Fn fn);
  // Works on the copies it is given and touches no guarded member, so it needs no lock. The rows
  // must be packed, four bytes a pixel.
  void drawText(uint8_t *bgra, int width, int height, const Settings &s, const QString &text);

  std::mutex m_lock;  // guards everything below
  Settings m_settings;
  // Empty until a file has loaded; the language count and name follow from it.
  std::u16string m_fileName;
  // Replaced together with m_fileName, never changed in place; pointers into it hold only under
  // the lock.
  std::vector<SubtitleCue> m_cues;
};
