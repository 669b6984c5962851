/*
 * Builds the floating subtitle window with its popup menu, and moves the sentence label between
 * that window and the main window's grip panel. A plain label, LbEng, and an anti-aliased one,
 * AAEng, are created once; m_agent handles the one in use, so text, width and parent are set
 * through it. MainScreenState steers the label's host, the sample font and the mouse handling, so
 * it has to change before those steps run. Registered interfaces may be null, and the steps that
 * need them are then skipped. iniAfterallFmCreate has to run once after they are registered, to
 * share the menu and load the windowed font.
 */
#include "playback/study_bar/TFmSrtBar.h"

#include "aatext/AAColor.h"
#include "aatext/TAAEffect.h"
#include "aatext/TAATextW.h"
#include "aatext/TFontLabel.h"
#include "aatext/TFontLabels.h"
#include "aatext/TSnvAATntLabel.h"
#include "foundation/FileUtils.h"
#include "foundation/QzMessageBox.h"
#include "playback/player/Tmp_base.h"
#include "playback/study_bar/IFullScreenSteps.h"
#include "playback/study_bar/ISrtBarCommands.h"
#include "playback/study_bar/ISrtBarControls.h"
#include "playback/study_bar/ISrtBarFonts.h"
#include "playback/study_bar/ISrtBarGrip.h"
#include "playback/study_bar/ScreenState.h"
#include "playback/study_bar/TLabelAgent.h"
#include "subtitles/ISubtitleManager.h"
#include "subtitles/TSrtHandle_base.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QScreen>
#include <QStyleHints>
#include <QUrl>

#include <algorithm>

namespace {

// Item i of the size menu stands for 14 + 2 * i points, so the 20 items run from 14 to 52.
constexpr int kFirstSize = 14;
constexpr int kSizeStep = 2;
constexpr int kSizeItems = 20;
constexpr int kFallbackSize = 18;
constexpr int kSharedMenuTail = 3;  // the last popup items stay with the bar
// The order matters: ApplyFontAndEffect addresses these styles by index, with 0 following the
// chosen font colour and 1 and 2 keeping their own.
const char *kStyleNames[] = {"curfont", "RdHint", "RdHint_Speak"};

QAction *newAction(QObject *owner, const char *name, const QString &text) {
  auto *action = new QAction(text, owner);
  action->setObjectName(name);
  return action;
}

QRect screenRect(const QWidget *widget) {
  const QScreen *screen = widget->screen() ? widget->screen() : QGuiApplication::primaryScreen();
  return screen ? screen->geometry() : QRect(0, 0, 1024, 768);
}

}  // namespace

TFmSrtBar::TFmSrtBar(Tmp_base &player, QWidget *parent)
    : QWidget(parent, Qt::FramelessWindowHint | Qt::Tool), TSrtBarSentence(player) {
  setObjectName("FmSrtBar");
  FormCreate();
}

TFmSrtBar::~TFmSrtBar() = default;

void TFmSrtBar::FormCreate() {
  const QRect screen = screenRect(this);
  setMinimumHeight(10);
  setMinimumWidth(screen.width() - 20);
  setGeometry(10, 10, screen.width() - 20, 40);
  setAutoFillBackground(true);
  QPalette teal = palette();
  teal.setColor(QPalette::Window, QColor::fromRgb(ColorToQRgb(kClTeal)));
  setPalette(teal);

  // The design label gives the plain label its look, then goes.
  auto *LbEngBase = new QLabel(" ", this);
  LbEngBase->setObjectName("LbEngBase");
  LbEngBase->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  LbEngBase->setWordWrap(true);
  // The size menu does not exist yet at this point, so SizeOfItem computes the size from the
  // constants instead of reading an item.
  LbEngBase->setFont(QFont(font().family(), SizeOfItem(kDefaultSizeItem)));
  LbEng = new TSnvAATntLabel(this);
  LbEng->setObjectName("LbEng");
  LbEng->CopyFromLabel(*LbEngBase);
  delete LbEngBase;
  LbEng->setMinimumHeight(10);

  AAEng = new TAATextW(this);
  AAEng->setObjectName("AAEng");
  AAEng->setMinimumHeight(10);
  AAEng->Text().SetAlignment(Qt::AlignHCenter | Qt::AlignTop);
  AAEng->Text().SetWordWrap(true);
  // At least three styles must exist, because later code takes items 0 to 2 without checking the
  // count.
  TFontLabels &styles = AAEng->Fonts();
  while (styles.Count() < 3) styles.Add();
  for (int i = 0; i < 3; ++i) styles.GetItem(i)->SetName(kStyleNames[i]);
  AAEng->SetColor(kClTeal);
  AAEng->Loaded();  // set up: from now on every change redraws and resizes it
  // The filter stays on the labels when they move to the grip panel, so their mouse events still
  // reach LabelMouse there.
  for (QWidget *label : {static_cast<QWidget *>(LbEng), static_cast<QWidget *>(AAEng)})
    label->installEventFilter(this);

  CreatePopupMenu();
  setAcceptDrops(true);
  m_agent = new TLabelAgent(this);
  m_agent->Bind(LbEng, AAEng, this);
  m_agent->Reparent(this, 0, 0);
  m_agent->SetPopup(PopupMenu1);
  hide();
  // Nothing is loaded yet; ResetLabel enables these once a subtitle is.
  for (QAction *action : {ActSave, actsaveAs, ActSaveAsScript}) action->setEnabled(false);
}

// The order of the entries is part of the contract: iniAfterallFmCreate splits the menu by
// position, and the size items are looked up by index. A new entry shifts that split.
void TFmSrtBar::CreatePopupMenu() {
  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName("PopupMenu1");
  useAAtext1 = newAction(this, "useAAtext1", "Anti-aliased text");
  PopLBsetfont = newAction(this, "PopLBsetfont", "Font...");
  Mufontsize_base = new QMenu("Font size", PopupMenu1);
  Mufontsize_base->setObjectName("Mufontsize_base");
  m_sizeGroup = new QActionGroup(this);
  for (int i = 0; i < kSizeItems; ++i) {
    QAction *item = Mufontsize_base->addAction(QString::number(kFirstSize + i * kSizeStep));
    item->setCheckable(true);
    // An action group is exclusive by default, so checking one size unchecks the previous one.
    m_sizeGroup->addAction(item);
  }
  PopJumpAsNoteTime = newAction(this, "PopJumpAsNoteTime", "Jump as note time");
  N1 = newAction(this, "N1", "Show/hide subtitle");
  popTransparency = newAction(this, "popTransparency", "Transparency");
  PopLBsetfont_Effect = newAction(this, "PopLBsetfont_Effect", "Effect...");
  N3 = newAction(this, "N3", QString());
  N3->setSeparator(true);
  PopupMenu1->addAction(useAAtext1);
  PopupMenu1->addAction(PopLBsetfont);
  PopupMenu1->addMenu(Mufontsize_base);
  for (QAction *a : {PopJumpAsNoteTime, N1, popTransparency, PopLBsetfont_Effect, N3})
    PopupMenu1->addAction(a);
  // Hidden entries still count in the menu's actions(), so they keep their places in the split
  // between shared and own items.
  for (QAction *hidden : {PopJumpAsNoteTime, popTransparency, PopLBsetfont_Effect, N3})
    hidden->setVisible(false);
  // setChecked does not emit triggered, so this marks the default size without applying a font or
  // saving options.
  Mufontsize_base->actions().at(kDefaultSizeItem)->setChecked(true);

  ActSave = newAction(this, "ActSave", "Save");
  actsaveAs = newAction(this, "actsaveAs", "Save as...");
  ActSaveAsScript = newAction(this, "ActSaveAsScript", "Save as script...");
  ActShowAutoGenSubT = newAction(this, "ActShowAutoGenSubT", "Dictation by waveform");
  ActLrcTrimmer = newAction(this, "ActLrcTrimmer", "LRC trimmer...");
  PopupMenu1->addAction(ActLrcTrimmer);
  connect(PopLBsetfont, &QAction::triggered, this, &TFmSrtBar::PopLBsetfontClick);
  connect(PopLBsetfont_Effect, &QAction::triggered, this, &TFmSrtBar::PopLBsetfontClick);
  connect(m_sizeGroup, &QActionGroup::triggered, this, &TFmSrtBar::setfontsize_18Click);
  connect(ActSave, &QAction::triggered, this, &TFmSrtBar::ActSaveExecute);
  connect(actsaveAs, &QAction::triggered, this, &TFmSrtBar::actsaveAsExecute);
  connect(ActSaveAsScript, &QAction::triggered, this, &TFmSrtBar::ActSaveAsScriptExecute);
  connect(ActShowAutoGenSubT, &QAction::triggered, this, &TFmSrtBar::ActShowAutoGenSubTExecute);
  connect(ActLrcTrimmer, &QAction::triggered, this, [this] {
    if (m_commands) m_commands->RunLrcTrimmer();
  });
  connect(useAAtext1, &QAction::triggered, this, [this] {
    if (m_commands) m_commands->RunUseAAText();
  });
  connect(N1, &QAction::triggered, this, [this] {
    if (m_commands) m_commands->RunShowHideSub();
  });
  connect(PopupMenu1, &QMenu::aboutToShow, this, [this] {
    if (m_commands) m_commands->PreparePopup(PopupMenu1);
  });
}

// After every window exists: the shared subtitle menu, and the windowed font.
void TFmSrtBar::iniAfterallFmCreate() {
  const QList<QAction *> items = PopupMenu1->actions();
  // The menu has nine entries, so the first six, up to popTransparency, are shared, and
  // PopLBsetfont_Effect, N3 and ActLrcTrimmer stay. The size check makes sure at least one entry
  // is left to share.
  if (m_commands && items.size() >= 4)
    m_commands->SetSharedSubtitleMenu(items.mid(0, items.size() - kSharedMenuTail));
  // The colours of styles 1 and 2 are kept before the first ApplyFontAndEffect, which writes them
  // back with each new font. Reading them ahead of the early return makes them available to later
  // calls even without a sample label.
  m_styleColor1 = AAEng->Fonts().GetItem(1)->Font().Color;
  m_styleColor2 = AAEng->Fonts().GetItem(2)->Font().Color;
  if (!m_fonts || !m_fonts->SampleLabel(false)) return;
  const TSnvAATntLabel *sample = m_fonts->SampleLabel(false);
  const TAATextFont font{sample->font(), sample->FontColor()};
  ApplyFontAndEffect(&font, &m_fonts->SampleEffect(false));
}

// The font comes with its colour, so the bar shows what the font window
// shows, whatever panel its label sits in.
void TFmSrtBar::ApplyFontAndEffect(const TAATextFont *font, const TAAEffect *effect) {
  {
    // The lock covers the group of changes and ends with the inner block, so Changed below runs
    // after it is released.
    TAAUpdateLock lock(*AAEng);
    TFontLabels &styles = AAEng->Fonts();
    if (font) {
      LbEng->setFont(font->Font);
      LbEng->SetFontColor(font->Color);
      AAEng->SetTextFont(*font);
      styles.GetItem(0)->SetFont(*font);
      styles.GetItem(1)->SetFont({font->Font, m_styleColor1});
      styles.GetItem(2)->SetFont({font->Font, m_styleColor2});
    }
    if (effect) {
      AAEng->Text().SetFontEffect(*effect);
      styles.GetItem(0)->SetEffect(*effect);
    }
  }
  AAEng->Changed();
  LbEng->update();
  // Without a new font the current item is checked again, which leaves the size choice as it was.
  CheckFontSizeItem(font ? font->Font.pointSize() : SizeOfItem(FontSizeTag));
}

int TFmSrtBar::SizeOfItem(int index) const {
  if (!Mufontsize_base) return kFirstSize + index * kSizeStep;
  const QList<QAction *> items = Mufontsize_base->actions();
  bool ok = false;
  // The size is read from the item's text, without any mnemonic sign. An index outside the menu,
  // or text that is not a number, gives 18.
  const int size =
      index >= 0 && index < items.size() ? items.at(index)->text().remove('&').toInt(&ok) : 0;
  return ok ? size : kFallbackSize;
}

// The largest size not above `size`; the first item for smaller sizes.
void TFmSrtBar::CheckFontSizeItem(int size) {
  const QList<QAction *> items = Mufontsize_base->actions();
  int index = 0;
  while (index < items.size() && SizeOfItem(index) <= size) ++index;
  // The loop stops one past the match. Size 19 passes 14, 16 and 18, stops at index 3 and steps
  // back to 2, which is 18; size 60 ends on the last item, 52. A font set in pixels reports -1 and
  // lands on the first item.
  if (index > 0) --index;
  FontSizeTag = index;
  items.at(index)->setChecked(true);
}

void TFmSrtBar::ApplyFontSizeItem() {
  const int size = SizeOfItem(FontSizeTag);
  for (QWidget *label : {static_cast<QWidget *>(AAEng), static_cast<QWidget *>(LbEng)}) {
    QFont f = label->font();
    f.setPointSize(size);
    label->setFont(f);
  }
  AAEng->SetTextFont({AAEng->font(), AAEng->FontColor()});
  if (!m_fonts) return;
  // The size also goes into the sample label of the current screen, because ApplyLabelStyle copies
  // that sample at the next switch and would otherwise bring the old size back.
  if (TSnvAATntLabel *sample = m_fonts->SampleLabel(MainScreenState == kScreenFull)) {
    QFont f = sample->font();
    f.setPointSize(size);
    sample->setFont(f);
  }
  m_fonts->SaveOptions();
}

void TFmSrtBar::setfontsize_18Click(QAction *item) {
  FontSizeTag = static_cast<int>(Mufontsize_base->actions().indexOf(item));
  ApplyFontSizeItem();
}

void TFmSrtBar::PopLBsetfontClick() {
  if (!m_fonts) return;
  m_fonts->EditSubtitleFont(MainScreenState == kScreenFull);
  m_fonts->SaveOptions();
}

// Display hooks.

// The window is auto-sized: in full screen it takes the height of its text.
void TFmSrtBar::ShowText(const QString &text) {
  TSrtBarSentence::ShowText(text);
  m_agent->SetText(text);
  // The width stays, and the height follows the text down to the minimum of 10. While the label
  // sits in the grip panel this window is not resized.
  if (m_agent->HostControl() == this) resize(width(), std::max(m_agent->Height(), minimumHeight()));
}

bool TFmSrtBar::IsAAMode() const { return m_agent->isAA(); }

void TFmSrtBar::ResetLabel() {
  TSrtBarSentence::ResetLabel();
  AAEng->Text().SetLines({});
  LbEng->setText(" ");
  if (Controls()) m_agent->SetisAA(Controls()->UseAAText());
  FitLabelWidth();
  const bool loaded = Loaded();
  for (QAction *action : {ActSave, actsaveAs, ActSaveAsScript}) action->setEnabled(loaded);
}

void TFmSrtBar::SetAAMode(bool on) {
  // The top is read before the change of mode and set again after it, so the text stays at the
  // same height when the other label takes over.
  const int top = m_agent->Top();
  m_agent->SetisAA(on);
  m_agent->SetTop(top);
  m_agent->SetPopup(PopupMenu1);
  FitLabelWidth();
}

// Placement.

void TFmSrtBar::ReparentLabel() {
  // Any other state, or a windowed one without a grip, leaves the label with its present host;
  // width and popup are still renewed.
  if (MainScreenState < 2 && m_grip)
    m_agent->Reparent(m_grip->GripPanel(), 0, 0);
  else if (MainScreenState == kScreenFull)
    m_agent->Reparent(this, 0, 0);
  FitLabelWidth();
  m_agent->SetPopup(PopupMenu1);
}

void TFmSrtBar::FitLabelWidth() {
  const QWidget *host = m_agent->HostControl();
  if (!host) return;
  // Leaves 20 pixels of the host free: a host of 800 gives 780, one of 30 gives 10, and anything
  // narrower also gives 10, so the width cannot become zero or negative. Equal limits then fix the
  // label at that width.
  const int w = host->width() >= 30 ? host->width() - 20 : 10;
  m_agent->SetWidthConstraints(w, w);
  m_agent->SetWidth(w);
}

void TFmSrtBar::FitTextHeight(int roomPx) {
  // Starts at the chosen size and goes down by 2 until the text fits. From 20 it tries 20, 18, 16
  // and 14, then stops even if the text is still too high, since 12 is below the first size.
  // FontSizeTag is not changed, so the next, perhaps shorter, text starts from the chosen size
  // again.
  for (int size = SizeOfItem(FontSizeTag);; size -= kSizeStep) {
    QFont f = LbEng->font();
    if (f.pointSize() != size) {
      f.setPointSize(size);
      LbEng->setFont(f);
      AAEng->SetTextFont({f, AAEng->FontColor()});
    }
    LbEng->adjustSize();
    // adjustSize measures the height at the label's preferred width, which
    // its width limits may then narrow: measure at the width it keeps.
    if (LbEng->wordWrap()) LbEng->resize(LbEng->width(), LbEng->heightForWidth(LbEng->width()));
    if (m_agent->Height() <= roomPx || size - kSizeStep < kFirstSize) return;
  }
}

void TFmSrtBar::SetStayOnTop(bool on) {
  // Changing window flags makes Qt hide the window, so its place and visibility are noted first
  // and restored afterwards.
  const QRect place = geometry();
  const bool visible = isVisible();
  setWindowFlag(Qt::WindowStaysOnTopHint, on);
  setWindowFlag(Qt::WindowDoesNotAcceptFocus, on);
  setGeometry(place);
  if (visible) show();
}

// A window colour the compositor can key out; without a colour key the window
// background is made translucent instead, for the rest of the run.
// The anti-aliased control blends onto the same colour, so its edges match.
void TFmSrtBar::SetBackground(bool fullScreen) {
  // Once the player reports no colour key, UseColorKey stays false, so later calls take the
  // translucent branch in both directions.
  if (UseColorKey && fullScreen && Player().GetColorKey() == kNoColorKey) UseColorKey = false;
  if (!UseColorKey) {
    setAttribute(Qt::WA_TranslucentBackground, fullScreen);
    setAutoFillBackground(!fullScreen);
    AAEng->Text().SetTransparent(fullScreen);
    return;
  }
  const TColor color = fullScreen ? static_cast<TColor>(Player().GetColorKey()) : kClTeal;
  QPalette p = palette();
  p.setColor(QPalette::Window, QColor::fromRgb(ColorToQRgb(color)));
  setPalette(p);
  AAEng->SetColor(color);
}

void TFmSrtBar::ApplyLabelStyle(bool fullScreen) {
  if (!m_fonts) return;
  TSnvAATntLabel *sample = m_fonts->SampleLabel(fullScreen);
  if (!sample) return;
  LbEng->AssignEffects(*sample);
  LbEng->setFont(sample->font());
  AAEng->SetTextFont({sample->font(), sample->FontColor()});
  AAEng->Text().SetFontEffect(m_fonts->SampleEffect(fullScreen));
  AAEng->Changed();
}

// The full-screen action must already hold the wanted state, since the direction is read from its
// check. The order of the steps matters, because the later ones rely on the screen state set on
// the way.
void TFmSrtBar::SwitchFullScreen(QObject *sender) {
  if (!m_fullScreen) return;
  IFullScreenSteps &host = *m_fullScreen;
  host.CloseCompareWindow();
  // Read before the other steps and put back near the end, so the waveform choice survives
  // whatever the layout steps do to it.
  const bool waveform = host.ShowWformChecked();
  const bool full = host.FullScreenChecked();
  if (full && !host.FilmBottomLayoutChecked()) {
    host.RunFilmBottomLayout();
    // Remembers that the switch itself changed the layout. Leaving full screen then restores the
    // normal one, while a film-bottom layout the learner had chosen is left alone.
    m_layoutSwitchedHere = true;
  } else if (!full && m_layoutSwitchedHere) {
    host.RunNormalLayout();
  }
  host.SetFullScreenButton(sender, full);
  if (full) {
    // Keeps the state to return to: a maximized window goes from 1 to 3 and later back to 1.
    ScreenStateBeforeFull = MainScreenState;
    MainScreenState = kScreenFull;
  } else {
    MainScreenState = ScreenStateBeforeFull;
  }
  SetBackground(full);
  // Pending events run here and at the later calls like it, so handlers can be entered while the
  // switch is half done, with MainScreenState already changed.
  QCoreApplication::processEvents();
  Player().SetFullScreen(full);
  host.SetTopBaseLayoutEnabled(!full);
  // The bar shows in full screen when a main subtitle is loaded. Windowed it is hidden, because
  // the label then lives in the grip panel.
  if (full && MainSubtLoaded()) {
    SetStayOnTop(true);
    show();
  } else {
    hide();
  }
  host.SetNoteInFullScreenVisible(full);
  ApplyLabelStyle(full);
  // Needs the new MainScreenState to pick the host, and comes before the main window is hidden,
  // which would take a label still inside it along.
  ReparentLabel();
  QCoreApplication::processEvents();
  m_agent->SetPopup(PopupMenu1);
  if (!full) {
    host.DockNoteWindowBack();
    QCoreApplication::processEvents();
  }
  host.MoveControlPanel(full);
  host.SetMainWindowVisible(!full);
  QCoreApplication::processEvents();
  host.SetShowWformChecked(waveform);
  if (full) {
    FitLabelWidth();
    m_agent->Refresh();
  } else if (m_layoutSwitchedHere) {
    // Cleared this late because the flag is tested twice on the way out, first for the normal
    // layout and here for the final one.
    m_layoutSwitchedHere = false;
    host.ReapplyLayout();
  }
}

void TFmSrtBar::FormEndDock() {
  if (MainScreenState != kScreenFull) return;
  const int screenHeight = screenRect(this).height();
  // A bar dropped in the lower half is anchored by its bottom edge, held at least 20 pixels above
  // the screen's end. On a height of 1080, y 900 with height 60 gives 960, while y 1040 gives 1060
  // instead of 1100.
  m_agent->Anchored = y() > screenHeight / 2;
  if (m_agent->Anchored) m_agent->AnchorBottom = std::min(y() + height(), screenHeight - 20);
}

// Saving.

void TFmSrtBar::SaveHandle(bool askName) {
  TSrtHandle_base *handle = MainHandle();
  if (!handle) return;
  // The pending edit has to be applied before GetModified is asked, or a plain save could find
  // nothing changed and leave that edit out.
  if (m_commands) m_commands->CommitEditorEdits();
  // A plain save of an unchanged subtitle writes nothing, while "save as" goes on regardless.
  if (!askName && !handle->GetModified()) return;
  QString error;
  // Results other than Failed pass without a message.
  if (SaveSubtitleHandle(handle, askName, &error) == SubtitleSaveResult::Failed)
    QzMessageBox(error.isEmpty() ? SaveErrorText(handle->FileName, {}) : error);
}

void TFmSrtBar::ActSaveExecute() { SaveHandle(false); }

void TFmSrtBar::actsaveAsExecute() { SaveHandle(true); }

void TFmSrtBar::ActSaveAsScriptExecute() {
  if (m_commands) m_commands->RunScriptExport();
}

void TFmSrtBar::ActShowAutoGenSubTExecute() {
  if (m_commands) m_commands->RunWaveformDictation();
}

// Mouse and drops.

bool TFmSrtBar::eventFilter(QObject *watched, QEvent *event) {
  // Returning true keeps the event from the label; LabelMouse does so for moves that drag the bar
  // and for the release that ends a drag.
  if ((watched == LbEng || watched == AAEng) && LabelMouse(watched, event)) return true;
  return QWidget::eventFilter(watched, event);
}

// In full screen the label drags the bar (after the system's drag distance);
// windowed, presses and moves go to the main window's grip panel.
bool TFmSrtBar::LabelMouse(QObject *watched, QEvent *event) {
  const auto *label = static_cast<QWidget *>(watched);
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      const auto *e = static_cast<QMouseEvent *>(event);
      if (e->button() != Qt::LeftButton) return false;
      if (MainScreenState == kScreenFull) {
        // Keeps the distance from the bar's corner to the cursor. With the bar at (10, 10) and a
        // press at (110, 30) it is (100, 20), so a cursor at (160, 30) moves the bar to (60, 10)
        // and the grabbed point stays under it.
        m_dragOffset = e->globalPosition().toPoint() - pos();
        m_dragging = false;
      } else if (m_grip) {
        // Adding the label's position turns its own coordinates into those of its parent, the grip
        // panel.
        m_grip->GripMousePress(e->position().toPoint() + label->pos());
      }
      return false;
    }
    case QEvent::MouseMove: {
      const auto *e = static_cast<QMouseEvent *>(event);
      // Windowed moves are passed on with or without a pressed button, so the panel can follow
      // plain hovering too.
      if (MainScreenState != kScreenFull) {
        if (m_grip) m_grip->GripMouseMove(e->position().toPoint() + label->pos());
        return false;
      }
      if (!(e->buttons() & Qt::LeftButton)) return false;
      const QPoint target = e->globalPosition().toPoint() - m_dragOffset;
      // The distance is tested until the drag begins; after that even the smallest move is
      // followed.
      if (!m_dragging &&
          (target - pos()).manhattanLength() < QGuiApplication::styleHints()->startDragDistance())
        return false;
      m_dragging = true;
      move(target);
      return true;
    }
    case QEvent::MouseButtonRelease:
      // A click without a drag is left to the label. After a drag the new place decides the
      // anchoring.
      if (!m_dragging) return false;
      m_dragging = false;
      FormEndDock();
      return true;
    default:
      return false;
  }
}

void TFmSrtBar::dragEnterEvent(QDragEnterEvent *event) {
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void TFmSrtBar::dropEvent(QDropEvent *event) {
  QStringList paths;
  // The drag was accepted for any URL, so those that are not local files are sorted out here, and
  // a drop with none left does nothing.
  for (const QUrl &url : event->mimeData()->urls())
    if (url.isLocalFile()) paths << url.toLocalFile();
  if (m_commands && !paths.isEmpty()) m_commands->DropFiles(paths);
}
