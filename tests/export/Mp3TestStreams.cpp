/*
 * Makes input for the MP3 tests: frames repeated from a bare header, and fixtures saved to disk
 * and then probed there.
 */
#include "Mp3TestStreams.h"

QByteArray RepeatedFrame(const MpegHeaderBytes &header, int length, int count) {
  QByteArray frame(length, '\0');
  for (int i = 0; i < 4; ++i) frame[i] = char(header[i]);
  return frame.repeated(count);
}

ProbedMp3 MakeProbedMp3(const Mp3Fixtures::Recipe &recipe, const QString &path, QString *error) {
  ProbedMp3 probed;
  probed.mp3 = Mp3Fixtures::make(recipe, error);
  if (probed.mp3.bytes.isEmpty() || !Mp3Fixtures::save(path, probed.mp3.bytes)) return {};
  // The probe works on the path, so the file has to be saved first.
  probed.probe = Mp3Fixtures::probe(path);
  if (!probed.probe.ok) {
    if (error) *error = QStringLiteral("ffprobe could not read ") + path;
    return {};
  }
  probed.path = path;
  return probed;
}
