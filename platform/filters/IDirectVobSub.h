#pragma once

#include "platform/dshow/Interfaces.h"

// The subtitle renderer's settings, in the layout of DirectVobSub's published
// control interface. Any thread; the streaming thread uses the new values from
// its next picture on. Strings handed out are malloc'ed; the caller frees them.

inline constexpr IID IID_IDirectVobSub = {
    0xEBE1FB08, 0x3957, 0x47CA, {0xAF, 0x13, 0x58, 0x27, 0xE5, 0x44, 0x2E, 0x56}};

using COLORREF = uint32_t;  // 0x00BBGGRR

// The system's 8-bit logical font record (60 bytes).
struct LOGFONTA {
  int32_t lfHeight;  // pixels at a picture height of 288 lines; the sign is ignored
  int32_t lfWidth;
  int32_t lfEscapement;
  int32_t lfOrientation;
  int32_t lfWeight;  // 400 normal, 700 bold
  uint8_t lfItalic;
  uint8_t lfUnderline;
  uint8_t lfStrikeOut;
  uint8_t lfCharSet;
  uint8_t lfOutPrecision;
  uint8_t lfClipPrecision;
  uint8_t lfQuality;
  uint8_t lfPitchAndFamily;
  char lfFaceName[32];  // zero-terminated
};
static_assert(sizeof(LOGFONTA) == 60, "the record's size is fixed");

struct NORMALIZEDRECT {
  float left, top, right, bottom;
};

struct IDirectVobSub : IUnknown {
  virtual HRESULT get_FileName(char16_t **fileName) = 0;
  // Loads a subtitle file (SubRip); a file that cannot be read or holds no
  // subtitle fails and keeps the one loaded before.
  virtual HRESULT put_FileName(const char16_t *fileName) = 0;
  // One language per loaded file, named after it; 0 without a file.
  virtual HRESULT get_LanguageCount(int *count) = 0;
  virtual HRESULT get_LanguageName(int index, char16_t **name) = 0;
  virtual HRESULT get_SelectedLanguage(int *index) = 0;
  virtual HRESULT put_SelectedLanguage(int index) = 0;
  virtual HRESULT get_HideSubtitles(bool *hide) = 0;
  virtual HRESULT put_HideSubtitles(bool hide) = 0;
  virtual HRESULT get_PreBuffering(bool *preBuffer) = 0;
  virtual HRESULT put_PreBuffering(bool preBuffer) = 0;
  // With override on, the text's bottom centre sits at x % of the width and
  // y % of the height; else at the bottom centre.
  virtual HRESULT get_Placement(bool *overridePlacement, int *xPercent, int *yPercent) = 0;
  virtual HRESULT put_Placement(bool overridePlacement, int xPercent, int yPercent) = 0;
  virtual HRESULT get_VobSubSettings(bool *buffer, bool *onlyForced, bool *polygonize) = 0;
  virtual HRESULT put_VobSubSettings(bool buffer, bool onlyForced, bool polygonize) = 0;
  virtual HRESULT get_TextSettings(LOGFONTA *font, COLORREF *color, bool *shadow, bool *outline,
                                   bool *advancedRenderer) = 0;
  virtual HRESULT put_TextSettings(const LOGFONTA *font, COLORREF color, bool shadow, bool outline,
                                   bool advancedRenderer) = 0;
  virtual HRESULT get_Flip(bool *picture, bool *subtitles) = 0;
  virtual HRESULT put_Flip(bool picture, bool subtitles) = 0;
  virtual HRESULT get_OSD(bool *osd) = 0;
  virtual HRESULT put_OSD(bool osd) = 0;
  virtual HRESULT get_SaveFullPath(bool *saveFullPath) = 0;
  virtual HRESULT put_SaveFullPath(bool saveFullPath) = 0;
  // A subtitle shows at media time t when it covers (t - delayMs) * mul / div.
  virtual HRESULT get_SubtitleTiming(int *delayMs, int *speedMul, int *speedDiv) = 0;
  virtual HRESULT put_SubtitleTiming(int delayMs, int speedMul, int speedDiv) = 0;
  virtual HRESULT get_MediaFPS(bool *enabled, double *fps) = 0;
  virtual HRESULT put_MediaFPS(bool enabled, double fps) = 0;
  virtual HRESULT get_ColorFormat(int *format) = 0;
  virtual HRESULT put_ColorFormat(int format) = 0;
  virtual HRESULT get_ZoomRect(NORMALIZEDRECT *rect) = 0;
  virtual HRESULT put_ZoomRect(const NORMALIZEDRECT *rect) = 0;
  virtual HRESULT get_SubtitleReloader(bool *disabled) = 0;
  virtual HRESULT put_SubtitleReloader(bool disabled) = 0;
  virtual HRESULT get_ExtendPicture(int *horizontal, int *vertical, int *resX2, int *resX2MinW,
                                    int *resX2MinH) = 0;
  virtual HRESULT put_ExtendPicture(int horizontal, int vertical, int resX2, int resX2MinW,
                                    int resX2MinH) = 0;
  virtual HRESULT get_LoadSettings(int *level, bool *external, bool *web, bool *embedded) = 0;
  virtual HRESULT put_LoadSettings(int level, bool external, bool web, bool embedded) = 0;
};
