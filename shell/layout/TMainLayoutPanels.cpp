/*
 * Builds the fixed tree of nested panels and splitters that the docked layout later shows, hides
 * and resizes, and returns the pointers to them in one struct. A local builder creates each
 * control below its parent, gives it a name and a starting geometry, and then its alignment. Both
 * halves come from the same routine, with a suffix that keeps their object names apart. Alignment
 * is held back during the build and resumes when the builder is destroyed as Create returns.
 */
#include "shell/layout/TMainLayoutPanels.h"

#include "platform/panels/TAlignPanel.h"
#include "platform/panels/TRxSplitter.h"

#include <vector>

namespace {

constexpr int kBottomPanelMin = 20;
constexpr int kBottomPanelMax = 300;

// Each control gets its place in its edge's order from its starting
// geometry (nearer the edge goes first). The panels stay locked until all
// are there: aligning while they are added would move the earlier ones and
// lose that order.
class Builder {
 public:
  explicit Builder(TAlignPanel *client) { lock(client); }
  ~Builder() {
    // A panel can be created only once its parent exists, so creation order already puts each
    // parent ahead of its children.
    for (TAlignPanel *panel : locked_) panel->EndUpdate();  // parents first
  }

  TAlignPanel *panel(QWidget *parent, const QString &name, TAlign align, QRect geometry,
                     bool visible = true) {
    auto *panel = new TAlignPanel(parent);
    lock(panel);
    place(panel, name, geometry, visible);
    SetAlign(panel, align);
    return panel;
  }

  TRxSplitter *splitter(QWidget *parent, const QString &name, TAlign align, QRect geometry,
                        bool visible = true) {
    auto *splitter = new TRxSplitter(parent);
    place(splitter, name, geometry, visible);
    splitter->SetAlign(align);
    return splitter;
  }

  TLayoutHalfPanels half(TAlignPanel *host, const QString &suffix) {
    const auto name = [&](const char *base) { return QLatin1String(base) + suffix; };
    host->SetBevelWidth(1);
    TLayoutHalfPanels half;
    half.Host = host;
    half.Slot1 = panel(host, name("PnlLyM"), TAlign::Client, {}, false);
    // For the right edge a larger x counts as nearer: the column at 1000 goes first and the
    // splitter at 0 ends up on its left. Slot 3 and the row splitter use y 100 and 0 in the same
    // way for the bottom edge.
    half.ColumnSplitter = splitter(host, name("spitR"), TAlign::Right, {0, 0, 3, 3}, false);
    half.Column = panel(host, name("PnlLyBtmBase"), TAlign::Right, {1000, 0, 150, 100});
    half.Slot2 = panel(half.Column, name("PnlLyUp"), TAlign::Client, {}, false);
    half.RowSplitter = splitter(half.Column, name("spitBtm"), TAlign::Bottom, {0, 0, 3, 3}, false);
    half.Slot3 = panel(half.Column, name("PnlLyBtm"), TAlign::Bottom, {0, 100, 100, 100}, false);
    return half;
  }

 private:
  void lock(TAlignPanel *panel) {
    panel->BeginUpdate();
    locked_.push_back(panel);
  }

  static void place(QWidget *control, const QString &name, QRect geometry, bool visible) {
    control->setObjectName(name);
    control->setGeometry(geometry);
    if (!visible) control->hide();
  }

  std::vector<TAlignPanel *> locked_;
};

}  // namespace

TMainLayoutPanels TMainLayoutPanels::Create(TAlignPanel *client) {
  Builder b(client);
  TMainLayoutPanels p;
  p.Client = client;
  p.PnlAB_Base = b.panel(client, "PnlAB_Base", TAlign::Client, {});
  p.PnlA = b.panel(p.PnlAB_Base, "PnlA", TAlign::Client, {});
  p.PanelLeft = b.panel(p.PnlA, "PanelLeft", TAlign::Left, {0, 0, 160, 100}, false);
  p.splitPnlLeft = b.splitter(p.PnlA, "splitPnlLeft", TAlign::Left, {160, 0, 3, 3}, false);
  p.PanelFilm = b.panel(p.PnlA, "PanelFilm", TAlign::Client, {});
  p.PanelFilm_btm = b.panel(p.PanelFilm, "PanelFilm_btm", TAlign::Bottom, {0, 100, 100, 60}, false);
  p.spitPnlFilmBtm = b.splitter(p.PanelFilm, "spitPnlFilmBtm", TAlign::Bottom, {0, 0, 3, 3}, false);
  p.SplitPnlFilm = b.splitter(p.PnlA, "SplitPnlFilm", TAlign::Right, {0, 0, 3, 3});
  p.PanelRight = b.panel(p.PnlA, "PanelRight", TAlign::Right, {1000, 0, 360, 100});
  p.Spit_PnlAB = b.splitter(p.PnlAB_Base, "Spit_PnlAB", TAlign::Bottom, {0, 0, 3, 3}, false);
  p.PnlB = b.panel(p.PnlAB_Base, "PnlB", TAlign::Bottom, {0, 100, 100, 200}, false);
  p.PnlBMid = b.panel(p.PnlB, "PnlBMid", TAlign::Client, {}, false);
  p.SplitPnlFilmB = b.splitter(p.PnlB, "SplitPnlFilmB", TAlign::Right, {0, 0, 3, 3}, false);
  // Fills the lower half while PnlBMid is hidden; TpnlLayOut_H::ShowLowerHalf moves it to the
  // right edge when PnlBMid is visible.
  p.PanelRight_B = b.panel(p.PnlB, "PanelRight_B", TAlign::Client, {1000, 0, 360, 100}, false);
  // The y values 200, 100 and 5 stack these three from the bottom edge upwards as panelBotmBase,
  // spitBaseCtrl and PnlWformMain, although they are created in the opposite order.
  p.PnlWformMain = b.panel(client, "PnlWformMain", TAlign::Bottom, {0, 5, 100, 80});
  p.spitBaseCtrl = b.splitter(client, "spitBaseCtrl", TAlign::Bottom, {0, 100, 3, 3});
  p.panelBotmBase = b.panel(client, "panelBotmBase", TAlign::Bottom, {0, 200, 100, 110});
  SetConstraints(p.panelBotmBase, {0, kBottomPanelMin, 0, kBottomPanelMax});
  p.pnlbotmLeft = b.panel(p.panelBotmBase, "pnlbotmLeft", TAlign::Left, {0, 0, 300, 10});
  p.spitBaseCtrlL = b.splitter(p.panelBotmBase, "spitBaseCtrlL", TAlign::Left, {300, 0, 3, 3});
  p.PnlCtr = b.panel(p.panelBotmBase, "PnlCtr", TAlign::Client, {});
  p.HalfA = b.half(p.PanelRight, QString());
  p.HalfB = b.half(p.PanelRight_B, QStringLiteral("_B"));
  return p;
}
