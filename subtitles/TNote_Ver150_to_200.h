#pragma once

#include <QObject>
#include <QString>

class TRxLinkNoting;
class TTntRichEdit_Rx;

// Converts a note with links of the old form ([mm:ss] plus a hidden range)
// into one with time tags ([m:ss.ff]). End times are dropped; all other text
// and formatting stay.
class TNote_Ver150_to_200 : public QObject {
 public:
  explicit TNote_Ver150_to_200(QObject *owner = nullptr);
  ~TNote_Ver150_to_200() override;

  // Loads, converts and saves; the target may be the source (it is replaced
  // only once the new note is written whole).
  static bool ConvertNoteVer150To200(const QString &source, const QString &target,
                                     QString *error = nullptr);

  bool LoadFile(const QString &fileName, QString *error = nullptr) {
    return OpenInHiddenEditor(fileName, error);
  }
  bool OpenInHiddenEditor(const QString &fileName, QString *error = nullptr);
  void ConvertLinks();
  bool SaveToFile(const QString &fileName, QString *error = nullptr);
  TTntRichEdit_Rx *Editor() const { return m_editor; }

 private:
  TTntRichEdit_Rx *m_editor;
  TRxLinkNoting *m_engine;
};
