#pragma once

#include "support/ScriptedMessageBox.h"
#include "tools/FakeToolHost.h"
#include "tools/ToolTestFiles.h"

#include <QByteArray>

// The lesson the converter windows' tests convert.
inline const QByteArray kConvertLrc = "[00:01.00]Good morning.\r\n[00:04.00]How are you?\r\n";
