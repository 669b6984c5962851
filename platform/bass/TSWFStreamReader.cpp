/*
 * Turns a Flash movie into a header, a flat tag list and, on request, its sound stream. Loading
 * from a path or from bytes meets in loadFrom, which puts the whole uncompressed movie into
 * movie_, parses the header and then walks the tags that follow it. Tags hold offsets into movie_,
 * not data, so the sound methods work only on what the last load left there. ReadHeader is
 * separate: it touches no member and shares just the inflating and header parsing.
 */
#include "platform/bass/TSWFStreamReader.h"

#include "platform/win/RegularFile.h"

#include <QBuffer>
#include <QFile>

#include <zlib.h>

namespace {

constexpr int kHeaderBytes = 8;
// Frame RECT (at most 17 bytes), frame rate and frame count.
constexpr int kHeaderTailBytes = 25;
constexpr qint64 kMaxMovieBytes = 512ll * 1024 * 1024;
constexpr qint64 kInflateStep = 1024 * 1024;
constexpr int kShortLengthMask = 0x3f;
constexpr int kMp3BlockPrefix = 4;  // sample count and seek samples
constexpr int kEnd = 0;
constexpr int kShowFrame = 1;
constexpr int kMp3 = 2;

// The quint8 casts matter where char is signed: a byte of 0x80 or more would otherwise be
// sign-extended and set the upper bits.
quint16 readU16(const char *p) { return quint16(quint8(p[0]) | (quint8(p[1]) << 8)); }

quint32 readU32(const char *p) { return quint32(readU16(p)) | (quint32(readU16(p + 2)) << 16); }

bool fail(QString *error, const QString &text) {
  if (error) *error = text;
  return false;
}

// Reads head[3], so callers check for the full eight bytes first.
bool isCompressed(const QByteArray &head) { return head.startsWith("CWS") && quint8(head[3]) >= 6; }

// Inflates from the device until out holds wanted bytes or the stream ends.
// The output grows as data arrives, so a lying length costs no memory.
bool inflateSome(QIODevice &device, qint64 wanted, QByteArray *out) {
  z_stream zs{};
  if (inflateInit(&zs) != Z_OK) return false;
  out->clear();
  char input[16384];
  int status = Z_OK;
  while (out->size() < wanted && status == Z_OK) {
    const qint64 got = device.read(input, sizeof input);
    if (got <= 0) break;
    zs.next_in = reinterpret_cast<Bytef *>(input);
    zs.avail_in = uInt(got);
    // One 16 KB input chunk can inflate to more than one output step, so the same chunk is offered
    // again until it is used up.
    while (zs.avail_in > 0 && out->size() < wanted && status == Z_OK) {
      const qint64 filled = out->size();
      const qint64 room = qMin<qint64>(wanted - filled, kInflateStep);
      out->resize(filled + room);
      zs.next_out = reinterpret_cast<Bytef *>(out->data() + filled);
      zs.avail_out = uInt(room);
      status = inflate(&zs, Z_NO_FLUSH);
      // Cuts the buffer back to what inflate really wrote; avail_out is the room it left unused.
      out->resize(filled + room - qint64(zs.avail_out));
    }
  }
  inflateEnd(&zs);
  // Input that runs out early still counts as success with a shorter result; the header parser and
  // the tag walk deal with the missing bytes.
  return status == Z_OK || status == Z_STREAM_END;
}

bool parseHeader(const QByteArray &head, const QByteArray &tail, SwfHeader *header, qint64 *rectEnd,
                 QString *error) {
  if (head.size() < kHeaderBytes || !(head.startsWith("FWS") || head.startsWith("CWS")))
    return fail(error, "not a Flash movie");
  if (tail.isEmpty()) return fail(error, "the Flash movie's header is cut off");
  const int bits = quint8(tail[0]) >> 3;
  // The RECT is a 5-bit field width followed by four fields of that width, rounded up to whole
  // bytes. With 15-bit fields that is (5 + 60 + 7) / 8 = 9 bytes; the largest width, 31, gives 17.
  const int rectBytes = (5 + 4 * bits + 7) / 8;
  if (tail.size() < rectBytes + 4) return fail(error, "the Flash movie's header is cut off");
  header->signature = head.left(3);
  header->version = quint8(head[3]);
  header->fileLength = readU32(head.constData() + 4);
  header->rateFraction = quint8(tail[rectBytes]);
  header->rateInteger = quint8(tail[rectBytes + 1]);
  header->frameCount = readU16(tail.constData() + rectBytes + 2);
  // Offset of the first tag in the uncompressed movie; a 9-byte RECT gives 8 + 9 + 4 = 21.
  if (rectEnd) *rectEnd = kHeaderBytes + rectBytes + 4;
  return true;
}

}  // namespace

bool TSWFStreamReader::ReadHeader(QIODevice &device, SwfHeader *header, QString *error) {
  const QByteArray head = device.read(kHeaderBytes);
  QByteArray tail;
  if (head.size() == kHeaderBytes && isCompressed(head)) {
    if (!inflateSome(device, kHeaderTailBytes, &tail))
      return fail(error, "the Flash movie's data is damaged");
  } else {
    // A head that is too short also comes this way, and parseHeader then rejects it.
    tail = device.read(kHeaderTailBytes);
  }
  return parseHeader(head, tail, header, nullptr, error);
}

bool TSWFStreamReader::Load(const QString &path, QString *error) {
  QFile file;
  if (!OpenRegularFile(file, path)) return fail(error, "can not open " + path);
  return loadFrom(file, error);
}

bool TSWFStreamReader::LoadFromBytes(const QByteArray &bytes, QString *error) {
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  return loadFrom(buffer, error);
}

bool TSWFStreamReader::loadFrom(QIODevice &device, QString *error) {
  // Everything is reset before reading, so a load that fails leaves no tags of the previous movie.
  header_ = SwfHeader();
  movie_.clear();
  tags_.clear();
  truncated_ = false;
  const QByteArray head = device.read(kHeaderBytes);
  if (head.size() == kHeaderBytes && isCompressed(head)) {
    // The declared length bounds what we inflate: a small file can not expand
    // into more than its header admits.
    const qint64 declared = qint64(readU32(head.constData() + 4));
    if (declared > kMaxMovieBytes) return fail(error, "the Flash movie is too large");
    QByteArray body;
    // A declared length below the header size asks for zero bytes; the body stays empty and
    // parseHeader reports a cut-off header.
    if (!inflateSome(device, qMax<qint64>(0, declared - kHeaderBytes), &body))
      return fail(error, "the Flash movie's data is damaged");
    movie_ = head + body;
  } else {
    if (device.size() > kMaxMovieBytes) return fail(error, "the Flash movie is too large");
    movie_ = head + device.readAll();
  }
  qint64 tagsStart = 0;
  if (!parseHeader(movie_.left(kHeaderBytes), movie_.mid(kHeaderBytes, kHeaderTailBytes), &header_,
                   &tagsStart, error))
    return false;
  walkTags(tagsStart);
  return true;
}

void TSWFStreamReader::walkTags(qint64 at) {
  const qint64 size = movie_.size();
  int frame = 0;
  while (at + 2 <= size) {
    const quint16 codeAndLength = readU16(movie_.constData() + at);
    SwfTag tag;
    // The upper ten bits are the code, the lower six the length: 0x04C5 is code 19 with 5 bytes of
    // data.
    tag.code = codeAndLength >> 6;
    tag.length = codeAndLength & kShortLengthMask;
    at += 2;
    // A length field of 63 is an escape: the real length follows as 32 bits.
    if (tag.length == kShortLengthMask) {
      if (at + 4 > size) break;
      tag.length = readU32(movie_.constData() + at);
      at += 4;
    }
    // A tag whose data runs past the movie is dropped whole, so each listed tag has its data fully
    // inside movie_.
    if (tag.length > size - at) break;
    tag.offset = at;
    tag.frame = frame;
    if (tag.code == kEnd) return;
    tags_.append(tag);
    // Counted after the append, so a show-frame tag still belongs to the frame it closes.
    if (tag.code == kShowFrame) ++frame;
    at += tag.length;
  }
  // Only the end tag returns from the loop; running out of bytes in any way arrives here.
  truncated_ = true;
}

QByteArray TSWFStreamReader::TagData(const SwfTag &tag) const {
  // The offset is valid only for the movie the tag was listed from, not after another load.
  return movie_.mid(tag.offset, tag.length);
}

bool TSWFStreamReader::SoundStreamHead(SwfSoundStreamHead *head) const {
  for (const SwfTag &tag : tags_) {
    if ((tag.code != kSoundStreamHead && tag.code != kSoundStreamHead2) || tag.length < 4) continue;
    const char *data = movie_.constData() + tag.offset;
    // The second byte packs the stream's format: 0x2B gives compression 2, rate index 2, 16 bits
    // and stereo.
    const quint8 stream = quint8(data[1]);
    head->compression = stream >> 4;
    head->rateIndex = (stream >> 2) & 3;
    head->sixteenBit = (stream & 2) != 0;
    head->stereo = (stream & 1) != 0;
    head->sampleCount = readU16(data + 2);
    return true;
  }
  return false;
}

QByteArray TSWFStreamReader::SoundStreamMp3() const {
  SwfSoundStreamHead head;
  if (!SoundStreamHead(&head) || head.compression != kMp3) return {};
  QByteArray mp3;
  // Each block's prefix is skipped so that the MP3 data joins up without gaps; a block holding
  // nothing but the prefix adds nothing.
  for (const SwfTag &tag : tags_)
    if (tag.code == kSoundStreamBlock && tag.length > kMp3BlockPrefix)
      mp3.append(movie_.constData() + tag.offset + kMp3BlockPrefix, tag.length - kMp3BlockPrefix);
  return mp3;
}
