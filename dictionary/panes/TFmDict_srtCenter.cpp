/*
 * Connects the host program, the dictionary set and the dictionary windows. Lookups arrive as
 * subtitle sentences, typed text or single words, are rendered to a page by m_set and reach the
 * pane through ShowBody. Long loads pump the event loop to show progress, so m_busy keeps a second
 * load or a text lookup from starting inside one. The last text and its kind are remembered, so
 * that it can be looked up again after the dictionaries or the display options change. The pane
 * and the profile window are created on first use and owned here.
 */
#include "dictionary/panes/TFmDict_srtCenter.h"

#include "dictionary/engine/TBuildBasicwdFreqTb.h"
#include "dictionary/engine/TirregularTb.h"
#include "dictionary/panes/IDictionaryHost.h"
#include "dictionary/panes/TDictBrowser.h"
#include "dictionary/panes/TFmDict_FilterTb_set.h"
#include "dictionary/panes/TFmDict_Wb.h"
#include "dictionary/panes/TFmDict_dics_set.h"
#include "dictionary/panes/TFmDict_profileArticle.h"
#include "foundation/LongOperation.h"
#include "foundation/ProgramPaths.h"
#include "foundation/TUnicIniFile.h"
#include "foundation/UiLanguage.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QListWidget>

bool DictFollowsSubtitle = false;
int DictSentenceGuard = kSentenceGuardIdle;
// The subtitle file whose words were loaded last by ShowDictPane; opening the pane again for the
// same file skips the preload.
QString DictPreloadedSubtitle;

namespace {

const QString kSection = QStringLiteral("FmDict_srtCenter");

// Any pending event may run in here, including a click that calls back into the centre.
void pump() { QCoreApplication::processEvents(); }

// The pane's progress words, in the UI language.
QString paneText(const char *key, const char *english) {
  return UiText("FmDict_Wb", key, QLatin1String(english));
}

// Sets the sentence guard for a lookup and clears it on every way out.
class SentenceGuard {
 public:
  SentenceGuard() { DictSentenceGuard = kSentenceGuardRunning; }
  ~SentenceGuard() { DictSentenceGuard = kSentenceGuardIdle; }
};

// The hourglass over the pane and its page while words are preloaded.
class PaneCursor {
 public:
  explicit PaneCursor(TFmDict_Wb *pane) : m_pane(pane) {
    if (!m_pane) return;
    m_pane->setCursor(Qt::WaitCursor);
    // The viewport is a widget of its own and may carry its own cursor, which would hide the one
    // set on the pane.
    m_pane->Browser()->viewport()->setCursor(Qt::WaitCursor);
  }
  ~PaneCursor() {
    if (!m_pane) return;
    m_pane->unsetCursor();
    m_pane->Browser()->viewport()->unsetCursor();
  }

 private:
  TFmDict_Wb *m_pane;
};

// Splits typed text into one word or phrase a line, trimmed and without blank lines: "run\n\n go "
// gives "run" and "go".
QStringList linesOf(const QString &text) {
  QStringList lines;
  for (const QString &line : text.split(u'\n')) {
    const QString word = line.trimmed();
    if (!word.isEmpty()) lines.append(word);
  }
  return lines;
}

}  // namespace

TFmDict_srtCenter::TFmDict_srtCenter(IDictionaryHost *host, QWidget *parent)
    : QWidget(parent), m_host(host) {
  setObjectName(QStringLiteral("FmDict_srtCenter"));
  LoadSettings();
  TirregularTb::ReloadShared();
  ApplyLangToForm(this);
}

TFmDict_srtCenter::~TFmDict_srtCenter() = default;

void TFmDict_srtCenter::LoadSettings() {
  if (!SetsIniFile.isEmpty()) {
    TIniFile ini(SetsIniFile);
    FisStudyOnly = ini.ReadString(kSection, "FisStudyOnly", "0") == "1";
    FIsUseProFtDb = ini.ReadString(kSection, "FIsUseProFtDb", "0") == "1";
    FfilterTbFFname = ini.ReadString(kSection, "FfilterTbFFname", {});
  }
  // Both flags describe the stored filter table, so they are reset together with it when no table
  // is named and the default one is taken.
  if (FfilterTbFFname.isEmpty()) {
    FisStudyOnly = FIsUseProFtDb = false;
    FfilterTbFFname = TFmDict_FilterTb_set::DefaultFilterTableFile();
  }
}

void TFmDict_srtCenter::SaveSettings() {
  if (SetsIniFile.isEmpty()) return;
  try {
    TIniFile ini(SetsIniFile);
    ini.WriteString(kSection, "FisStudyOnly", FisStudyOnly ? "1" : "0");
    ini.WriteString(kSection, "FIsUseProFtDb", FIsUseProFtDb ? "1" : "0");
    ini.WriteString(kSection, "FfilterTbFFname", FfilterTbFFname);
  } catch (const EIniFileException &e) {
    qWarning("dictionary settings not saved: %s", e.what());
  }
}

void TFmDict_srtCenter::CloseCentre() {
  SaveSettings();
  DictFollowsSubtitle = false;
}

void TFmDict_srtCenter::InitDictionaries() {
  // The guard is not tested here, unlike in the other loads: ReloadDictionaries calls this while
  // it already holds the busy state, and the work must still be done.
  BusyGuard busy(m_busy);
  TFmDict_dics_set::LoadDictList(m_files, false, m_host ? m_host->UserDictPath() : QString());
  m_set.Open(
      FfilterTbFFname, FisStudyOnly,
      [this](int word, int dict, int count, int) { ShowLoadingProgress(word, dict, count); },
      m_files);
}

void TFmDict_srtCenter::ShowDictPane() {
  // Only the first call builds the pane. The host's caption is read before the build and put back
  // afterwards, and the pump lets the interim text be painted before the constructor blocks the
  // thread.
  if (!m_pane) {
    // The caption tells of the build only while it lasts.
    const QString caption = m_host ? m_host->StatusCaption() : QString();
    if (m_host) m_host->ShowStatusCaption(paneText("Text_Building", "building dict ......."));
    pump();
    m_pane = std::make_unique<TFmDict_Wb>(*this, m_host);
    if (m_host) m_host->ShowStatusCaption(caption);
  }
  if (m_pane->ContentInOwnWindow()) m_pane->show();
  pump();
  m_pane->SetStatus(paneText("Text_Starting", "ini ......."));
  pump();
  UpdateProfileSource();
  if (m_host && m_host->SubtitleLoaded()) {
    const QString name = m_host->MainSubtitleFile();
    // File names are told apart by their exact spelling here.
    if (name != DictPreloadedSubtitle) {
      PreloadSubtitleWords();
      DictPreloadedSubtitle = name;
    }
    DictFollowsSubtitle = true;
  }
  m_pane->SetStatus(m_pane->PaneTitle() + "  " + paneText("Text_Ready", " ok!"));
  pump();
}

// The guarded entry for callers from outside. The work is in Preload, which ReloadDictionaries can
// call directly because it holds the guard itself; going through this method there would return
// without loading.
void TFmDict_srtCenter::PreloadSubtitleWords() {
  BusyGuard busy(m_busy);
  if (!busy) return;
  Preload();
}

void TFmDict_srtCenter::Preload() {
  if (!m_host || !m_host->SubtitleLoaded() || m_host->MainSubtitleFile().isEmpty()) return;
  BusyCursorGuard hourglass;
  pump();
  QElapsedTimer clock;
  clock.start();
  if (m_pane) {
    m_pane->SetStatus(paneText("Text_Loading", " dicts loading  .......... "));
    pump();
  }
  // Works without a pane too: the cursor object then does nothing, and the status lines are
  // skipped.
  PaneCursor cursor(m_pane.get());
  QString error;
  if (!m_set.LoadSubtitle(m_host->MainSubtitleFile(), &error) && m_pane) m_pane->SetStatus(error);
  m_set.PreloadSubtitle();
  ++m_preloads;
  if (m_pane)
    m_pane->SetStatus(m_pane->PaneTitle() + "  " +
                      paneText("Text_Loaded", "Loading over!  %1 ms ;  wd count=%2")
                          .arg(clock.elapsed())
                          .arg(m_set.Set().WordSet1().words.Count()));
}

void TFmDict_srtCenter::ShowLoadingProgress(int wordPos, int dictPos, int dictCount) {
  if (m_pane)
    m_pane->SetStatus(paneText("Text_LoadingDict", "%1 ; dict=%2/%3")
                          .arg(wordPos)
                          .arg(dictPos + 1)
                          .arg(dictCount));
  PumpMessagesThrottled();
}

// Sentences come from playback, so they are dropped unless a medium is open and the main timer
// runs, and also while "auto" is down or a load is busy. The guard turns away a sentence that
// arrives while another is still being looked up. The text is remembered before rendering, so it
// can be repeated even when no page came out.
void TFmDict_srtCenter::LookupSentence(const QString &text) {
  if (text.trimmed().isEmpty() || !m_pane || m_pane->AutoDown() || m_busy.IsBusy()) return;
  if (!m_host || !m_host->MediaOpen() || !m_host->MainTimerRunning()) return;
  if (DictSentenceGuard == kSentenceGuardRunning) return;
  SentenceGuard guard;
  m_lastText = text;
  m_lastWasSentence = true;
  QString body;
  if (m_set.LookupSentenceHtml(text, body)) ShowBody(body, true);
}

// Drops what belongs to the sentence of a subtitle that is no longer wanted. A typed text stays
// remembered and its page stays visible, because the text and the page are checked by separate
// flags.
void TFmDict_srtCenter::ForgetSentence() {
  if (m_lastWasSentence) m_lastText.clear();
  if (m_pane && m_pageShowsSentence) m_pane->ClearPage();
  m_pageShowsSentence = false;
}

// Unlike a sentence this needs no running player and no pane: the text is remembered either way,
// and ShowBody skips a missing pane.
void TFmDict_srtCenter::LookupTypedText(const QString &text) {
  if (text.trimmed().isEmpty() || m_busy.IsBusy()) return;
  m_lastText = text;
  m_lastWasSentence = false;
  QString body;
  if (m_set.Set().RenderWordSet2Html(linesOf(text), body)) ShowBody(body);
}

void TFmDict_srtCenter::LoadTextWords(const QString &text, bool filter,
                                      const TextLanguage *lesson) {
  BusyGuard busy(m_busy);
  if (!busy) return;
  BusyCursorGuard hourglass;
  m_set.LoadTextWords(text, filter, lesson);
}

// Does not touch m_lastText, so a later repeat returns to the last sentence or typed text and not
// to this word. The neighbour list is replaced only on request; otherwise the list the learner is
// clicking through stays in place.
void TFmDict_srtCenter::LookupWord(const QString &word, bool withNeighbours) {
  const QString trimmed = word.trimmed();
  if (!m_pane) return;
  m_set.Set().LookupWord(trimmed);
  if (m_pane->ContentInOwnWindow()) m_pane->show();
  QString body;
  if (m_set.Set().RenderWordHtml(trimmed, body)) ShowBody(body);
  if (!withNeighbours) return;
  QStringList neighbours;
  m_set.Set().ListNeighbourWords(trimmed, neighbours);
  m_pane->dicLb->clear();
  m_pane->dicLb->addItems(neighbours);
}

QString TFmDict_srtCenter::GetSubtitleText() {
  if (!m_host || !m_host->SubtitleLoaded() || m_host->MainSubtitleFile().isEmpty()) return {};
  return m_set.SubtitleText();
}

void TFmDict_srtCenter::SetShowOption(bool on) {
  m_set.Set().SetShowLevel(on);
  // Renders the same text again, so that the page shows the changed option at once.
  RepeatLastLookup(false);
}

// With true, the host is asked for the sentence at the present position, since playback may have
// moved on during a reload; with false, or without a host, the remembered text is used. A typed
// text is repeated as it was in both cases.
void TFmDict_srtCenter::RepeatLastLookup(bool sentenceAtPosition) {
  if (!m_lastWasSentence) {
    LookupTypedText(m_lastText);
    return;
  }
  LookupSentence(sentenceAtPosition && m_host ? m_host->SentenceTextAt() : m_lastText);
}

void TFmDict_srtCenter::ReloadDictionaries() {
  {
    // The inner block ends the busy state before the repeat. Both lookups return at once while
    // m_busy is set, so without the block the page would keep the old dictionaries' text.
    BusyGuard busy(m_busy);
    if (!busy) return;
    InitDictionaries();
    if (!m_host || !m_host->SubtitleLoaded()) return;
    Preload();
  }
  RepeatLastLookup(true);
}

void TFmDict_srtCenter::btnSetDictsClick() {
  QStringList files;
  // Only the answer counts here; the list in files is not used, because InitDictionaries collects
  // it again into m_files.
  if (TFmDict_dics_set::LoadDictList(files, true, m_host ? m_host->UserDictPath() : QString()))
    ReloadDictionaries();
}

void TFmDict_srtCenter::btnSetFilterTableClick() {
  if (!TFmDict_FilterTb_set::EditFilterTables(FisStudyOnly, FIsUseProFtDb, FfilterTbFFname)) return;
  // The edited choice is stored before the slow reload, which opens the dictionaries with the new
  // table.
  SaveSettings();
  ReloadDictionaries();
}

bool TFmDict_srtCenter::BuildWordClassFreqTable() { return TBuildBasicwdFreqTb().Build(); }

void TFmDict_srtCenter::UpdateProfileSource() {
  if (m_profile) m_profile->SetSrtSourceEnabled(m_host && m_host->SubtitleLoaded());
}

void TFmDict_srtCenter::PausePlayer() {
  if (m_host) m_host->PauseByUser();
}

void TFmDict_srtCenter::ShowArticleProfile() {
  if (!m_profile) m_profile = std::make_unique<TFmDict_profileArticle>(*this);
  m_profile->show();
  UpdateProfileSource();
  // btnShowDicClick leaves the profile window minimised, and show alone does not restore a
  // minimised window.
  if (m_profile->isMinimized()) m_profile->showNormal();
  m_profile->raise();
  PausePlayer();
}

void TFmDict_srtCenter::ShowBody(const QString &body, bool sentence) {
  // ForgetSentence reads this flag to decide whether the visible page has to go with the subtitle.
  m_pageShowsSentence = sentence;
  if (m_pane) m_pane->ShowHtml(body);
}
