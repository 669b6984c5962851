#pragma once

#include <QObject>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class ITransportHost;
class QAction;
class QComboBox;
class QLabel;
class QSlider;
class QTimer;
class QToolButton;
class QWidget;
class TMFOptsHandle;
class TMainTick;
class TStudyWindowRegistry;
class TSubManager;
class Tmp_base;

// The controls of the control panel the transport drives (made by the window).
struct TTransportWidgets {
  QSlider *position;
  QLabel *positionTime;
  QLabel *lengthTime;
  QToolButton *play;
  QToolButton *pause;
  QToolButton *stop;
  QToolButton *back;
  QToolButton *forward;
  QToolButton *previousSentence;
  QToolButton *sentenceHead;
  QToolButton *nextSentence;
  std::array<QToolButton *, 3> hideSubtitle;  // main, first and second auxiliary
  QComboBox *repeatPause;
  QToolButton *note;
  QToolButton *noteHere;
  QToolButton *screen;
  QSlider *speed;
  QLabel *speedLabel;
  QSlider *volume;
  // The study buttons that are enabled with the transport, the screen button among them.
  std::vector<QWidget *> studyButtons;
};

// The transport of the main window: the main timer and its tick, the play,
// pause, stop and step buttons, the position slider and its time labels, the
// speed and volume bars and the hide-subtitle buttons. Main thread only.
class TTransportControls : public QObject {
 public:
  struct TParts {
    Tmp_base &player;
    TStudyWindowRegistry &study;
    TMFOptsHandle &mediaOptions;                       // the open medium's options
    std::function<QAction *(const QString &)> action;  // the window's action of that name
    TTransportWidgets widgets;
    const TSubManager &subtitles;
  };
  // The main timer runs from here on; its tick waits while anything holds it.
  TTransportControls(TParts parts, ITransportHost &host);
  ~TTransportControls() override;

  // Once every form exists: the controls and their actions run.
  void ConnectTransportHandlers();

  // The main timer.
  TMainTick &MainTick() { return *m_tick; }
  // A tick, the end of a section or another step of the player runs, or a
  // window is busy: an open waits for its end.
  bool OthersRun();
  void SetTimerMainEnabled(bool on);
  bool TimerMainEnabled() const;

  // The controls before any medium, and as a medium opens.
  void paraini();
  void ResetPauseControls();
  void allBtnEnabled(bool on);
  void filmLengthINI();
  void iniAfterSlideUp();
  void SetPauseButton(QObject *sender, bool paused);
  void btnPlayClick();
  void TogglePauseSoon();
  // Slider and volume bar presses: area 0 on the thumb, 1 in the track, 2 elsewhere.
  void slider1MouseDownEx(int area);
  void slider1MouseUpEx(bool rightOfThumb);
  void tbarVolumeMouseDownEx(bool offThumb);
  void tbarVolumeMouseUpEx(bool leftButton, bool rightOfThumb);
  void TkbarSpeedPosChange();
  // The hide-subtitle buttons and their actions show one state; `clicked` is
  // the action that was clicked, if one was.
  void ActHideSubtMExecute(QAction *clicked = nullptr);
  void ActHideSubtAllExecute();
  void SetHideMainSubtitle(bool value);

 private:
  QAction *Action(const char *name) const;
  bool StepsRun();
  bool TickHeld();
  void FollowPlayPosition(bool timeTags);
  void ConnectTrackBars();
  void ConnectButtons();

  TParts m_parts;
  const TTransportWidgets &m_w;
  ITransportHost &m_host;
  std::unique_ptr<TMainTick> m_tick;
  QTimer *tmrBtnPause;
  int m_sliderPressArea = 2;
  bool m_sliderDragging = false;  // the left button is down on the position slider
  bool m_volumeOffThumb = false;
};
