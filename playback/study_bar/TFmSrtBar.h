#pragma once

#include "playback/study_bar/TSrtBarSentence.h"

#include <QWidget>

#include <memory>

class IFullScreenSteps;
class ISrtBarCommands;
class ISrtBarFonts;
class ISrtBarGrip;
class QAction;
class QActionGroup;
class QFont;
class QLabel;
class QMenu;
class TAAEffect;
class TAATextW;
struct TAATextFont;
class TLabelAgent;
class TSnvAATntLabel;

// The subtitle bar: the sentence logic of TSrtBarSentence drawn through a label
// agent, either in the main window's grip panel (windowed) or in this
// borderless topmost window floating over the video (full screen), where the
// learner can drag it. Created hidden at start-up; shown only in full screen
// with a subtitle. Main thread only.
class TFmSrtBar : public QWidget, public TSrtBarSentence {
 public:
  static constexpr int kDefaultSizeItem = 9;  // 32 pt

  explicit TFmSrtBar(Tmp_base &player, QWidget *parent = nullptr);
  ~TFmSrtBar() override;

  // The main window's and the options window's sides, registered at start-up.
  void SetGrip(ISrtBarGrip *grip) { m_grip = grip; }
  void SetFonts(ISrtBarFonts *fonts) { m_fonts = fonts; }
  void SetCommands(ISrtBarCommands *commands) { m_commands = commands; }
  void SetFullScreenSteps(IFullScreenSteps *steps) { m_fullScreen = steps; }
  TLabelAgent &Agent() { return *m_agent; }

  void iniAfterallFmCreate();
  // Either may be null: only the given one is applied.
  void ApplyFontAndEffect(const TAATextFont *font, const TAAEffect *effect);
  void CheckFontSizeItem(int size);
  void ApplyFontSizeItem();
  void SetAAMode(bool on);
  void SwitchFullScreen(QObject *sender);
  void ReparentLabel();
  void FitLabelWidth();
  // Shows the sentence in the font-size menu's size, or in the largest smaller
  // menu size whose text is no taller than `roomPx` (the smallest at least), so
  // that a long sentence is never cut. The stored fonts keep their size.
  void FitTextHeight(int roomPx);
  void SetStayOnTop(bool on);
  void SetBackground(bool fullScreen);
  void ApplyLabelStyle(bool fullScreen);
  void FormEndDock();

  // Menu and action handlers.
  void PopLBsetfontClick();
  void setfontsize_18Click(QAction *item);
  void ActSaveExecute();
  void actsaveAsExecute();
  void ActSaveAsScriptExecute();
  void ActShowAutoGenSubTExecute();

  TSnvAATntLabel *LbEng = nullptr;  // the plain label, made from the design label LbEngBase
  TAATextW *AAEng = nullptr;
  QMenu *PopupMenu1 = nullptr;
  QAction *useAAtext1 = nullptr;
  QAction *PopLBsetfont = nullptr;
  QMenu *Mufontsize_base = nullptr;
  QAction *PopJumpAsNoteTime = nullptr;
  QAction *N1 = nullptr;
  QAction *popTransparency = nullptr;
  QAction *PopLBsetfont_Effect = nullptr;
  QAction *N3 = nullptr;
  QAction *ActSave = nullptr;
  QAction *actsaveAs = nullptr;
  QAction *ActSaveAsScript = nullptr;
  QAction *ActShowAutoGenSubT = nullptr;
  QAction *ActLrcTrimmer = nullptr;
  int FontSizeTag = kDefaultSizeItem;  // the font-size menu's tag
  bool UseColorKey = true;

 protected:
  void ShowText(const QString &text) override;
  bool IsAAMode() const override;
  void ResetLabel() override;

  void dragEnterEvent(QDragEnterEvent *event) override;
  void dropEvent(QDropEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  void FormCreate();
  void CreatePopupMenu();
  void SaveHandle(bool askName);
  bool LabelMouse(QObject *watched, QEvent *event);
  int SizeOfItem(int index) const;

  ISrtBarGrip *m_grip = nullptr;
  ISrtBarFonts *m_fonts = nullptr;
  ISrtBarCommands *m_commands = nullptr;
  IFullScreenSteps *m_fullScreen = nullptr;
  TLabelAgent *m_agent = nullptr;
  QActionGroup *m_sizeGroup = nullptr;
  quint32 m_styleColor1 = 0;
  quint32 m_styleColor2 = 0;
  bool m_layoutSwitchedHere = false;
  QPoint m_dragOffset;
  bool m_dragging = false;
};
