/*
 * Adds a stretch panel to the shift dialog and replaces its press-and-hold with a single click.
 * The base constructor has already built the list, button and layout that are changed here. A
 * click goes through the base's applyOnce to this apply, which packs the values into a TimeStretch
 * for m_job; listing the files and closing the job stay with the base.
 */
#include "subtitle_views/timing/TFmSrtTimeAdjectEx.h"

#include "platform/widgets/NamedWidget.h"
#include "subtitle_views/timing/ITimeAdjustHost.h"
#include "subtitle_views/timing/TSpinButton.h"
#include "subtitle_views/timing/TTimeEdSet.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

TFmSrtTimeAdjectEx::TFmSrtTimeAdjectEx(ITimeAdjustHost &host, QWidget *parent)
    : TFmSrtTimeAdject(host, parent, "FmSrtTimeAdjectEx",
                       QString::fromUtf8("adjust time in multi files 多檔時間軸同步調整")) {
  pnlStretch = MakeNamed<QWidget>(this, "pnlStretch");
  mkTimeStretch = MakeNamed<QLineEdit>(pnlStretch, "mkTimeStretch");
  MkSpinStretch = MakeNamed<TSpinButton>(pnlStretch, "MkSpinStretch");
  ckbMinusStretch = MakeNamed<QCheckBox>(pnlStretch, "ckbMinusStretch", "Minus");
  Cbx_MatchAtEnd =
      MakeNamed<QCheckBox>(pnlStretch, "Cbx_MatchAtEnd", QString::fromUtf8("相同點出現在片尾"));
  StretchTime = new TTimeEdSet(this);
  StretchTime->Attach(mkTimeStretch, MkSpinStretch);
  StretchTime->SetTimeMs(10000);
  // The delta only marks where the stretched span starts.
  pnlDelta->setVisible(false);

  auto *row = new QHBoxLayout;
  row->addWidget(mkTimeStretch);
  row->addWidget(MkSpinStretch);
  row->addWidget(ckbMinusStretch);
  row->addStretch();
  auto *column = new QVBoxLayout(pnlStretch);
  column->setContentsMargins(0, 0, 0, 0);
  column->addLayout(row);
  column->addWidget(Cbx_MatchAtEnd);
  // The base column holds the list, pnlDelta and the button at 0, 1 and 2, so the panel goes in
  // just above the button. The cast holds only while the base uses a box layout.
  static_cast<QBoxLayout *>(layout())->insertWidget(2, pnlStretch);

  // A click, not a hold: disconnect the press-and-hold of the shift dialog.
  disconnect(btnapply, &QPushButton::pressed, this, nullptr);
  disconnect(btnapply, &QPushButton::released, this, nullptr);
  connect(btnapply, &QPushButton::clicked, this, &TFmSrtTimeAdjectEx::btnapplyClick);
}

void TFmSrtTimeAdjectEx::btnapplyClick() {
  raiseMainEdit(true);
  applyOnce();
  // Raised even when the apply failed, so that each before event has its after event.
  raiseMainEdit(false);
}

bool TFmSrtTimeAdjectEx::apply(const QStringList &paths) {
  TimeStretch p;
  p.stretchMs = ckbMinusStretch->isChecked() ? -StretchTime->TimeMs() : StretchTime->TimeMs();
  p.fromMs = DeltaTime->TimeMs();
  // Asked anew at each apply; 0 or less, for an unknown length, is passed on as it is.
  p.mediaMs = m_host.GetDuration();
  p.matchAtEnd = Cbx_MatchAtEnd->isChecked();
  return m_job.ApplyOnce(paths, TTimeAdjectJob::Stretch, 0, p);
}
