#include "audio_analysis/waveview/TLayerWave.h"
#include "audio_analysis/waveview/TFmWaveFormPic.h"
#include "audio_analysis/waveview/TWFPManager.h"

#include "ToneWaveform.h"
#include "WaveViewRig.h"
#include "playback/player/PlayerFakes.h"

#include <QApplication>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Keeps the warnings Qt logs while it lives.
class QtWarnings {
 public:
  QtWarnings() {
    s_kept = &m_kept;
    m_previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &text) {
          if (type != QtDebugMsg && type != QtInfoMsg) *s_kept << text;
        });
  }
  ~QtWarnings() {
    qInstallMessageHandler(m_previous);
    s_kept = nullptr;
  }
  const QStringList &Kept() const { return m_kept; }

 private:
  static inline QStringList *s_kept = nullptr;
  QStringList m_kept;
  QtMessageHandler m_previous = nullptr;
};

// A view laid out before it is shown draws its page: the layer has a width
// already, while its bitmap, which follows the layer from its first resize on,
// has neither width nor height. A layer narrower than its margins has no
// column to paint either. Nothing is painted outside the bitmap.
TEST(WaveLayerTest, APageWithNoRoomPaintsNothingOutsideTheBitmap) {
  const struct {
    const char *name;
    QSize size;  // the layer's, set while hidden; empty: as made
  } rows[] = {
      {"as made", {}},
      {"laid out", {532, 80}},
      {"laid out with no width", {0, 80}},
      {"narrower than its margins", {15, 80}},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.name);
    QTemporaryDir dir;
    PlayerRig playerRig;
    playerRig.engine->durationMs = 60000;
    playerRig.OpenReady();
    FakeWaveHost host;
    TFmWaveFormPic form(*playerRig.player, host);
    TWFPManager &manager = form.Manager();
    TLayerWave &wave = manager.Wave();
    if (row.size.isValid()) wave.setGeometry(QRect(QPoint(0, 0), row.size));
    QtWarnings warnings;
    ASSERT_TRUE(manager.Load(WriteToneWaveform(dir.filePath("tone.wForm"))));
    manager.Draw(4000, true);
    EXPECT_EQ(wave.LastDrawnStart, wave.PageStart) << "the page was drawn";
    EXPECT_TRUE(warnings.Kept().isEmpty()) << warnings.Kept().join('\n').toStdString();
  }
}

}  // namespace
