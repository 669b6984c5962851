#pragma once

#include <QByteArray>

// The frame an MP3 encoder puts before its audio frames: "Info" when all
// frames have one bit rate, "Xing" when they vary, with the frame count, the
// byte count of the whole file and a seek table of 100 points, so that
// players tell the length and seek without decoding. It is made in the format
// of the stream's first frame and decodes as silence where it is not known.
namespace XingInfoFrame {

// The frame for `stream` (MPEG-1, 2 or 2.5 Layer III frames from its start;
// damaged bytes between frames are passed over); empty when the stream holds
// no such frame or already begins with a Xing, Info or VBRI frame.
QByteArray Make(const QByteArray &stream);

}  // namespace XingInfoFrame
