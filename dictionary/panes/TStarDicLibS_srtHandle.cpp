#include "dictionary/panes/TStarDicLibS_srtHandle.h"

#include "foundation/FileUtils.h"
#include "subtitles/TLrcRtfHandle.h"
#include "subtitles/TSrtHandle.h"
#include "subtitles/TsrtH_Pool.h"

namespace {

// The handle the format converter would read the file with: the 8-bit twin
// for a file without a byte-order mark, except LRC-RTF (with its own hidden
// editor); the SRT reader for an extension no handle knows.
std::unique_ptr<TSrtHandle_base> handleFor(const QString &fileName) {
  TSrtHandle_base *made = nullptr;
  const bool rtf = TsrtH_Pool::ExtensionOf(fileName).compare(".lrc-rtf", Qt::CaseInsensitive) == 0;
  if (!rtf && FileHasNoBom(fileName)) TsrtH_Pool::CreateAnsiHandleByExt(fileName, made);
  if (!made) made = TsrtH_Pool::NewHandleByExt(fileName);
  if (!made) made = new TSrtHandle();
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
  QStringList words = m_handle ? DistinctWords(m_handle->GetTextsToList()) : QStringList();
  FilterWords(words);
  m_set->LookupWordSet1(words);
}

QString TStarDicLibS_srtHandle::SubtitleText() const {
  return m_handle ? m_handle->GetTextsAsString() : QString();
}
