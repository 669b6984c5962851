/*
 * Opens a subtitle as a handle that belongs to the caller alone. An export thus works on its own
 * rows, whether they come from disk or from the pool's main subtitle.
 */
#include "export/sentences/SentenceSubtitles.h"

#include "subtitles/TLrcRtfHandle.h"
#include "subtitles/TSrtHandle_base.h"
#include "subtitles/TsrtH_Pool.h"

std::unique_ptr<TSrtHandle_base> LoadSubtitleFile(const QString &file) {
  TSrtHandle_base *handle = nullptr;
  TsrtH_Pool::CreateHandleByExt(file, handle, false);
  std::unique_ptr<TSrtHandle_base> owned(handle);
  if (!owned) return owned;
  // A parent destroyed first would delete the handle under the unique_ptr.
  owned->setParent(nullptr);
  // The editor has to exist before LoadFromFile, since a dictation's rows need it.
  if (auto *dictation = dynamic_cast<TLrcRtfHandle *>(owned.get()))
    dictation->CreateOwnEditorFromFile(file);
  owned->LoadFromFile(file);
  return owned;
}

std::unique_ptr<TSrtHandle_base> OpenSentenceSubtitle(const QString &file) {
  const TSrtHandle_base *main = SubtitlePool ? SubtitlePool->GetMainHandle() : nullptr;
  if (!main || SubtitlePool->GetMainFileName().compare(file, Qt::CaseInsensitive) != 0)
    return LoadSubtitleFile(file);
  std::unique_ptr<TSrtHandle_base> copy;
  if (const auto *dictation = dynamic_cast<const TLrcRtfHandle *>(main))
    copy.reset(dictation->CloneDocument());
  else
    copy.reset(main->CloneByFileType());
  if (copy) copy->setParent(nullptr);
  return copy;
}
