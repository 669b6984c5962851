/*
 * Stores a cool bar's layout as two text values in an ini section and puts it back. Init and
 * SetEntries must have run before LoadSave: the first gives the file and the bar, the second the
 * actions and controls paired by index. That index, kept on each control as "tag", is what the
 * stored band text refers to. Loading first refills the bands and lays them out, then sets the
 * controls' own places.
 */
#include "foundation/TcoolBarPosIni.h"

#include "foundation/TUnicIniFile.h"
#include "platform/widgets/TCoolBar.h"

#include <QAction>
#include <QStringList>
#include <QWidget>

TcoolBarPosIni::TcoolBarPosIni(QObject *owner) : QObject(owner) {}

void TcoolBarPosIni::Init(const QString &iniFile, TCoolBar *coolBar) {
  iniFile_ = iniFile;
  coolBar_ = coolBar;
}

void TcoolBarPosIni::SetEntries(const QVector<QAction *> &actions,
                                const QVector<QWidget *> &controls) {
  actions_ = actions;
  controls_ = controls;
  // The stored text names controls by this number, so a change in the order of the list makes an
  // older file point to other controls.
  for (int i = 0; i < controls_.size(); ++i) controls_[i]->setProperty("tag", i);
}

QWidget *TcoolBarPosIni::ControlOfAction(QAction *action) const {
  const qsizetype i = actions_.indexOf(action);
  // The control list may be shorter than the action list; an action past its end has no control.
  return i >= 0 && i < controls_.size() ? controls_[i] : nullptr;
}

int TcoolBarPosIni::BandOfAction(QAction *action) const {
  QWidget *control = ControlOfAction(action);
  if (!control || !coolBar_) return -1;
  for (int i = 0; i < coolBar_->BandCount(); ++i)
    if (coolBar_->Band(i).Control == control) return i;
  return -1;
}

// A shown action shows its tool bar; a checkable one only while checked.
void TcoolBarPosIni::ApplyVisibility(QAction *action) {
  const bool shown = action->isVisible() && (!action->isCheckable() || action->isChecked());
  const int band = BandOfAction(action);
  if (band >= 0) coolBar_->Band(band).Visible = shown;
  if (QWidget *control = ControlOfAction(action)) control->setVisible(shown);
  if (coolBar_) coolBar_->ApplyLayout();
}

void TcoolBarPosIni::ApplyAllVisibility() {
  for (QAction *action : actions_) ApplyVisibility(action);
}

// Named after the owner, wherever its bar is docked.
QString TcoolBarPosIni::section() const {
  // Without a parent this needs coolBar_, which LoadSave has checked before calling.
  const QObject *owner = parent() ? parent() : coolBar_->window();
  return owner->objectName() + "_PageScroller";
}

QString TcoolBarPosIni::bandsInfo() const {
  QStringList items;
  for (int i = 0; i < coolBar_->BandCount(); ++i) {
    // Four items a band, all joined by "!": a visible band with a break, 120 wide, holding control
    // 2 gives "1!1!120!2"; one without a control ends in -1.
    const TCoolBand &band = coolBar_->Band(i);
    items << QString::number(band.Break) << QString::number(band.Visible)
          << QString::number(band.Width)
          << QString::number(band.Control ? band.Control->property("tag").toInt() : -1);
  }
  return items.join('!');
}

QString TcoolBarPosIni::controlsInfo() const {
  QStringList items;
  for (int i = 0; i < coolBar_->BandCount() && i < controls_.size(); ++i) {
    const QWidget *c = controls_[i];
    items << c->objectName() + '=' + QString("%1;%2;%3").arg(c->x()).arg(c->y()).arg(c->width());
  }
  return items.join('!');
}

void TcoolBarPosIni::LoadSave(bool save) {
  if (!coolBar_) return;
  TIniFile ini(iniFile_);
  if (save) {
    ini.WriteString(section(), "slFCoolBar_BandsInfo", bandsInfo());
    ini.WriteString(section(), "slFCoolBar_BandsInfoPg", controlsInfo());
    return;
  }
  // Leaves the bar as it is when nothing was saved, since applyBandsInfo begins by emptying the
  // bands.
  if (!ini.SectionExists(section())) return;
  // A missing key gets the current state, which is built before the bands are emptied.
  applyBandsInfo(ini.ReadString(section(), "slFCoolBar_BandsInfo", bandsInfo()).split('!'));
  applyControlsInfo(ini.ReadString(section(), "slFCoolBar_BandsInfoPg", controlsInfo()).split('!'));
}

bool TcoolBarPosIni::placedBefore(int band, const QWidget *control) const {
  for (int j = 0; j < band; ++j)
    if (coolBar_->Band(j).Control == control) return true;
  return false;
}

void TcoolBarPosIni::applyBandsInfo(const QStringList &items) {
  const int bands = coolBar_->BandCount();
  // Emptied first so that no band keeps an old control that the stored data gives to another.
  for (int i = 0; i < bands; ++i) coolBar_->Band(i).Control = nullptr;
  for (int i = 0; i < bands && i < controls_.size(); ++i) controls_[i]->show();
  // Only whole groups of four count: seven items serve band 0 alone.
  for (int i = 0; i < bands && 4 * i + 3 < items.size(); ++i) {
    bool okBreak, okVisible, okWidth, okTag;
    const int brk = items[4 * i].toInt(&okBreak);
    const int visible = items[4 * i + 1].toInt(&okVisible);
    const int width = items[4 * i + 2].toInt(&okWidth);
    const int tag = items[4 * i + 3].toInt(&okTag);
    TCoolBand &band = coolBar_->Band(i);
    if (okBreak) band.Break = brk != 0;
    if (okVisible) band.Visible = visible != 0;
    if (okWidth && width > 0) band.Width = width;
    // A control named twice keeps its first band; the later one is filled below.
    if (okTag && tag >= 0 && tag < controls_.size() && !placedBefore(i, controls_[tag]))
      band.Control = controls_[tag];
  }
  // A band left without a control after damaged data takes the first free one.
  for (int i = 0; i < bands; ++i) {
    if (coolBar_->Band(i).Control) continue;
    for (QWidget *c : controls_) {
      // With the band count as its limit the search covers every band. Given three controls and
      // stored tags 1, 1, 0, band 1 is left empty above and takes control 2 here.
      if (!placedBefore(bands, c)) {
        coolBar_->Band(i).Control = c;
        break;
      }
    }
  }
  coolBar_->ApplyLayout();
}

void TcoolBarPosIni::applyControlsInfo(const QStringList &items) {
  for (const QString &item : items) {
    const QString name = item.section('=', 0, 0);
    const QStringList place = item.section('=', 1).split(';');
    if (place.size() < 3) continue;
    for (QWidget *c : controls_) {
      if (c->objectName() != name) continue;
      bool okX, okY, okW;
      const int x = place[0].toInt(&okX), y = place[1].toInt(&okY), w = place[2].toInt(&okW);
      // The height isn't stored, so the control keeps its current one.
      if (okX && okY && okW && w > 0) c->setGeometry(x, y, w, c->height());
    }
  }
}

#include "moc_TcoolBarPosIni.cpp"
