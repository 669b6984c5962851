/*
 * Adds the player's own choices to the transform table that the base constructor has already
 * filled: a video renderer picked by the settings, a raised merit for the subtitle filter and a
 * preferred audio device. Only candidates are entered here; the filters themselves are created
 * when a graph is built.
 */
#include "playback/graph/CFGManagerPlayer.h"

#include "playback/graph/CFGFilterRegistry.h"
#include "playback/graph/CFGFilterVideoRenderer.h"

namespace {
GUID playerGuid(const char *text) {
  GUID g;
  GuidFromString(QLatin1String(text), &g);
  return g;
}

constexpr uint8_t kNoVideoRenderer = 10;
}  // namespace

// System renderers are offered at the lowest usable merit, which never passes
// the preferred merit, so both merits come to the preferred one + 0x100.
CFGManagerPlayer::CFGManagerPlayer(const QString &programFolder, const TGnF_appsettings &settings)
    : CFGManagerCustom(programFolder, settings),
      m_videoMerit(kPreferredMerit + 0x100),
      m_audioMerit(kPreferredMerit + 0x100) {
  addVideoRenderer();
  if (m_settings.VideoRendererKind != kNoVideoRenderer) {
    const GUID subtitles = playerGuid("{9852A670-F845-491B-9BE6-EBD841B8A613}");
    for (auto &f : m_transform) {
      // A row of this class gets the preferred merit + 0x101, one above the renderer's + 0x100, so
      // the subtitle filter outranks the renderer it has to sit in front of. With kind 10 the
      // table's merit stays.
      if (f->Clsid() == subtitles) f->ChangeMerit(m_videoMerit + 1);
    }
  }
  addPreferredAudioRenderer();
}

// The audio device the settings name, ranked with the audio merit; the null
// renderers are never preferred this way.
void CFGManagerPlayer::addPreferredAudioRenderer() {
  const QString &name = m_settings.AudioRendererName;
  if (name.isEmpty() || name == QLatin1String("Null Audio Renderer (Any)") ||
      name == QLatin1String("Null Audio Renderer (Uncompressed)"))
    return;
  auto renderer = CFGFilterRegistry::CreateByName(name, m_audioMerit);
  // GUID_NULL leaves the audio subtype open.
  renderer->AppendType(MEDIATYPE_Audio, GUID_NULL);
  m_transform.push_back(std::move(renderer));
}

// Kinds 1 to 4 add one renderer each at m_videoMerit. Any other value, kind 10 included, adds
// nothing here and leaves the end of the video chain to candidates from elsewhere, such as the
// filter mapper.
void CFGManagerPlayer::addVideoRenderer() {
  const GUID mixer = playerGuid("{CD8743A1-3736-11D0-9E69-00C04FD7C15B}");
  switch (m_settings.VideoRendererKind) {
    case 1:
      m_transform.push_back(CFGFilterRegistry::CreateByClsid(
          playerGuid("{70E102B0-5556-11CE-97C0-00AA0055595A}"), m_videoMerit));
      break;
    case 2:
      m_transform.push_back(std::make_unique<CFGFilterVideoRenderer>(
          m_videoMerit, QStringLiteral("Overlay Mixer"), mixer));
      break;
    case 3:
      m_transform.push_back(std::make_unique<CFGFilterVideoRenderer>(
          m_videoMerit, QStringLiteral("Video Mixing Render 7 (Windowed)"), mixer));
      break;
    case 4:
      m_transform.push_back(std::make_unique<CFGFilterVideoRenderer>(
          m_videoMerit, QStringLiteral("Video Mixing Render 9 (Windowed)"),
          playerGuid("{51B4ABF3-748F-4E3B-A276-C828330E926A}")));
      break;
    default:
      break;
  }
}
