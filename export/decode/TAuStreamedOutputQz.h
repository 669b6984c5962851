#pragma once

#include "export/decode/TAuOutputQz.h"

class QIODevice;

// An output that writes into a stream.
class TAuStreamedOutputQz : public TAuOutputQz {
 protected:
  QIODevice *stream_ = nullptr;
};
