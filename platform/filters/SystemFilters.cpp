#include "platform/filters/SystemFilters.h"

#include "platform/dshow/ClassTable.h"
#include "platform/dshow/Uuids.h"
#include "platform/filters/DspFilter.h"
#include "platform/filters/FfmpegAudioDecoder.h"
#include "platform/filters/FfmpegSource.h"
#include "platform/filters/FfmpegVideoDecoder.h"
#include "platform/filters/FilterClasses.h"
#include "platform/filters/SdlAudioRenderer.h"
#include "platform/filters/VideoRenderer.h"

namespace {
IUnknown *makeSource() {
  return static_cast<IBaseFilter *>(new CFfmpegSource(CLSID_SnvFileSource, u"File Source", {}));
}
IUnknown *makeAudioDecoder() {
  return static_cast<IBaseFilter *>(new CFfmpegAudioDecoder(CLSID_SnvAudioDecoder));
}
IUnknown *makeVideoDecoder() {
  return static_cast<IBaseFilter *>(new CFfmpegVideoDecoder(CLSID_SnvVideoDecoder));
}
IUnknown *makeVideoRenderer() { return static_cast<IBaseFilter *>(new CVideoRenderer); }
IUnknown *makeDspFilter() { return static_cast<IBaseFilter *>(new CDspFilter); }
IUnknown *makeAudioRenderer() { return static_cast<IBaseFilter *>(new CSdlAudioRenderer); }
}  // namespace

void RegisterSystemFilters() {
  RegisterSystemClass(
      {CLSID_SnvFileSource, u"File Source", SystemClass::FileSource, MERIT_NORMAL, {}, makeSource});
  RegisterSystemClass({CLSID_SnvAudioDecoder,
                       u"Audio Decoder",
                       SystemClass::Transform,
                       MERIT_NORMAL,
                       {{MEDIATYPE_Audio, GUID_NULL}},
                       makeAudioDecoder});
  RegisterSystemClass({CLSID_SdlAudioRenderer,
                       u"Audio Renderer",
                       SystemClass::Renderer,
                       MERIT_PREFERRED,
                       {{MEDIATYPE_Audio, MEDIASUBTYPE_PCM}},
                       makeAudioRenderer});
  RegisterSystemClass({CLSID_SnvVideoDecoder,
                       u"Video Decoder",
                       SystemClass::Transform,
                       MERIT_NORMAL,
                       {{MEDIATYPE_Video, GUID_NULL}},
                       makeVideoDecoder});
  RegisterSystemClass({CLSID_VideoRenderer,
                       u"Video Renderer",
                       SystemClass::Renderer,
                       MERIT_PREFERRED,
                       {{MEDIATYPE_Video, MEDIASUBTYPE_RGB32}},
                       makeVideoRenderer});
  // Inserted by the player where it wants it, never by intelligent connect.
  RegisterSystemClass({CLSID_SnvDspFilter,
                       u"DSP Filter",
                       SystemClass::Other,
                       MERIT_DO_NOT_USE,
                       {{MEDIATYPE_Audio, MEDIASUBTYPE_PCM}},
                       makeDspFilter});
}
