#pragma once

#include "export/convert/TDxConverterBase.h"

#include <memory>

class TdcdspManager;
class TvobFtHandle_green;

// The audio converter over a media file: opens the file as the player would
// render it, then keeps one audio branch and puts the grabber (with an
// optional band-pass stage and an unfiltered second branch) in place of its
// renderer. Its writer is the WAV writer.
class TDxAudioConverter : public TDxConverterBase {
 public:
  TDxAudioConverter();
  ~TDxAudioConverter() override;

  // False (after the message "the file does not exist!") when the file is
  // missing: the operation ends there without another word.
  virtual bool OpenSource(const QString &path);
  bool ConnectWriter(IBaseFilter *grabber, TDxWriterSlot &slot, int index,
                     const QString &name) override;
  bool BuildGraph() override;
  void TearDownGraph() override;
  bool InsertGrabber(IBaseFilter *renderer, IBaseFilter *dspFilter, TDxWriterSlot &slot,
                     REFCLSID classId) override;
  // Adds the band-pass and channel stages: to a DSP filter found in the graph,
  // else through a new TdcdspManager. ok tells whether a stage is in place.
  virtual void InsertBandpass(bool &ok);
  virtual std::unique_ptr<TQzDxWriter_Base> CreateWriter(int index);
  virtual qint64 GetPosition() { return GetCurrentPosition(); }

  QString SourcePath() const { return sourcePath_; }
  // The band-pass and channel stages may be inserted.
  bool DspFlag = false;

  // "<name>_by.<extension>": the unfiltered branch's output.
  static QString SecondOutputName(const QString &name);

 protected:
  // The audio renderer of the kept stream; none when nothing is to be converted.
  ComPtr<IBaseFilter> ChooseAudioRenderer();
  // Connects the decoded sound to the first filter of the grabber branch, in
  // the type the two agree on first: what the renderer had.
  virtual HRESULT ConnectDecoded(IPin *decoded, IBaseFilter *to);
  void DropVideo();

  QString sourcePath_;
  std::unique_ptr<TdcdspManager> dspManager_;
  ComPtr<IBaseFilter> dspFilter_;
  std::unique_ptr<TvobFtHandle_green> dvdChain_;
};
