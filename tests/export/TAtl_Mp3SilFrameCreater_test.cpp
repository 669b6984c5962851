#include "export/TAtl_Mp3SilFrameCreater.h"
