/*
 * Shows a copy of the open document with its tags stripped, laid out as paragraphs or lines.
 * SwitchToOpenSubtitle stores a pointer to the source, and Apply rebuilds m_result from it through
 * TLrcRtfScript, with the paragraph button choosing the layout. rhout is a view on m_result
 * itself, so a rebuild is followed by a repaint, and CopyResult reads the selection from the same
 * object.
 */
#include "tools/script/TFmtool_Lrcrtf2script.h"

#include "platform/richedit/RichEditView.h"
#include "subtitles/TTntRichEdit_Rx.h"
#include "tools/codepage/ToolControlNames.h"
#include "tools/script/TLrcRtfScript.h"

#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>

TFmtool_Lrcrtf2script::TFmtool_Lrcrtf2script(QWidget *parent)
    : QDialog(parent), m_result(std::make_unique<TTntRichEdit_Rx>()) {
  setObjectName(QStringLiteral("TFmtool_Lrcrtf2script"));
  setWindowTitle(QStringLiteral("轉換成無時間碼的文檔. (  Srt, Lrc ---> Script  )"));
  auto *mode = new QGroupBox(QStringLiteral("段落模式 "), this);
  rdoSent_para = new QRadioButton(QStringLiteral("段落"), mode);
  rdoSentSep_Line = new QRadioButton(QStringLiteral("分行"), mode);
  rdoSent_para->setChecked(true);
  NameControls(
      {{mode, "Gbox_mode"}, {rdoSent_para, "rdoSent_para"}, {rdoSentSep_Line, "rdoSentSep_Line"}});
  auto *modeRow = new QHBoxLayout(mode);
  modeRow->addWidget(rdoSent_para);
  modeRow->addWidget(rdoSentSep_Line);
  rhout = new RichEditView(m_result.get(), this);
  btnCopyResult = new QPushButton(QStringLiteral("複製"), this);
  NameControls({{rhout, "rhout"}, {btnCopyResult, "btnCopyResult"}});
  auto *grid = new QGridLayout(this);
  grid->addWidget(mode, 0, 0);
  grid->addWidget(btnCopyResult, 0, 1);
  grid->addWidget(rhout, 1, 0, 1, 2);
  grid->setRowStretch(1, 1);
  resize(700, 500);
  // clicked comes from the user and not from setChecked, so ticking the default above builds
  // nothing.
  connect(rdoSent_para, &QRadioButton::clicked, this, &TFmtool_Lrcrtf2script::Apply);
  connect(rdoSentSep_Line, &QRadioButton::clicked, this, &TFmtool_Lrcrtf2script::Apply);
  connect(btnCopyResult, &QPushButton::clicked, this, &TFmtool_Lrcrtf2script::CopyResult);
}

// Left to the QWidget base, rhout would be deleted after the members, when m_result is already
// gone.
TFmtool_Lrcrtf2script::~TFmtool_Lrcrtf2script() {
  delete rhout;  // the view goes before the document it shows
}

void TFmtool_Lrcrtf2script::SwitchToOpenSubtitle(const TTntCustomRichEdit_Rx &document) {
  m_document = &document;
  Apply();
}

void TFmtool_Lrcrtf2script::Apply() {
  if (!m_document) return;
  TLrcRtfScript::MakeScript(*m_document, rdoSent_para->isChecked(), *m_result);
  rhout->viewport()->update();
}

// A selection from 5 to 12 copies the 7 characters starting at 5; an empty selection puts an empty
// string on the clipboard.
void TFmtool_Lrcrtf2script::CopyResult() {
  const TTntRichEdit_Rx &result = *m_result;
  QApplication::clipboard()->setText(
      result.text().mid(result.selStart(), result.selEnd() - result.selStart()));
}
