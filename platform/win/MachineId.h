#pragma once

#include <QByteArray>

// A stable identity of this machine: the systemd machine id, else the
// processor's identification words with the per-core field masked off. Raw;
// callers derive their own fingerprint from it and never show it.
QByteArray MachineIdentity();
