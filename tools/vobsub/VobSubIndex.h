#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>

// Reading a VobSub ".idx" index: the language of each of its 32 subtitle streams,
// and the texts the stream dialog builds from them.

constexpr int kVobSubStreams = 32;

enum class VobSubIndexStatus {
  Ok,
  NoHeader,  // first line without the header: no stream named, the run goes on
  Empty,     // no line at all: the run ends
  BadIndex,  // an "id: " line whose index is not a whole number: the run ends
};

struct VobSubIndex {
  VobSubIndexStatus status = VobSubIndexStatus::Empty;
  std::array<QString, kVobSubStreams> names;  // empty where the index names no stream
  QString badLine;                            // the offending line for BadIndex
};

VobSubIndex ParseVobSubIndex(const QList<QByteArray> &lines);

// One item per named stream in index order: the index as two digits, " - ", the name.
QStringList VobSubStreamItems(const VobSubIndex &index);

// The proposed SRT path with its extension replaced by "." + the item's language
// name + ".srt". The name comes from the index file, so path separators and control
// characters are dropped from it.
QString VobSubOutputName(const QString &proposedSrt, const QString &itemText);

// The stream index an item starts with; 0 for no item (or no number).
int VobSubStreamIndex(const QString &itemText);
