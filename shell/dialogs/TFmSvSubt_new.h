#pragma once

#include <QDialog>
#include <QString>

#include <functional>

class QComboBox;
class QGroupBox;
class QPushButton;
class TSrtHandle_base;
class TsubTAllFFnames;

// Creates a blank subtitle from the sentence times of one of the open media's
// subtitle files. Modes: 0 dictation (".lrc-rtf", no format box), 1 subtitle
// editing (".lrc" or ".srt"), 2 any of the three. OK needs a subtitle file of
// the media and, in modes 1 and 2, a chosen format. The caller reads
// ResultFileName() after the dialog closed.
class TFmSvSubt_new : public QDialog {
 public:
  // Writes the reference's times with blank texts in the format of the
  // extension under a name asked from the learner; that name, or empty.
  using TimesSaver = std::function<QString(TSrtHandle_base *reference, const QString &extension)>;

  explicit TFmSvSubt_new(TimesSaver saver, QWidget *parent = nullptr);

  void Prepare(quint32 mode);
  // False when no reference could be read or no file was written.
  bool CreateNewFile();
  QString ResultFileName() const { return m_result; }

  void cbox_NewChange();
  void btn_AddnewOkClick();
  void btn_AddnewCancelClick();

  QGroupBox *GroupBox1;
  QComboBox *cbox_New;
  QGroupBox *Gbox_Ext;
  QComboBox *Cbox_Ext;
  QPushButton *btn_AddnewOk;
  QPushButton *btn_AddnewCancel;
  TsubTAllFFnames *FileList;
  quint32 Mode = 0;

 private:
  QString outputExtension() const;
  void updateOkButton();

  TimesSaver m_saver;
  QString m_result;
};
