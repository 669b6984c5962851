#pragma once

#include <QList>
#include <QObject>
#include <QString>

// Imports a note of the Quillan note program: its time markers (a time behind
// a paragraph mark inside <MP>..</MP>, and hidden "news:/s/" links) become
// time tags in the note's rich-text source. Works on the raw RTF text.
class TQuillan_To_LinkNote : public QObject {
 public:
  explicit TQuillan_To_LinkNote(QObject *owner = nullptr) : QObject(owner) {}

  // Reads the file (8-bit, system ANSI code page) and converts it; false when
  // it cannot be read.
  bool LoadFile(const QString &fileName);
  void Convert(const QString &source);
  bool HasMarks() const { return !Times.isEmpty(); }
  // Writes the converted text as an 8-bit file through a temporary file.
  bool SaveToFile(const QString &fileName) const;

  QList<qint32> Times;  // every time found, in ms
  QString FileName;
  QString Converted;
};
