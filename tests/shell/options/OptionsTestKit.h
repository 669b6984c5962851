#pragma once

#include "foundation/UiLanguage.h"
#include "shell/options/IFileAssociations.h"
#include "shell/options/IOptionsHost.h"
#include "shell/options/IOptionsNoteWindow.h"
#include "shell/options/IOptionsViewerWindow.h"
#include "shell/options/TFmOptions.h"
#include "support/ScriptedMessageBox.h"

#include <QTemporaryDir>

#include <functional>
#include <memory>

class TFmSrtBar;
class Tmp_base;

// Also the UI language, registered while the fake lives.
class FakeOptionsHost : public IOptionsHost, public IUiLanguage {
 public:
  FakeOptionsHost() : m_saved(SetUiLanguage(this)) {}
  ~FakeOptionsHost() override { SetUiLanguage(m_saved); }
  FakeOptionsHost(const FakeOptionsHost &) = delete;
  FakeOptionsHost &operator=(const FakeOptionsHost &) = delete;

  int UiLangId() override { return langId; }
  void ApplyLangToForm(QWidget *) override {}
  bool FirstRun() override { return firstRun; }
  bool MaximiseButtonDown() override { return maximised; }
  bool PaneCaptionsShown() override { return captions; }
  void SetPaneCaptionsShown(bool on) override { captions = on; }
  bool RmEngineChecked() override { return rmEngine; }
  void SetRmEngine(bool on) override { rmEngine = on; }
  bool UseAAText() override { return useAA; }
  void SetUseAAText(bool on) override { useAA = on; }
  void SetSpellLive(bool on) override { spellLive = on; }
  void RunSpellCheckSetup() override { ++spellSetups; }
  void SaveMainVariables() override { ++variableSaves; }
  IOptionsViewerWindow *SubtitleViewer() override { return viewer; }

  int langId = 0;
  bool firstRun = false;
  bool maximised = false;
  bool captions = true;
  bool rmEngine = false;
  bool useAA = true;
  bool spellLive = false;
  int spellSetups = 0;
  int variableSaves = 0;
  IOptionsViewerWindow *viewer = nullptr;

 private:
  IUiLanguage *m_saved;
};

class FakeNoteWindow : public IOptionsNoteWindow {
 public:
  bool NoteWindowShowing() override { return showing; }
  void SetNoteFont(const TFontSpec &font) override { noteFont = font; }
  void SetNoteTagFont(const TFontSpec &font) override { noteTagFont = font; }
  bool DictationParagraphMode() override { return paragraph; }
  void SetDictationFont(const TFontSpec &font) override { dictationFont = font; }
  void SetDictationTagFont(bool para, const TFontSpec &font) override {
    (para ? paraTagFont : lineTagFont) = font;
  }
  void SetNoteBackground(quint32 color) override { background = color; }
  void SetNoteIndents(int tagSpacing, int secondLine) override {
    spacing = tagSpacing;
    indent = secondLine;
  }
  void RedrawTeacherMarks() override { ++markRedraws; }
  void SetCodePage(int page) override { codePage = page; }

  bool showing = false;
  bool paragraph = false;
  TFontSpec noteFont, noteTagFont, dictationFont, lineTagFont, paraTagFont;
  quint32 background = 1;
  int spacing = -1;
  int indent = -1;
  int markRedraws = 0;
  int codePage = -1;
};

class FakeViewer : public IOptionsViewerWindow {
 public:
  void SetViewerFonts(const TFontSpec &t, const TFontSpec &tag) override {
    text = t;
    timeTag = tag;
  }
  void SetViewerBackground(quint32 color) override { background = color; }
  void SetViewerIndents(int tagSpacing, int secondLine) override {
    spacing = tagSpacing;
    indent = secondLine;
  }
  TFontSpec text, timeTag;
  quint32 background = 1;
  int spacing = -1;
  int indent = -1;
};

class FakeAssociations : public IFileAssociations {
 public:
  void ApplyAssociations(const TMediaExtList &v, const TMediaExtList &a) override {
    video = v;
    audio = a;
    ++calls;
  }
  TMediaExtList video, audio;
  int calls = 0;
};

// A settings folder and a program folder of their own, the program's globals
// pointed at them, and fakes for everything the window reaches.
class OptionsRig {
 public:
  OptionsRig();
  ~OptionsRig();

  std::unique_ptr<TFmOptions> Create();
  QByteArray Bytes(const QString &path) const;
  // Replaces a settings file by raw bytes.
  void WriteRaw(const QString &path, const QByteArray &bytes);
  // A Unicode settings file's text, written or read as the program keeps it (UTF-16LE, a mark).
  void WriteUnicode(const QString &path, const QString &text);
  QString UnicodeText(const QString &path) const;
  // The program's language files in the rig's program folder, for the texts the window reads
  // from them itself.
  void UseShippedLanguageFiles();

  QTemporaryDir userDir;
  QTemporaryDir programDir;
  FakeOptionsHost host;
  FakeNoteWindow note;
  FakeAssociations associations;
  std::unique_ptr<Tmp_base> player;
  ScriptedMessageBox messages;
  TOptionsDialogs dialogs;
  // What the font dialog answers; an empty name cancels.
  TFontSpec nextFont;
  // What the subtitle font dialog does before it closes with its result.
  std::function<int(QDialog &)> modal;
  // The subtitle bar the window gives its fonts to, when a test has one.
  TFmSrtBar *srtBar = nullptr;
};
