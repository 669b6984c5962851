/*
 * Draws SubRip subtitles onto 32-bit pictures as they pass through the filter. Each picture enters
 * through transform, which takes a snapshot of the settings and the text of the matching cue under
 * m_lock, then flips, draws and delivers without the lock. Cues come from put_FileName, which
 * parses a whole file before swapping it in. The remaining interface methods read or replace
 * groups of settings under the same lock, so a change made while a picture is being drawn shows
 * from the next one.
 */
#include "platform/filters/DirectVobSubFilter.h"

#include "platform/dshow/BaseFilter.h"
#include "platform/dshow/MediaSample.h"
#include "platform/filters/VideoFrameType.h"

#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cstring>

namespace {
// Bounds what put_FileName reads into memory at once; a file of exactly this size still passes.
constexpr qint64 kMaxSubtitleBytes = 16 * 1024 * 1024;
constexpr int kReferenceHeight = 288;  // the font height's picture height

// Fields not set here stay zero, so italic, underline and strikeout start off; the weight of 700
// lies above drawText's limit of 600 and gives bold.
LOGFONTA defaultFont() {
  LOGFONTA f{};
  f.lfHeight = 18;
  f.lfWeight = 700;
  f.lfCharSet = 1;  // default character set
  std::strcpy(f.lfFaceName, "Arial");
  return f;
}

// A COLORREF keeps red in its lowest byte and blue in the third: 0x0000FFFF gives red 255, green
// 255, blue 0, which is yellow.
QColor colorOf(COLORREF c) {
  return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

// Swaps rows in place from the outside in through one spare row. With 5 rows it swaps 0 with 4 and
// 1 with 3, and row 2 stays where it is. Rows must be packed, four bytes a pixel, without padding.
void flipRows(uint8_t *bgra, int width, int height) {
  const size_t stride = size_t(width) * 4;
  std::vector<uint8_t> row(stride);
  for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
    std::memcpy(row.data(), bgra + stride * size_t(top), stride);
    std::memcpy(bgra + stride * size_t(top), bgra + stride * size_t(bottom), stride);
    std::memcpy(bgra + stride * size_t(bottom), row.data(), stride);
  }
}

// The cast also gives null when there is no application object at all or only a QCoreApplication,
// so both cases end in pictures without text.
bool canDrawText() {
  return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr;
}
}  // namespace

CDirectVobSubFilter::CDirectVobSubFilter(const CLSID &clsid, std::u16string name)
    : CTransformFilter(clsid, std::move(name), u"Video", u"Output") {
  // Settings leaves the font zeroed; with a height of 0 drawText would fall back to its minimum of
  // 8 pixels.
  m_settings.font = defaultFont();
}

CDirectVobSubFilter::~CDirectVobSubFilter() = default;

void *CDirectVobSubFilter::getInterface(REFIID iid) {
  // The cast matters: with two base classes the IDirectVobSub part has its own address within the
  // object, and a void pointer carries no type to correct it later.
  if (iid == IID_IDirectVobSub) return static_cast<IDirectVobSub *>(this);
  return CTransformFilter::getInterface(iid);
}

HRESULT CDirectVobSubFilter::checkInputType(const CMediaType &mt) {
  return VideoFrameType::accepts(mt) ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

// Offers exactly one type, the input pin's own, because drawing changes neither the size nor the
// pixel format. Any other index ends the enumeration with S_FALSE.
HRESULT CDirectVobSubFilter::getOutputType(int index, CMediaType *mt) {
  if (index != 0) return S_FALSE;
  *mt = m_in->mediaType();
  return S_OK;
}

// Builds an output sample for the picture, draws on that one and delivers it itself. The result of
// the delivery is returned, so a downstream refusal reaches the caller.
HRESULT CDirectVobSubFilter::transform(IMediaSample *sample) {
  const CMediaType mt = m_in->mediaType();
  const VIDEOINFOHEADER *vih = mt.videoInfo();
  uint8_t *data = nullptr;
  if (!vih || FAILED(sample->GetPointer(&data))) return E_UNEXPECTED;
  const int width = vih->bmiHeader.biWidth;
  // A negative biHeight marks a top-down picture: -576 gives 576 rows here.
  const int height = -vih->bmiHeader.biHeight;
  const LONG bytes = sample->GetActualDataLength();
  // Four bytes a pixel in packed rows: 720 x 576 needs 1,658,880 bytes. A shorter sample is
  // dropped, yet S_OK lets the stream go on.
  if (bytes < LONG(size_t(width) * size_t(height) * 4))
    return S_OK;  // a short sample is no picture

  REFERENCE_TIME start = 0, stop = 0;
  const bool timed = SUCCEEDED(sample->GetTime(&start, &stop));
  ComPtr<IMediaSample> out = CMediaSample::make(data, size_t(bytes), start, timed ? stop : start);
  uint8_t *picture = nullptr;
  out->GetPointer(&picture);
  out->SetSyncPoint(sample->IsSyncPoint() == S_OK);
  out->SetDiscontinuity(sample->IsDiscontinuity() == S_OK);

  // Copies are taken so that the lock is free again before drawing and delivery, which may take
  // long; setters then never wait for downstream.
  Settings s;
  QString text;
  {
    std::lock_guard lock(m_lock);
    s = m_settings;
    // put_SubtitleTiming stores any numbers, so the divisor is guarded against zero and negative
    // values here, and the multiplier is raised to at least 1.
    const qint64 div = s.speedDiv > 0 ? s.speedDiv : 1;
    // Sample times are in 100 ns units, so 10000 make a millisecond. With start 50000000, a delay
    // of 1000 and a speed of 1001/1000: 5000 - 1000 = 4000, times 1001 / 1000 = 4004 ms in the
    // subtitle file. Multiplying in 64 bits before dividing keeps the fraction of the ratio.
    const qint64 subtitleMs = (start / 10000 - s.delayMs) * qint64(std::max(1, s.speedMul)) / div;
    if (timed && !s.hide) {
      // The cue points into m_cues, which put_FileName may replace once the lock is released, so
      // its text is taken while the lock is held.
      if (const SubtitleCue *cue = CueAt(m_cues, subtitleMs)) text = cue->text;
    }
  }
  // The picture is flipped before the text goes on, so the subtitles keep their own direction,
  // which flipSubtitles alone decides.
  if (s.flipPicture) flipRows(picture, width, height);
  if (!text.isEmpty() && canDrawText()) drawText(picture, width, height, s, text);
  return m_out->deliver(out.get());
}

// Lays all lines out as one path around x = 0 with its top at y = 0, then moves the painter so
// that the block lands on its anchor. Using one path lets shadow, outline and fill share the same
// shape.
void CDirectVobSubFilter::drawText(uint8_t *bgra, int width, int height, const Settings &s,
                                   const QString &text) {
  // The image wraps the caller's buffer instead of owning one, so the painter writes straight into
  // the sample.
  QImage image(bgra, width, height, width * 4, QImage::Format_RGB32);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  // The face name is a fixed field of 32 bytes, and strnlen stops at its end even without a
  // terminator.
  QFont font(QString::fromLatin1(s.font.lfFaceName, int(strnlen(s.font.lfFaceName, 32))));
  // The font height scales with the picture: 18 at 576 rows gives 18 * 576 / 288 = 36 pixels. A
  // LOGFONT height may be negative, hence abs; 8 pixels is the floor for small pictures.
  const int pixels = std::max(8, std::abs(s.font.lfHeight) * height / kReferenceHeight);
  font.setPixelSize(pixels);
  font.setWeight(s.font.lfWeight >= 600 ? QFont::Bold : QFont::Normal);
  font.setItalic(s.font.lfItalic != 0);
  font.setUnderline(s.font.lfUnderline != 0);
  font.setStrikeOut(s.font.lfStrikeOut != 0);

  const QFontMetrics metrics(font);
  const QStringList lines = text.split(QLatin1Char('\n'));
  QPainterPath path;
  int y = 0;
  for (const QString &line : lines) {
    // addText wants the baseline, so the ascent is added before a line and the descent and leading
    // after it. When the loop ends, y is the height of the whole block.
    y += metrics.ascent();
    // Starting half the line's width left of zero centres each line on its own.
    path.addText(-metrics.horizontalAdvance(line) / 2.0, y, font, line);
    y += metrics.descent() + metrics.leading();
  }
  // Anchor: the block's bottom centre.
  const double x = s.placementOverride ? width * s.placementX / 100.0 : width / 2.0;
  // Without an override the block ends at 95% of the height, which leaves a margin below it; at
  // 576 rows that is 547.2. An override of 50 and 90 on 720 x 576 anchors at 360, 518.4.
  const double bottom = s.placementOverride ? height * s.placementY / 100.0 : height * 0.95;
  painter.translate(x, bottom - y);
  // Mirrors the block about its own middle, so it turns upside down but keeps its place: y = 0
  // maps to y and back.
  if (s.flipSubtitles) {
    painter.translate(0, y / 2.0);
    painter.scale(1, -1);
    painter.translate(0, -y / 2.0);
  }
  // A twelfth of the font size, at least one pixel: 36 pixels give 3.
  const double outline = std::max(1.0, pixels / 12.0);
  if (s.shadow) {
    painter.fillPath(path.translated(outline, outline), QColor(0, 0, 0, 128));
  }
  // The pen is centred on the path, so twice the width leaves one outline width outside the
  // letters. The fill must come last, as it covers the inner half.
  if (s.outline) {
    painter.strokePath(path,
                       QPen(Qt::black, outline * 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  }
  painter.fillPath(path, colorOf(s.color));
}

// Runs fn on the settings under the lock and returns its result. The mutex is not recursive, so fn
// must not call another method that locks.
template <class Fn>
HRESULT CDirectVobSubFilter::withSettings(Fn fn) {
  std::lock_guard lock(m_lock);
  return fn(m_settings);
}

HRESULT CDirectVobSubFilter::get_FileName(char16_t **fileName) {
  if (!fileName) return E_POINTER;
  std::lock_guard lock(m_lock);
  *fileName = AllocString(m_fileName);
  return *fileName ? S_OK : E_OUTOFMEMORY;
}

// Reads and parses before taking the lock, so pictures keep flowing meanwhile, and a failure
// leaves the former cues and name in place.
HRESULT CDirectVobSubFilter::put_FileName(const char16_t *fileName) {
  if (!fileName) return E_POINTER;
  QFile file(QString::fromStdU16String(fileName));
  if (!QFileInfo(file).isFile() || file.size() > kMaxSubtitleBytes ||
      !file.open(QIODevice::ReadOnly))
    return E_FAIL;
  std::vector<SubtitleCue> cues;
  if (!ReadSrtCues(file.readAll(), &cues)) return E_FAIL;
  // Cues and name change under one lock, so nobody sees the name of one file with the cues of
  // another.
  std::lock_guard lock(m_lock);
  m_cues = std::move(cues);
  m_fileName = fileName;
  m_settings.selectedLanguage = 0;
  return S_OK;
}

HRESULT CDirectVobSubFilter::get_LanguageCount(int *count) {
  if (!count) return E_POINTER;
  std::lock_guard lock(m_lock);
  *count = m_fileName.empty() ? 0 : 1;
  return S_OK;
}

// A loaded file counts as one language, named after the file without its last suffix:
// "film.en.srt" gives "film.en". The output is cleared first, so it is null on a bad index.
HRESULT CDirectVobSubFilter::get_LanguageName(int index, char16_t **name) {
  if (!name) return E_POINTER;
  *name = nullptr;
  std::lock_guard lock(m_lock);
  if (m_fileName.empty() || index != 0) return E_INVALIDARG;
  *name = AllocString(
      QFileInfo(QString::fromStdU16String(m_fileName)).completeBaseName().toStdU16String());
  return *name ? S_OK : E_OUTOFMEMORY;
}

HRESULT CDirectVobSubFilter::get_SelectedLanguage(int *index) {
  if (!index) return E_POINTER;
  return withSettings([&](Settings &s) {
    *index = s.selectedLanguage;
    return S_OK;
  });
}

HRESULT CDirectVobSubFilter::put_SelectedLanguage(int index) {
  std::lock_guard lock(m_lock);
  const int count = m_fileName.empty() ? 0 : 1;
  // Index 0 is accepted even before a file is loaded; every other index is refused.
  if (index < 0 || index >= std::max(1, count)) return E_INVALIDARG;
  m_settings.selectedLanguage = index;
  return S_OK;
}

// Defines the getter and setter of one bool setting; the getter refuses a null pointer before it
// locks.
#define SNV_FLAG_PROPERTY(Name, field)                   \
  HRESULT CDirectVobSubFilter::get_##Name(bool *value) { \
    if (!value) return E_POINTER;                        \
    return withSettings([&](Settings &s) {               \
      *value = s.field;                                  \
      return S_OK;                                       \
    });                                                  \
  }                                                      \
  HRESULT CDirectVobSubFilter::put_##Name(bool value) {  \
    return withSettings([&](Settings &s) {               \
      s.field = value;                                   \
      return S_OK;                                       \
    });                                                  \
  }

SNV_FLAG_PROPERTY(HideSubtitles, hide)
SNV_FLAG_PROPERTY(PreBuffering, preBuffer)
SNV_FLAG_PROPERTY(OSD, osd)
SNV_FLAG_PROPERTY(SaveFullPath, saveFullPath)
SNV_FLAG_PROPERTY(SubtitleReloader, reloaderDisabled)
#undef SNV_FLAG_PROPERTY

HRESULT CDirectVobSubFilter::get_Placement(bool *overridePlacement, int *xPercent, int *yPercent) {
  if (!overridePlacement || !xPercent || !yPercent) return E_POINTER;
  return withSettings([&](Settings &s) {
    *overridePlacement = s.placementOverride;
    *xPercent = s.placementX;
    *yPercent = s.placementY;
    return S_OK;
  });
}

// The percentages place the bottom centre of the text block, and count only while
// overridePlacement is true.
HRESULT CDirectVobSubFilter::put_Placement(bool overridePlacement, int xPercent, int yPercent) {
  return withSettings([&](Settings &s) {
    s.placementOverride = overridePlacement;
    s.placementX = xPercent;
    s.placementY = yPercent;
    return S_OK;
  });
}

HRESULT CDirectVobSubFilter::get_VobSubSettings(bool *buffer, bool *onlyForced, bool *polygonize) {
  if (!buffer || !onlyForced || !polygonize) return E_POINTER;
  return withSettings([&](Settings &s) {
    *buffer = s.vobBuffer;
    *onlyForced = s.vobOnlyForced;
    *polygonize = s.vobPolygonize;
    return S_OK;
  });
}

HRESULT CDirectVobSubFilter::put_VobSubSettings(bool buffer, bool onlyForced, bool polygonize) {
  return withSettings([&](Settings &s) {
    s.vobBuffer = buffer;
    s.vobOnlyForced = onlyForced;
    s.vobPolygonize = polygonize;
    return S_OK;
  });
}

// Each output is optional here: a null pointer just skips that value.
HRESULT CDirectVobSubFilter::get_TextSettings(LOGFONTA *font, COLORREF *color, bool *shadow,
                                              bool *outline, bool *advancedRenderer) {
  return withSettings([&](Settings &s) {
    if (font) *font = s.font;
    if (color) *color = s.color;
    if (shadow) *shadow = s.shadow;
    if (outline) *outline = s.outline;
    if (advancedRenderer) *advancedRenderer = s.advanced;
    return S_OK;
  });
}

HRESULT CDirectVobSubFilter::put_TextSettings(const LOGFONTA *font, COLORREF color, bool shadow,
                                              bool outline, bool advancedRenderer) {
  return withSettings([&](Settings &s) {
    // A null font keeps the current one, so colour and effects can be changed alone.
    if (font) {
      s.font = *font;
      s.font.lfFaceName[sizeof s.font.lfFaceName - 1] = 0;  // never read past the record
    }
    s.color = color;
    s.shadow = shadow;
    s.outline = outline;
    s.advanced = advancedRenderer;
    return S_OK;
  });
}

HRESULT CDirectVobSubFilter::get_Flip(bool *picture, bool *subtitles) {
  if (!picture || !subtitles) return E_POINTER;
  return withSettings([&](Settings &s) {
    *picture = s.flipPicture;
    *subtitles = s.flipSubtitles;
    return S_OK;
  });
}

HRESULT CDirectVobSubFilter::put_Flip(bool picture, bool subtitles) {
  return withSettings([&](Settings &s) {
    s.flipPicture = picture;
    s.flipSubtitles = subtitles;
    return S_OK;
  });
}

HRESULT CDirectVobSubFilter::get_SubtitleTiming(int *delayMs, int *speedMul, int *speedDiv) {
  if (!delayMs || !speedMul || !speedDiv) return E_POINTER;
  return withSettings([&](Settings &s) {
    *delayMs = s.delayMs;
    *speedMul = s.speedMul;
    *speedDiv = s.speedDiv;
    return S_OK;
  });
}

// A positive delay shows subtitles later. A ratio above 1 runs them faster: with 2000/1000 and no
// delay, a cue at 10 s appears at 5 s.
HRESULT CDirectVobSubFilter::put_SubtitleTiming(int delayMs, int speedMul, int speedDiv) {
  return withSettings([&](Settings &s) {
    s.delayMs = delayMs;
    s.speedMul = speedMul;
    s.speedDiv = speedDiv;
    return S_OK;
  });
}

HRESULT CDirectVobSubFilter::get_MediaFPS(bool *enabled, double *fps) {
  if (!enabled || !fps) return E_POINTER;
  return withSettings([&](Settings &s) {
    *enabled = s.fpsEnabled;
    *fps = s.fps;
    return S_OK;
  });
}

HRESULT CDirectVobSubFilter::put_MediaFPS(bool enabled, double fps) {
  return withSettings([&](Settings &s) {
    s.fpsEnabled = enabled;
    s.fps = fps;
    return S_OK;
  });
}

HRESULT CDirectVobSubFilter::get_ColorFormat(int *format) {
  if (!format) return E_POINTER;
  return withSettings([&](Settings &s) {
    *format = s.colorFormat;
    return S_OK;
  });
}

HRESULT CDirectVobSubFilter::put_ColorFormat(int format) {
  return withSettings([&](Settings &s) {
    s.colorFormat = format;
    return S_OK;
  });
}

HRESULT CDirectVobSubFilter::get_ZoomRect(NORMALIZEDRECT *rect) {
  if (!rect) return E_POINTER;
  return withSettings([&](Settings &s) {
    *rect = s.zoom;
    return S_OK;
  });
}

// The rectangle comes by pointer, so this setter has a null check; its value is copied and the
// caller's may go away afterwards.
HRESULT CDirectVobSubFilter::put_ZoomRect(const NORMALIZEDRECT *rect) {
  if (!rect) return E_POINTER;
  return withSettings([&](Settings &s) {
    s.zoom = *rect;
    return S_OK;
  });
}

HRESULT CDirectVobSubFilter::get_ExtendPicture(int *horizontal, int *vertical, int *resX2,
                                               int *resX2MinW, int *resX2MinH) {
  // All pointers are checked before any is written, so a refused call leaves the caller's
  // variables untouched.
  if (!horizontal || !vertical || !resX2 || !resX2MinW || !resX2MinH) return E_POINTER;
  return withSettings([&](Settings &s) {
    *horizontal = s.extendH;
    *vertical = s.extendV;
    *resX2 = s.resX2;
    *resX2MinW = s.resX2MinW;
    *resX2MinH = s.resX2MinH;
    return S_OK;
  });
}

HRESULT CDirectVobSubFilter::put_ExtendPicture(int horizontal, int vertical, int resX2,
                                               int resX2MinW, int resX2MinH) {
  return withSettings([&](Settings &s) {
    s.extendH = horizontal;
    s.extendV = vertical;
    s.resX2 = resX2;
    s.resX2MinW = resX2MinW;
    s.resX2MinH = resX2MinH;
    return S_OK;
  });
}

HRESULT CDirectVobSubFilter::get_LoadSettings(int *level, bool *external, bool *web,
                                              bool *embedded) {
  if (!level || !external || !web || !embedded) return E_POINTER;
  return withSettings([&](Settings &s) {
    *level = s.loadLevel;
    *external = s.loadExternal;
    *web = s.loadWeb;
    *embedded = s.loadEmbedded;
    return S_OK;
  });
}

// The four values are replaced under one lock, so get_LoadSettings cannot return a mix of old and
// new ones.
HRESULT CDirectVobSubFilter::put_LoadSettings(int level, bool external, bool web, bool embedded) {
  return withSettings([&](Settings &s) {
    s.loadLevel = level;
    s.loadExternal = external;
    s.loadWeb = web;
    s.loadEmbedded = embedded;
    return S_OK;
  });
}
