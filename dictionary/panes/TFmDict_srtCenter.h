#pragma once

#include "dictionary/panes/TStarDicLibS_srtHandle.h"
#include "foundation/BusyGuard.h"

#include <QStringList>
#include <QWidget>

#include <memory>

class IDictionaryHost;
class TFmDict_Wb;
class TFmDict_profileArticle;

// Program-wide state of the dictionary: whether the subtitle bar's sentences
// are looked up (set once the pane was prepared for the loaded subtitle,
// cleared when the pane or the centre closes), the guard of a running sentence
// lookup, and the subtitle whose words were preloaded last.
extern bool DictFollowsSubtitle;
constexpr int kSentenceGuardIdle = -99;
constexpr int kSentenceGuardRunning = -88;
extern int DictSentenceGuard;
extern QString DictPreloadedSubtitle;

// The hidden centre of the dictionary: owns the set bound to the subtitle,
// the chosen dictionary files, the word-filter settings, the pane and the
// words profile. When the pane is prepared for a subtitle it looks all the
// subtitle's words up once; each sentence the subtitle bar then shows costs
// no dictionary search. Lookups arriving while it loads or preloads (message
// pumps let them in) are dropped, never queued. Main thread only.
class TFmDict_srtCenter : public QWidget {
 public:
  explicit TFmDict_srtCenter(IDictionaryHost *host, QWidget *parent = nullptr);
  ~TFmDict_srtCenter() override;

  void InitDictionaries();
  // Creates the pane when missing, shows it and prepares it for the loaded
  // subtitle (preloading a subtitle it has not preloaded yet).
  void ShowDictPane();
  void PreloadSubtitleWords();
  void ShowLoadingProgress(int wordPos, int dictPos, int dictCount);

  void LookupSentence(const QString &text);
  // Another lesson comes: the last one's sentence goes from the pane (a word
  // or text the learner looked up stays), so a place with no sentence shows none.
  void ForgetSentence();
  void LookupTypedText(const QString &text);
  // The words of `text` as word set 2, judged as they stand in `lesson` (the
  // text the words profile took them from) or in the text itself.
  void LoadTextWords(const QString &text, bool filter, const TextLanguage *lesson = nullptr);
  void LookupWord(const QString &word, bool withNeighbours);
  QString GetSubtitleText();
  void SetShowOption(bool on);
  void ReloadDictionaries();
  void btnSetDictsClick();
  void btnSetFilterTableClick();
  // False when a level table could not be written.
  bool BuildWordClassFreqTable();
  void UpdateProfileSource();
  void PausePlayer();
  void SaveSettings();
  // Creates the words profile once and shows it.
  void ShowArticleProfile();
  // The centre's close: saves its settings and stops following the subtitle.
  void CloseCentre();

  TFmDict_Wb *Pane() const { return m_pane.get(); }
  TFmDict_profileArticle *Profile() const { return m_profile.get(); }
  IDictionaryHost *Host() const { return m_host; }
  TStarDicLibS_srtHandle &DictSet() { return m_set; }
  const QStringList &DictFiles() const { return m_files; }
  bool Busy() const { return m_busy.IsBusy(); }
  int PreloadCount() const { return m_preloads; }

  bool FisStudyOnly = false;
  bool FIsUseProFtDb = false;
  QString FfilterTbFFname;

 private:
  void LoadSettings();
  void Preload();
  void RepeatLastLookup(bool sentenceAtPosition);
  void ShowBody(const QString &body, bool sentence = false);

  IDictionaryHost *m_host;
  TStarDicLibS_srtHandle m_set;
  QStringList m_files;
  std::unique_ptr<TFmDict_Wb> m_pane;
  std::unique_ptr<TFmDict_profileArticle> m_profile;
  BusyFlag m_busy;
  QString m_lastText;
  bool m_lastWasSentence = false;
  bool m_pageShowsSentence = false;  // the page shows a sentence's words
  int m_preloads = 0;
};
