/*
 * Builds and recognises the single media type the video filters exchange: make writes the field
 * values that accepts later tests for.
 */
#include "platform/filters/VideoFrameType.h"

#include "platform/dshow/Uuids.h"

namespace VideoFrameType {

CMediaType make(int width, int height, REFERENCE_TIME frameDuration) {
  CMediaType out;
  out.majortype = MEDIATYPE_Video;
  out.subtype = MEDIASUBTYPE_RGB32;
  out.bFixedSizeSamples = true;
  VIDEOINFOHEADER vih{};
  vih.rcSource = {0, 0, width, height};
  vih.rcTarget = vih.rcSource;
  vih.AvgTimePerFrame = frameDuration;
  vih.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  vih.bmiHeader.biWidth = width;
  vih.bmiHeader.biHeight = -height;  // top-down rows
  vih.bmiHeader.biPlanes = 1;
  vih.bmiHeader.biBitCount = 32;
  // Four bytes a pixel leave no row padding, so 640 x 480 gives 1,228,800 bytes.
  vih.bmiHeader.biSizeImage = uint32_t(width) * uint32_t(height) * 4;
  out.lSampleSize = vih.bmiHeader.biSizeImage;
  out.setFormat(FORMAT_VideoInfo, &vih, sizeof vih);
  return out;
}

bool accepts(const CMediaType &mt) {
  const VIDEOINFOHEADER *vih = mt.videoInfo();
  if (!(mt.majortype == MEDIATYPE_Video) || !(mt.subtype == MEDIASUBTYPE_RGB32) || !vih)
    return false;
  const auto &bmi = vih->bmiHeader;
  // A height of 0 or above fails, so bottom-up pictures are refused and a reader of an accepted
  // type can negate biHeight to get the row count.
  return bmi.biBitCount == 32 && bmi.biWidth > 0 && bmi.biHeight < 0 && bmi.biWidth <= kMaxSide &&
         -bmi.biHeight <= kMaxSide;
}

}  // namespace VideoFrameType
