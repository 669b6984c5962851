/*
 * Builds the views of the two note editors and arranges them in a panel that sits in this window
 * or is docked into another widget. The project's NotePaneMode picks the visible panes and its
 * NotePaneShare splits the width: ApplyLayout applies the mode, then leaves the geometry to
 * applySplit. Panel resizes and splitter drags arrive in eventFilter and end in applySplit as
 * well, a drag storing the new share first.
 */
#include "notes/TFmNote.h"

#include "notes/INoteMainWindow.h"
#include "notes/NoteWindowRules.h"
#include "notes/TRhNotSubMgr_Note.h"
#include "platform/widgets/StayOnTop.h"
#include "subtitle_views/panes/TTntRich_Rx_Scroll.h"
#include "subtitles/TMFOptsHandle_base.h"
#include "subtitles/TTntRichEdit_Rx.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMouseEvent>

namespace {

void fillPanel(QWidget *panel, QWidget *child) {
  if (!panel->layout()) {
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
  }
  panel->layout()->addWidget(child);
}

qint32 paneMode(TMFOptsHandle_base *project) {
  return project ? project->NotePaneMode : TMFOptsHandle_base::kNotesOnly;
}

}  // namespace

// The manager's editor must have its name already, since the view copies it; setEngine gives it
// before TRhNoteMgr::SetupEditor calls here. IsDictation picks the panel, so it has to be final by
// then too.
IRxScrollView *TFmNote::SetupEditor(TRhNoteMgr &manager) {
  auto *view = new TTntRich_Rx_Scroll(manager.Editor());
  view->setObjectName(manager.Editor()->objectName());
  view->SetHost(this);
  view->SetEventSink(&manager);
  QPalette palette = view->palette();
  palette.setColor(QPalette::Base, QColor(0xC0, 0xDC, 0xC0));
  view->setPalette(palette);
  view->viewport()->setPalette(palette);
  view->viewport()->setAutoFillBackground(true);
  view->setFrameShape(QFrame::StyledPanel);
  fillPanel(manager.IsDictation ? PnlNoteSub : PnlNote, view);
  return view;
}

// A pane shown alone becomes the active one. With both shown the active pane stays as it is, and
// the dictation pane is taken only when there is none. Done's destructor clears m_layoutBusy on
// leaving the scope.
void TFmNote::ApplyLayout() {
  m_layoutBusy = true;
  struct Done {
    bool &busy;
    ~Done() { busy = false; }
  } done{m_layoutBusy};
  const qint32 mode = paneMode(Project());
  const bool both = mode == TMFOptsHandle_base::kNotesAndDictation;
  PnlNote->setVisible(mode != TMFOptsHandle_base::kDictationOnly);
  PnlNoteSub->setVisible(mode != TMFOptsHandle_base::kNotesOnly);
  split_LrcRtf->setVisible(both);
  LbCaptionNote->setVisible(mode != TMFOptsHandle_base::kDictationOnly);
  LbCaptionDcta->setVisible(mode != TMFOptsHandle_base::kNotesOnly);
  QCoreApplication::processEvents();
  if (mode == TMFOptsHandle_base::kNotesOnly) m_activePane = m_notePane.get();
  if (mode == TMFOptsHandle_base::kDictationOnly) m_activePane = m_dictationPane.get();
  if (both && !m_activePane) m_activePane = m_dictationPane.get();
  applySplit();
}

// Places the panes in PnlNoteMain: the note pane on the right at its share,
// the splitter left of it and the dictation pane in the rest.
void TFmNote::applySplit() {
  const QRect area = PnlNoteMain->rect();
  const qint32 mode = paneMode(Project());
  if (mode != TMFOptsHandle_base::kNotesAndDictation) {
    (mode == TMFOptsHandle_base::kDictationOnly ? PnlNoteSub : PnlNote)->setGeometry(area);
    return;
  }
  const TMFOptsHandle_base *project = Project();
  const int noteWidth =
      qBound(0, NoteSplitWidth(project ? project->NotePaneShare : 50, area.width(), kSplitterWidth),
             qMax(0, area.width() - kSplitterWidth));
  const int left = area.width() - noteWidth;
  PnlNote->setGeometry(left, 0, noteWidth, area.height());
  split_LrcRtf->setGeometry(left - kSplitterWidth, 0, kSplitterWidth, area.height());
  PnlNoteSub->setGeometry(0, 0, qMax(0, left - kSplitterWidth), area.height());
  LbCaptionNote->setFixedWidth(noteWidth);
}

// The width is kept as a share, not in pixels, so that applySplit can work out the panes again
// after a resize. Without a project a drag has no effect.
void TFmNote::moveSplitter(int noteWidth) {
  TMFOptsHandle_base *project = Project();
  if (!project) return;
  const int width = PnlNoteMain->width();
  noteWidth = qBound(0, noteWidth, qMax(0, width - kSplitterWidth));
  project->NotePaneShare =
      NoteSplitPercent(noteWidth, width, kSplitterWidth, project->NotePaneShare);
  applySplit();
  QCoreApplication::processEvents();
}

bool TFmNote::eventFilter(QObject *watched, QEvent *event) {
  if (watched == PnlNoteMain && event->type() == QEvent::Resize) applySplit();
  if (watched == split_LrcRtf && event->type() == QEvent::MouseMove) {
    const auto *mouse = static_cast<QMouseEvent *>(event);
    if (mouse->buttons() & Qt::LeftButton) {
      // The event's position is relative to the splitter, which moves during the drag, so it is
      // mapped to the panel first. Taking off half the splitter keeps its middle under the mouse:
      // in a panel 800 wide with the mouse at 500, the note pane gets 300 less half the splitter.
      const int x = split_LrcRtf->mapTo(PnlNoteMain, mouse->position().toPoint()).x();
      moveSplitter(PnlNoteMain->width() - x - kSplitterWidth / 2);
    }
  }
  return QWidget::eventFilter(watched, event);
}

void TFmNote::ActivatePane(TRhNoteMgr &manager) {
  m_activePane = &manager;
  TRhNoteMgr &other =
      &manager == m_notePane.get() ? static_cast<TRhNoteMgr &>(*m_dictationPane) : *m_notePane;
  manager.Editor()->SetHideSelection(false);
  other.Editor()->SetHideSelection(true);
  SetActiveLook(true);
}

void TFmNote::SetActiveLook(bool active) {
  // Both colours come from palette roles that are not written here, so repeated calls do not shift
  // them. Darkening WindowText itself would go darker with each call.
  const auto paint = [](QLabel *label, bool on) {
    QPalette p = label->palette();
    p.setColor(QPalette::Window, on ? p.color(QPalette::Highlight) : p.color(QPalette::Mid));
    p.setColor(QPalette::WindowText,
               on ? p.color(QPalette::HighlightedText) : p.color(QPalette::Dark).darker());
    label->setPalette(p);
  };
  paint(LbCaptionNote, active && m_activePane == m_notePane.get());
  paint(LbCaptionDcta, active && m_activePane == m_dictationPane.get());
}

void TFmNote::SetStayOnTop(bool on) { ::SetStayOnTop(this, on); }

void TFmNote::SetStatus(const QString &text) {
  setWindowTitle(text);
  LbCaptionDcta->setText(text);
}

void TFmNote::Dock(QWidget *host) {
  // This window is not remembered as a host, so DockBack still knows where the panel was docked
  // before it came here.
  if (host && host != this) m_lastHost = host;
  // The bands keep their places over the move.
  const bool moving = host && host != pnlall->parentWidget();
  if (moving) SaveCoolBar();
  if (host == this) {
    layout()->addWidget(pnlall);
  } else {
    hide();
    if (host) {
      pnlall->setParent(host);
      pnlall->setGeometry(host->rect());
    }
  }
  // QWidget::setParent hides the widget, so the panel must be shown again after a move. A null
  // host leaves it hidden under its old parent.
  pnlall->setVisible(host != nullptr);
  if (moving) LoadCoolBar();
  if (host) ShowCaptionBar(m_main.PaneCaptionsShown());
  ApplyLayout();
}

void TFmNote::DockBack() {
  if (pnlall->parent() == this && m_lastHost) {
    Dock(m_lastHost);
    QCoreApplication::processEvents();
  }
  hide();
}

void TFmNote::ShowCaptionBar(bool optionOn) {
  pnlCaptionMain->setVisible(optionOn && pnlall->parent() != this);
}

void TFmNote::PopupMenu(TNotePopup menu, const QPoint &globalPoint) {
  QMenu *popup = menu == TNotePopup::Note        ? PopRhNote
                 : menu == TNotePopup::Dictation ? PopRhNote_Lrc
                                                 : PopRhNote_Lrc_addSub;
  if (popup == PopRhNote) m_main.NotePopupShowing(popup);
  // exec returns only once the menu has closed; TRhNoteMgr::OnEditorMouseUp relies on that to
  // resume playback afterwards.
  popup->exec(globalPoint);
}
