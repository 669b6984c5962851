/*
 * Runs the window that merges two subtitles into one bilingual SRT. Two source panes load and
 * preview on their own and report through signals; the window then decides whether Apply can be
 * offered. Apply merges the previewed texts into the result pane, and SaveAs writes that pane and
 * resets the sources. The order of the sources matters, as the first supplies the rows, the times
 * and the proposed file name.
 */
#include "tools/bilang/TFmtool_subt2Bilang.h"

#include "foundation/FileUtils.h"
#include "foundation/QzMessageBox.h"
#include "foundation/UiLanguage.h"
#include "tools/bilang/TBilingualSubtitle.h"
#include "tools/bilang/Tcoms_subt2Bilang.h"
#include "tools/codepage/ISubtitleToolHost.h"
#include "tools/codepage/NoWrapPane.h"
#include "tools/codepage/TSavedCaption.h"
#include "tools/codepage/ToolControlNames.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// `source` must be 0 or 1. The strings are static, so the references handed to the panes outlive
// them.
QString &rememberedPath(int source) {
  static QString paths[2];  // for the program's run
  return paths[source];
}

}  // namespace

TFmtool_subt2Bilang::TFmtool_subt2Bilang(ISubtitleToolHost &host, QWidget *parent)
    : QDialog(parent),
      src1(new Tcoms_subt2Bilang(host, QStringLiteral("來源1"), rememberedPath(0), this)),
      src2(new Tcoms_subt2Bilang(host, QStringLiteral("來源2"), rememberedPath(1), this)),
      btnaPPly(new QPushButton(QStringLiteral("套用"), this)),
      pnl_cap_out(new QLabel(QStringLiteral("結果"), this)),
      rhout(NoWrapPane(this)),
      btnSaveAs(new QPushButton(QStringLiteral(" 另存為 "), this)),
      m_host(host),
      m_caption(new TSavedCaption(*this)) {
  setObjectName(QStringLiteral("TFmtool_subt2Bilang"));
  // Each pane has already named its own label "pnl_cap_src"; naming them again here tells the two
  // apart.
  NameControls({{src1, "src1"},
                {src2, "src2"},
                {btnaPPly, "btnaPPly"},
                {pnl_cap_out, "pnl_cap_out"},
                {src1->pnl_cap_src, "pnl_cap_src1"},
                {src2->pnl_cap_src, "pnl_cap_src2"},
                {rhout, "rhout"},
                {btnSaveAs, "btnSaveAs"}});
  setWindowTitle(QStringLiteral(" 合成雙語字幕  "));
  auto *grid = new QGridLayout(this);
  grid->addWidget(src1, 0, 0);
  grid->addWidget(src2, 0, 1);
  grid->addWidget(btnaPPly, 1, 0);
  grid->addWidget(btnSaveAs, 1, 1);
  grid->addWidget(pnl_cap_out, 2, 0, 1, 2);
  grid->addWidget(rhout, 3, 0, 1, 2);
  // Equal stretch shares the spare height between the sources and the result.
  grid->setRowStretch(0, 1);
  grid->setRowStretch(3, 1);
  resize(900, 640);
  btnaPPly->hide();
  showOutput(false);
  for (Tcoms_subt2Bilang *source : {src1, src2}) {
    connect(source, &Tcoms_subt2Bilang::PreviewChanged, this, &TFmtool_subt2Bilang::previewChanged);
    connect(source, &Tcoms_subt2Bilang::Edited, this, [this] { m_caption->Restore(); });
  }
  connect(btnaPPly, &QPushButton::clicked, this, &TFmtool_subt2Bilang::Apply);
  connect(btnSaveAs, &QPushButton::clicked, this, &TFmtool_subt2Bilang::SaveAs);
}

void TFmtool_subt2Bilang::showOutput(bool on) {
  btnSaveAs->setVisible(on);
  pnl_cap_out->setVisible(on);
  rhout->setVisible(on);
}

// A result made from an earlier preview no longer fits, so it goes at once. Apply needs both
// sources ready, whichever one changed.
void TFmtool_subt2Bilang::previewChanged() {
  rhout->clear();
  btnaPPly->setVisible(src1->Ready() && src2->Ready());
}

void TFmtool_subt2Bilang::Apply() {
  // The files may have gone since their previews were loaded; then nothing happens and an earlier
  // result stays.
  if (!QFileInfo(src1->Path()).isFile() || !QFileInfo(src2->Path()).isFile()) return;
  showOutput(true);
  rhout->clear();
  QString merged, error;
  if (!TBilingualSubtitle::Merge(src1->Path(), src1->rhOri->toPlainText(), src2->Path(),
                                 src2->rhOri->toPlainText(), &merged, &error)) {
    QzMessageBox(error);
    return;
  }
  rhout->setPlainText(merged);
}

void TFmtool_subt2Bilang::SaveAs() {
  // An earlier save's "done!" says nothing of this one, which a No leaves unwritten.
  m_caption->Restore();
  const QString first = src1->Path();
  const QString chosen =
      m_host.AskSaveFileName(FolderOf(first), TBilingualSubtitle::ProposedName(first, ".biL.srt"),
                             QStringLiteral("*.srt|*.srt"));
  // Leaving here, or at the check below, keeps previews and result for another try.
  if (chosen.isEmpty()) return;
  const QString target = TBilingualSubtitle::SrtFileName(chosen);
  if (!MayReplaceExtendedName(chosen, target)) return;
  QString error;
  if (!TBilingualSubtitle::Save(rhout->toPlainText(), target, &error)) {
    QzMessageBox(error);
    return;
  }
  // Reached only after a successful write. Clearing a preview directly emits no PreviewChanged, so
  // the result text stays in its pane and Apply has to be hidden by hand. The paths stay too.
  for (Tcoms_subt2Bilang *source : {src1, src2}) {
    source->ShowControls(false);
    source->rhOri->clear();
  }
  btnaPPly->hide();
  // Stays until a source is edited or the next save begins, both of which restore the caption.
  setWindowTitle(UiText("TFmtool_subt2Bilang", "Text_Done", QStringLiteral("done!")));
}
