/*
 * Holds one subtitle source and joins its rows into a script. The source is either a handle made
 * here by LoadFile and owned through m_own, or one lent by SetSourceHandle; m_source points to
 * whichever is current, and Join reads through it alone. Saving is static and takes the text from
 * the caller.
 */
#include "tools/script/TSubtitleScript.h"

#include "foundation/FileUtils.h"
#include "platform/win/TextEncoding.h"
#include "subtitles/TSrtHandle_base.h"
#include "subtitles/TsrtH_Pool.h"
#include "tools/codepage/TAnsiSubtitleFile.h"

TSubtitleScript::TSubtitleScript() = default;
TSubtitleScript::~TSubtitleScript() = default;

bool TSubtitleScript::LoadFile(const QString &path, int codePage, QString *error) {
  // m_source may point into m_own, so both are cleared together, before the first step that can
  // fail.
  m_own.reset();
  m_source = nullptr;
  m_sourceText.clear();
  TAnsiSubtitleFile file;
  if (!file.Load(path, error)) return false;
  m_sourceText = file.Decoded(codePage);
  m_own.reset(TsrtH_Pool::NewHandleByExt(path));
  if (!m_own) {
    if (error) *error = QStringLiteral("No subtitle reader for %1").arg(path);
    return false;
  }
  m_own->setParent(nullptr);  // ours, not the pool's: freed with the next load or with us
  m_own->LoadFromText(m_sourceText);
  m_source = m_own.get();
  return true;
}

// The old handle is freed before the new one is read, so never pass back the handle Source() gives
// after LoadFile. A null handle keeps the present source.
void TSubtitleScript::SetSourceHandle(const TSrtHandle_base *handle) {
  if (!handle) return;
  m_own.reset();
  m_source = handle;
  m_sourceText = handle->GetDocumentText();
}

QString TSubtitleScript::Separator(int style) {
  switch (style) {
    case kSpace:
      return QStringLiteral(" ");
    case kLine:
      return QStringLiteral("\r\n");
    default:
      return QStringLiteral("\r\n\r\n");
  }
}

QString TSubtitleScript::Join(int style, const QString &paragraphMark, bool numbered,
                              const QString &numberText) const {
  if (!m_source) return {};
  return m_source->JoinRawTexts(Separator(style), numberText, numbered, paragraphMark.trimmed());
}

QString TSubtitleScript::ProposedName(const QString &sourcePath) {
  const QString ext = TsrtH_Pool::ExtensionOf(sourcePath);
  return sourcePath.left(sourcePath.size() - ext.size()) + QStringLiteral(".txt");
}

// "talk.TXT" is kept, while "talk.srt" becomes "talk.srt.txt": an extension is added, not
// exchanged.
QString TSubtitleScript::ScriptFileName(const QString &chosen) {
  return chosen.endsWith(QStringLiteral(".txt"), Qt::CaseInsensitive)
             ? chosen
             : chosen + QStringLiteral(".txt");
}

bool TSubtitleScript::Save(const QString &script, const QString &path, QString *error) {
  QString reason;
  if (SaveWideTextLines(path, TextEncoding::splitLines(script), &reason)) return true;
  if (error) *error = SaveErrorText(path, reason);
  return false;
}
