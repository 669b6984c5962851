#pragma once

#include "doccompare/Tdoccompare.h"

// The engine the document compare tool creates; it adds nothing of its own.
class TdocComparebigSectAddr : public Tdoccompare {};
