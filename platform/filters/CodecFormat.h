#pragma once

#include "platform/dshow/MediaType.h"

extern "C" {
#include <libavcodec/avcodec.h>
}

// The format block our splitters put on their output pins: the demuxer's codec
// parameters, so our decoders get everything libavcodec needs. Layout: a fixed
// header (version, fields) followed by the extradata bytes.
namespace CodecFormat {

// The media type for a demuxed stream: major type by codec type, subtype from
// the codec's FourCC or wave tag when it has one.
CMediaType mediaTypeFor(const AVCodecParameters *par);

// Fills par from a media type; false when the type is not ours or the block is
// damaged (short, wrong version, extradata length past the end).
bool readParameters(const AM_MEDIA_TYPE &mt, AVCodecParameters *par);

// Codec parameters owned for a scope.
struct ScopedParameters {
  AVCodecParameters *par = avcodec_parameters_alloc();
  ScopedParameters() = default;
  ScopedParameters(const ScopedParameters &) = delete;
  ScopedParameters &operator=(const ScopedParameters &) = delete;
  ~ScopedParameters() { avcodec_parameters_free(&par); }
};

// An opened decoder for `par`, with packet times in 100 ns units; null when
// libavcodec refuses it. The caller frees it with avcodec_free_context.
AVCodecContext *openDecoder(const AVCodecParameters *par, int threadCount);

}  // namespace CodecFormat
