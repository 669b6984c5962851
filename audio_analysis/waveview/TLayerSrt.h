#pragma once

#include "audio_analysis/waveview/TWavSrtPt.h"
#include "foundation/BusyGuard.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>

#include "subtitles/TSrtHandle_base.h"

class QMouseEvent;
class QPainter;
class QSize;
class TWFPManager;

// The sentence-mark layer: the begin and end marks of the rows on the page,
// drawn over the wave, and what the mouse does with them: drag a boundary,
// make or resize a selection, set A-B loops, add, move and delete rows.
// Edits go to the bound subtitle handle, whose events feed the undo steps and
// whose change notices (with this layer as source) reach the other views.
// Main thread.
class TLayerSrt : public QObject {
 public:
  // Notice kinds this layer sends through the handle's changed callback.
  enum Notice {
    kNoticeAdded = 0,
    kNoticeDeleted = 2,
    kNoticeMovedAlong = 3,
    kNoticeEdgeSet = 4,
    kNoticeDragStep = 5,
    kNoticeRowPicked = 8,
  };
  // The edit kinds of the handle's before and after events raised here.
  static constexpr quint8 kEditDragStarted = 6;
  static constexpr quint8 kEditWaveRowDeleted = 9;

  static constexpr quint32 kRowColor = 0xFF007F00;
  static constexpr quint32 kCurrentRowColor = 0xFF00FF00;
  static constexpr quint32 kHoverColor = 0xFF00FFFF;
  static constexpr quint32 kClickColor = 0xFFFFFF00;

  explicit TLayerSrt(TWFPManager &manager);

  void Bind(TSrtHandle_base *handle);
  void Resize(const QSize &size);
  void Clear();
  void Paint(QPainter &painter) const;
  // Marks the point of the handle's current row and redraws.
  void SelectCurrentSentence();
  // Recomputes the points and redraws the marks (after every edit).
  void Recalc_paint();
  // Draws the marks of the points as they are.
  void Redraw();
  // Ctrl (key 17) released with no other modifier during an established
  // drag: the neighbour no longer moves along.
  void CtrlKeyUp(int key, Qt::KeyboardModifiers modifiers);

  void MouseDown(QMouseEvent *event);
  void MouseMove(QMouseEvent *event);
  void MouseUp(QMouseEvent *event);

  // Set from the first move of a boundary drag until the release; the note
  // panes leave their caret alone meanwhile.
  bool Dragging() const { return m_dragEstablished; }
  bool SelectionRange(qint64 &xA, qint64 &xB) const;
  const BusyFlag &RedrawBusy() const { return m_redrawing; }

  // The screen cursor numbers shown over the zones: the A-B pen, below the
  // band, a new selection, a selection edge, the play strip, a mark, page
  // back, page forward (eight; fewer leave the arrow).
  void SetZoneCursors(const QList<int> &numbers) { m_zoneCursors = numbers; }

  // Edits at a column of the page.
  // Each gives the row it changed, -1 when nothing changed.
  int SetEdgeAtX(int x, bool end);
  int AddSentenceAt(int x);
  int DeleteSentence();
  // The main window's merge, insert and delete actions by the selection.
  void UpdateSelectionActions();

 private:
  struct Drag {
    int Point = -1;
    int Row = -1;
    bool End = false;
    int Offset = 0;  // mouse x minus the mark's x at the press
    int Moves = 0;
    bool Along = false;  // Ctrl held: the neighbour moves along at the release
    bool WasPaused = false;
    int LastX = 0;
  };
  struct Selection {
    bool Active = false;
    bool Resizing = false;
    bool Moved = false;
    int Fixed = 0;  // the edge that stays
    int Moving = 0;
  };

  TSrtHandle_base *handle() const { return m_handle.data(); }
  bool isLrcRtf() const;
  bool withEnds() const;
  bool abMode() const;
  qint32 roundTime(qint64 t) const;
  qint32 timeAtX(int x) const;
  void notify(int kind, int row, qint32 timeMs);
  void paintMark(QPainter &painter, int x, bool end, int lineTop, quint32 color);

  // Mouse steps.
  void startDrag(const TWavSrtPt::Hit &hit, int x, bool ctrl);
  void dragTo(int x);
  void endDrag(int x, int y);
  qint32 writeDragged(int x, bool merge);
  bool endSelection(int x, int y);
  void abClick(bool left, int x);
  // The edit a right click makes, and the note that names it (empty when nothing changed).
  QString rightEdit(int x, Qt::KeyboardModifiers modifiers);
  void showEditNote(int x, int y, const QString &note);
  void showZoneCursor(int x, int y);
  void plainClick(int x, int y);

  TWFPManager &m_manager;
  QPointer<TSrtHandle_base> m_handle;
  QImage m_image;
  Drag m_drag;
  bool m_dragEstablished = false;
  Selection m_selection;
  TWavSrtPt::Hit m_hover;
  int m_pressX = 0;
  int m_rememberedRow = -1;
  QList<int> m_zoneCursors;
  BusyFlag m_redrawing;
  BusyFlag m_recalculating;
};
