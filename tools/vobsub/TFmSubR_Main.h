#pragma once

#include <QObject>

#include <functional>
#include <memory>

class IVobSubPrompts;
class TFmSubR_01;
class TFmSubR_06;
class TVobSubMessageBoxes;

// The VobSub time-code extraction the subtitle manager runs when a media file has
// only a VobSub subtitle: asks for the stream and the SRT name, reads the ".sub"
// file and writes the display times of the chosen stream as an SRT file with
// empty texts. The caller creates it for one call, then calls FreeWorkForms and
// frees it. Main thread only.
class TFmSubR_Main : public QObject {
  Q_OBJECT
 public:
  // Shows the stream dialog modally; tests answer it instead.
  using DialogRunner = std::function<void(TFmSubR_06 &dialog)>;

  explicit TFmSubR_Main(QObject *parent = nullptr);
  ~TFmSubR_Main() override;

  // `srtFile` in: the proposed SRT path; out: the path written. False (nothing
  // written, the path unchanged) when a file is missing, the dialog is cancelled
  // or reading or writing fails (with a message).
  bool ExtractTimeCodes(const QString &idxFile, QString *srtFile);
  void FreeWorkForms();

  // Test seams: the boxes and the dialog's answer (not owned; nullptr restores the real ones).
  void SetPrompts(IVobSubPrompts *prompts);
  void SetDialogRunner(DialogRunner runner);
  TFmSubR_01 *WorkForm() const { return m_work.get(); }
  TFmSubR_06 *Dialog() const { return m_dialog.get(); }

 private:
  void createWorkForms();
  bool extract(const QString &idxFile, QString *srtFile);
  bool writeSrt(const QString &srtFile);

  std::unique_ptr<TVobSubMessageBoxes> m_boxes;
  IVobSubPrompts *m_prompts;
  DialogRunner m_runner;
  std::unique_ptr<TFmSubR_01> m_work;
  std::unique_ptr<TFmSubR_06> m_dialog;
};
