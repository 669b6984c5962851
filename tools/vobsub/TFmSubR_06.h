#pragma once

#include <QDialog>

class IVobSubPrompts;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TFmSubR_01;

// The stream dialog of a VobSub time-code extraction: lists the streams of the
// ".idx" file by language and confirms where the SRT file goes. Created for one
// extraction and freed after it.
class TFmSubR_06 : public QDialog {
  Q_OBJECT
 public:
  // `prompts` (not owned) shows the error box of an index without its header.
  explicit TFmSubR_06(IVobSubPrompts *prompts, QWidget *parent = nullptr);

  // The files of the run: the index, the ".sub" beside it and the proposed SRT.
  void SetFiles(const QString &idxFile, const QString &subFile, const QString &srtFile);
  const QString &SubFile() const { return subFile_; }

  // Reads the index and fills the language list. False, with *error, when the
  // run must end (an empty or unreadable index, a stream index that is no number).
  bool LoadIdxFile(const QString &idxFile, QString *error);
  void UpdateOutputName();
  // Sets the chosen substream on a fresh extraction state.
  void PrepareExtraction(TFmSubR_01 &work);
  // True after "Save" (unless an overwrite was declined) or Enter.
  bool Confirmed() const { return confirmed_; }

  QLabel *LbSrtFile;
  QGroupBox *GpBxLanguage;
  QComboBox *ComboBoxLanguage;
  QLineEdit *edTCSrtFile;
  QPushButton *btnOk;
  QPushButton *btnCancel;

 protected:
  void keyPressEvent(QKeyEvent *event) override;
  void reject() override;

 private:
  void btnOkClick();
  void ComboBoxLanguageChange();
  void fitDropDownWidth();

  IVobSubPrompts *prompts_;
  QString idxFile_;
  QString subFile_;
  QString srtFile_;
  bool confirmed_ = false;
};
