#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// What the converter tests share: the graph builder set up over the filter
// files beside the test programs, WAV files read back, PCM compared.
namespace ConvertTestKit {

// Once per process: the system filters and the program's filter folders.
void SetUpFilters();

// The data chunk of a WAV file; empty when it is not one.
QByteArray WavData(const QString &path, int *channels = nullptr, int *rate = nullptr);

// The largest difference between two 16-bit sample streams over their common
// length.
int MaxSampleDifference(const QByteArray &a, const QByteArray &b);

// A temporary folder for the outputs of one test.
QString OutputPath(const QTemporaryDir &dir, const QString &name);

}  // namespace ConvertTestKit
