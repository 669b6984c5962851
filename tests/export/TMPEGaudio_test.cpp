#include "export/TMPEGaudio.h"
