#pragma once

#include "platform/richedit/RichEditView.h"
#include "subtitle_views/panes/IRxScrollView.h"
#include "subtitles/ILinkNoteView.h"

#include <QPointer>

class IRxPaneEvents;
class TTntCustomRichEdit_Rx;

// The rich edit of time-linked panes (notes, dictations, the viewer): it
// tells its owner when the learner drags a scroll bar, keeps both scroll
// positions around a recolouring, carries the loading flag, and is the view
// its time-link engine scrolls and measures. Key and mouse events go to the
// owner's event sink first where it asks for them.
class TTntRich_Rx_Scroll : public RichEditView, public IRxScrollView, public ILinkNoteView {
  Q_OBJECT

 public:
  explicit TTntRich_Rx_Scroll(TTntCustomRichEdit_Rx *editor, QWidget *parent = nullptr);

  TTntCustomRichEdit_Rx *Editor() const { return m_editor; }
  // The window that owns the pane.
  QWidget *Host() const { return m_host; }
  void SetHost(QWidget *host) { m_host = host; }
  void SetEventSink(IRxPaneEvents *sink) { m_sink = sink; }

  // IRxScrollView.
  void SaveScrollPos() override;
  void RestoreScrollPos() override;
  void SetRedraw(bool on) override;
  void Invalidate() override;
  bool UserScrolling() const override { return m_userScroll; }
  bool Loading() const override { return m_loading; }
  void SetLoading(bool on) override { m_loading = on; }

  // ILinkNoteView.
  int ClientWidth() const override;
  int ClientHeight() const override;
  bool WordWrap() const override { return m_wordWrap; }
  void setWordWrap(bool on) override;
  void ScrollLines(int lines) override;
  void SetBusyCursor(bool busy) override;

 protected:
  void focusInEvent(QFocusEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;
  void keyReleaseEvent(QKeyEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;

 private:
  void scrollAction(int action);

  TTntCustomRichEdit_Rx *m_editor;
  QPointer<QWidget> m_host;
  IRxPaneEvents *m_sink = nullptr;
  int m_savedH = 0;
  int m_savedV = 0;
  bool m_userScroll = false;
  bool m_loading = false;
  bool m_wordWrap = true;
};
