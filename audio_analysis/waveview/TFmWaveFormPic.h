#pragma once

#include <QWidget>

#include <functional>

#include <memory>

class IWaveGainListener;
class IWaveViewHost;
class QAction;
class QDoubleSpinBox;
class QFrame;
class QLabel;
class QSlider;
class QToolButton;
class TWFPManager;
class Tmp_base;

// The waveform window: the wave with its sentence marks and play line, the
// amplitude slider, the page and zoom buttons, and the page-overlap options.
// Created once by the main window and docked into one of its panels. Main
// thread.
class TFmWaveFormPic : public QWidget {
 public:
  static constexpr int kDefaultAmplitude = 34;
  static constexpr int kDesignHeight = 104;

  TFmWaveFormPic(Tmp_base &player, IWaveViewHost &host, QWidget *parent = nullptr);
  ~TFmWaveFormPic() override;

  // The waveform of the open media (the project's waveform file), unless the
  // panel is disabled. Gives whether it loaded.
  bool LoadWaveForm();
  bool IsLoaded() const;
  void InitLayers();
  void DrawAtPos(qint64 t);
  // Moves the view into `panel`, and binds the buttons to the main window's
  // actions (`actions` gives one by name; nullptr for none).
  void AttachTo(QWidget *panel, const std::function<QAction *(const QString &)> &actions);
  // Applies the overlap options and loads the picture again.
  void Reload();
  // Shows the controls the interface mode offers.
  void ApplyMode(int progType);
  void StepOverlap(bool up);
  void UpdatePageHints();
  void UpdateOverlapLabel();
  // Enables the main window's merge, insert and delete actions by the
  // waveform selection.
  void UpdateSelectionActions();
  void SetPanelEnabled(bool on) { m_panelEnabled = on; }
  void SetGainListener(IWaveGainListener *listener) { m_gainListener = listener; }
  void SetLogAmplitude(bool on);
  bool LogAmplitude() const { return m_logAmplitude; }
  void ShowOptions(bool on);
  bool OptionsVisible() const;
  void SetToolPanelVisible(bool on);

  TWFPManager &Manager() { return *m_manager; }

  // Published handlers.
  void spinPageOverlap_minSecChange();
  void spinPageOverlap_MaxSecChange();
  void spinPageOverLap_PcntChange();
  void tbar_ampChange();
  void PnlWFormCtrlClose();
  void PnlWFormCtrl_optClose();

  // Controls, named as the language file knows them.
  QFrame *PnlWFormCtrl_L = nullptr;
  QSlider *tbar_amp = nullptr;
  QFrame *PnlPbox = nullptr;
  QFrame *PnlPboxR = nullptr;
  QFrame *PnlWFormCtrl = nullptr;
  QToolButton *btnWFormPagePre = nullptr;
  QToolButton *btnWFormPageNext = nullptr;
  QToolButton *btnWFormSectInc = nullptr;
  QToolButton *btnWFormsectDec = nullptr;
  QToolButton *btnWformOverlapInc = nullptr;
  QToolButton *btnWformOverlapDec = nullptr;
  QToolButton *btnWFormCtrlClose = nullptr;
  QFrame *PnlWFormCtrl_opt = nullptr;
  QLabel *lbPageOverlap = nullptr;
  QDoubleSpinBox *spinPageOverLap_Pcnt = nullptr;
  QDoubleSpinBox *spinPageOverlap_minSec = nullptr;
  QDoubleSpinBox *spinPageOverlap_MaxSec = nullptr;
  QToolButton *btnOptClose = nullptr;

 private:
  void buildControls();
  void buildOptions();
  void applyOverlap();

  Tmp_base &m_player;
  IWaveViewHost &m_host;
  std::unique_ptr<TWFPManager> m_manager;
  IWaveGainListener *m_gainListener = nullptr;
  bool m_panelEnabled = true;
  bool m_logAmplitude = false;
};
