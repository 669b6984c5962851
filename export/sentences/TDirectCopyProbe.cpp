/*
 * Takes a short sample of a source's MPEG audio and judges from it whether frames can be copied.
 * An MP3 is read straight from disk, while another source runs through the converter in direct
 * mode into a memory buffer. The probe then counts the frames and makes one silent frame from the
 * same sample.
 */
#include "export/sentences/TDirectCopyProbe.h"

#include "export/convert/TDxMp3_1file_Extract.h"
#include "export/convert/TMP3DirectSave.h"
#include "export/mpeg/StreamWindows.h"
#include "export/mpeg/TAtl_Mp3SilFrameCreater.h"
#include "export/mpeg/TID3v2.h"
#include "export/mpeg/TMpegAudio_Frame.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>

namespace {

constexpr int kFewestFrames = 5;
constexpr qint32 kHeadMs = 2000;

bool isMp3Name(const QString &path) {
  return path.endsWith(QStringLiteral(".mp3"), Qt::CaseInsensitive);
}

// The size of an ID3v2 tag at the file's start (cover pictures make it large),
// 0 without one.
qint64 id3v2Size(QFile &file) {
  // Reading the tag moves the file position, so it goes back to 0 for the caller.
  StreamWindows windows(file);
  TID3v2 tag;
  const qint64 size = tag.ReadFromStream(windows) ? tag.Size() : 0;
  file.seek(0);
  return size;
}

}  // namespace

QByteArray TDirectCopyProbe::ExtractHeadDirect(const QString &path) {
  if (isMp3Name(path)) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    // The read starts at 0 and so includes the tag: with a tag of 40000 bytes up to 65600 bytes
    // come back.
    return file.read(id3v2Size(file) + kMp3HeadBytes);
  }
  QBuffer head;
  head.open(QIODevice::ReadWrite);
  TMP3DirectSave saver;
  saver.SetStreams(&head, nullptr);
  TDxMp3_1file_Extract converter;
  converter.UseGrabber = true;
  converter.SetOutEngineMode(true);
  converter.SetDirectSave(&saver);
  converter.Setup({nullptr, &head, 0, 0, true, true});
  if (!converter.OpenSource(path)) return {};
  converter.SetOutputName(path + QStringLiteral(".tmp"));
  converter.ClearSyncSource();
  if (converter.Prepare()) {
    converter.SetRangeMs(0, kHeadMs);
    converter.RunSection();
  }
  converter.Finish();
  return head.data();
}

bool TDirectCopyProbe::ProbeDirectCopy(const QString &path, QByteArray *silenceUnit) {
  silenceUnit->clear();
  if (!QFileInfo(path).isFile()) return false;
  QByteArray bytes = ExtractHeadDirect(path);
  QBuffer head(&bytes);
  head.open(QIODevice::ReadOnly);
  // Five frames are refused, six are enough.
  if (CountMpegFrames(head) <= kFewestFrames) return false;
  // Counting has moved the position; the silent frame is made from the sample's start.
  head.seek(0);
  QBuffer unit(silenceUnit);
  unit.open(QIODevice::WriteOnly);
  AppendSilentMp3Frame(head, unit);
  return !silenceUnit->isEmpty();
}
