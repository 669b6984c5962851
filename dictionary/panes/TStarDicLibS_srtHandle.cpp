#include "dictionary/panes/TStarDicLibS_srtHandle.h"

#include "subtitles/ISubtitleManager.h"
#include "subtitles/TLrcRtfHandle.h"
#include "subtitles/TSrtHandle.h"
#include "subtitles/TsrtH_Pool.h"

namespace {

// The handle the main subtitle is read with (TsrtH_Pool::CreateHandleByExt),
// so that a file without a byte-order mark is decoded as the player decodes it
// (UTF-8 when it is, else the learner's code page) and its words are those of
// the sentences the subtitle bar hands over; LRC-RTF with its own hidden
// editor; the SRT reader for an extension no handle knows.
std::unique_ptr<TSrtHandle_base> handleFor(const QString &fileName) {
  TSrtHandle_base *made = nullptr;
  TsrtH_Pool::CreateHandleByExt(fileName, made, false);
  if (!made) {
    made = new TSrtHandle();
    made->UseCodePage = true;
    made->CodePage = SubtitleCodePageChoice();
  }
  made->setParent(nullptr);
  if (auto *lrcRtf = dynamic_cast<TLrcRtfHandle *>(made)) lrcRtf->CreateOwnEditorFromFile(fileName);
  return std::unique_ptr<TSrtHandle_base>(made);
}

}  // namespace

TStarDicLibS_srtHandle::TStarDicLibS_srtHandle(const QString &programDir)
    : TStarDicLibS_srt(programDir) {}

TStarDicLibS_srtHandle::~TStarDicLibS_srtHandle() = default;

bool TStarDicLibS_srtHandle::LoadSubtitle(const QString &fileName, QString *error) {
  m_handle = handleFor(fileName);
  if (m_handle->LoadFromFile(fileName)) return true;
  if (error) *error = m_handle->LastError();
  m_handle->Clear();
  return false;
}

void TStarDicLibS_srtHandle::PreloadSubtitle() {
  const QStringList lines = m_handle ? m_handle->GetTextsToList() : QStringList();
  const TextLanguage lesson = m_set->JudgeText(lines);
  QStringList words = DistinctWords(lines);
  FilterWords(words, lesson);
  m_set->LookupWordSet1(words, lesson);
}

QString TStarDicLibS_srtHandle::SubtitleText() const {
  return m_handle ? m_handle->GetTextsAsString() : QString();
}
