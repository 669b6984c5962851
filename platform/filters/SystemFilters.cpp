/*
 * Makes the program's own filters known to the graph builder in three ways: as classes with a
 * merit and input types, as entries in the audio device categories, and as file extensions and
 * byte patterns that lead to the file source. The small make functions and the lambdas create a
 * filter when they are called; registration itself creates none.
 */
#include "platform/filters/SystemFilters.h"

#include "platform/dshow/ClassTable.h"
#include "platform/dshow/SystemDeviceEnum.h"
#include "platform/dshow/SystemRegistry.h"
#include "platform/dshow/Uuids.h"
#include "platform/filters/DspFilter.h"
#include "platform/filters/FfmpegAudioDecoder.h"
#include "platform/filters/FfmpegSource.h"
#include "platform/filters/FfmpegVideoDecoder.h"
#include "platform/filters/FilterClasses.h"
#include "platform/filters/SdlAudioRenderer.h"
#include "platform/filters/SdlCaptureSource.h"
#include "platform/filters/SdlDevices.h"
#include "platform/filters/VideoRenderer.h"

namespace {
// The cast to IBaseFilter settles which IUnknown is handed out; a filter with several COM
// interfaces has more than one, and a direct conversion would be ambiguous. The other make
// functions do the same.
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

// The default output first, then every SDL output device by name.
std::vector<DeviceEntry> audioRenderers() {
  std::vector<std::string> names = SdlAudioDeviceNames(false);
  // An empty name is what OpenSdlAudioDevice takes as the default device. It is added even when
  // SDL lists nothing, so this category is not empty on a machine without devices.
  names.insert(names.begin(), std::string());
  std::vector<DeviceEntry> devices;
  for (const std::string &name : names) {
    // SDL names are UTF-8, while device entries carry UTF-16.
    const std::u16string friendly = name.empty() ? std::u16string(u"Default Audio Device")
                                                 : QString::fromStdString(name).toStdU16String();
    // All entries share one class id, so the friendly name and the captured device name tell them
    // apart. The name is captured by copy because `names` is gone by the time the entry is used.
    devices.push_back({friendly, CLSID_SdlAudioRenderer, [name]() -> IUnknown * {
                         return static_cast<IBaseFilter *>(new CSdlAudioRenderer(name));
                       }});
  }
  return devices;
}

// Every SDL capture device by name; none when the machine cannot record.
std::vector<DeviceEntry> audioInputs() {
  std::vector<DeviceEntry> devices;
  // No default entry is added here, unlike for outputs, so the list is empty when SDL finds no
  // capture device. The name is kept rather than SDL's index, which can shift as devices come and
  // go.
  for (const std::string &name : SdlAudioDeviceNames(true)) {
    devices.push_back({QString::fromStdString(name).toStdU16String(), CLSID_SdlCaptureSource,
                       [name]() -> IUnknown * {
                         return static_cast<IBaseFilter *>(new CSdlCaptureSource(name));
                       }});
  }
  return devices;
}

// Formats our file source plays that no source row of the filter tables reads,
// so the graph builder finds it through the registry.
void registerMediaTypes() {
  for (const char *ext : {".wav", ".wma", ".wmv", ".asf", ".aac", ".aif", ".aiff", ".au", ".snd",
                          ".opus", ".mka", ".webm", ".3gp", ".amr"}) {
    // GUID_NULL leaves the subtype open: the extension alone picks the source, not the exact
    // format.
    SystemRegistry::RegisterExtension(QLatin1String(ext), CLSID_SnvFileSource, MEDIATYPE_Stream,
                                      GUID_NULL);
  }
  // Patterns are in DirectShow's form, groups of offset, length, mask and value in hex. Two groups
  // must both match: this one compares bytes 0-3 and 8-11 and passes over bytes 4-7, which may
  // differ from file to file.
  SystemRegistry::RegisterCheckBytes(MEDIATYPE_Stream, MEDIASUBTYPE_WAVE, CLSID_SnvFileSource,
                                     {QStringLiteral("0,4,,52494646,8,4,,57415645")});
  SystemRegistry::RegisterCheckBytes(MEDIATYPE_Stream, MEDIASUBTYPE_AU, CLSID_SnvFileSource,
                                     {QStringLiteral("0,4,,2E736E64")});
  SystemRegistry::RegisterCheckBytes(MEDIATYPE_Stream, MEDIASUBTYPE_AIFF, CLSID_SnvFileSource,
                                     {QStringLiteral("0,4,,464F524D,8,4,,41494646")});
}
}  // namespace

void RegisterSystemFilters() {
  // The file source lists no input types, since it starts a graph and nothing connects upstream of
  // it.
  RegisterSystemClass(
      {CLSID_SnvFileSource, u"File Source", SystemClass::FileSource, MERIT_NORMAL, {}, makeSource});
  // The null subtype offers the decoder for every kind of audio. Intelligent connect tries higher
  // merits first, so the renderer below comes before it.
  RegisterSystemClass({CLSID_SnvAudioDecoder,
                       u"Audio Decoder",
                       SystemClass::Transform,
                       MERIT_NORMAL,
                       {{MEDIATYPE_Audio, GUID_NULL}},
                       makeAudioDecoder});
  // Preferred merit, but PCM only: PCM goes straight to the renderer, while compressed audio does
  // not match it and falls to the decoder.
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
  // The same arrangement for video: only RGB32 matches the renderer, so other video needs the
  // decoder in between.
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
  // The categories get functions rather than finished lists, and each call asks SDL again, so a
  // device plugged in later can appear.
  CSystemDeviceEnum::RegisterCategory(CLSID_AudioRendererCategory, audioRenderers);
  CSystemDeviceEnum::RegisterCategory(CLSID_AudioInputDeviceCategory, audioInputs);
  // These rows name only the file source's class id; the class registered first above is what
  // turns that id into a filter.
  registerMediaTypes();
}
