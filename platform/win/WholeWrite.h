#pragma once

#include <QByteArray>
#include <QFileDevice>

// Writes all of bytes. A write that stops short is tried again for the rest, so a failure leaves
// the system's reason in file.errorString() (Qt reports a short write without one). Open the file
// Unbuffered, or a buffered write may only fail later, in commit() or flush().
bool WriteWhole(QFileDevice &file, const QByteArray &bytes);
