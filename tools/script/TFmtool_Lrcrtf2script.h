#pragma once

#include <QDialog>

#include <memory>

class QPushButton;
class QRadioButton;
class RichEditView;
class TTntCustomRichEdit_Rx;
class TTntRichEdit_Rx;

// The dictation-to-script window: the open dictation document without its time tags, in
// paragraph or line layout, shown for copying. The document itself is never changed.
class TFmtool_Lrcrtf2script : public QDialog {
  Q_OBJECT
 public:
  explicit TFmtool_Lrcrtf2script(QWidget *parent = nullptr);
  ~TFmtool_Lrcrtf2script() override;

  // The open subtitle's document (kept by the caller while the window lives); applies at once.
  void SwitchToOpenSubtitle(const TTntCustomRichEdit_Rx &document);
  void Apply();
  void CopyResult();
  TTntRichEdit_Rx &Result() const { return *m_result; }

  QRadioButton *rdoSent_para;
  QRadioButton *rdoSentSep_Line;
  RichEditView *rhout;
  QPushButton *btnCopyResult;

 private:
  std::unique_ptr<TTntRichEdit_Rx> m_result;
  const TTntCustomRichEdit_Rx *m_document = nullptr;
};
