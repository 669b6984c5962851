#pragma once

#include <QDialog>

class IDocCompareHost;
class QComboBox;
class QPlainTextEdit;
class QRadioButton;
class TsubTAllFFnames;

// The reference dialog of the document compare: one of the media's other subtitle files, or a
// pasted text that becomes the note's marked block. Stores the choice as the media's compare
// source. Made per use.
class TFmtool_docCompare_SetSrc : public QDialog {
  Q_OBJECT
 public:
  static const QString kNothingInBox;
  static const QString kPasteScript;

  explicit TFmtool_docCompare_SetSrc(IDocCompareHost &host, QWidget *parent = nullptr);

  // The media's subtitle files but the main one; the paste box with the note's marked block.
  void Refresh();
  void accept() override;

  QRadioButton *rdo_SrtH;
  QComboBox *cbx_SrtH;
  QRadioButton *rdo_paste;
  QPlainTextEdit *rh_Paste;

 private:
  IDocCompareHost &m_host;
  TsubTAllFFnames *m_files;
  QStringList m_paths;  // the entries of cbx_SrtH
};
