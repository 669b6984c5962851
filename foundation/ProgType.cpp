/*
 * Defines the shared interface mode and the flags for pending window defaults.
 */
#include "foundation/ProgType.h"

quint8 CurrentProgType = 8;
TProgTypeDefaultsPending ProgTypeDefaultsPending;
