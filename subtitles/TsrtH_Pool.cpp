/*
 * Keeps the three open subtitles and makes handles by file extension. The public load calls first
 * save or free what a place holds, then go through loadInto and LoadHandle to CreateHandleByExt,
 * which finds the class in kFactory. A place must be empty before loadInto, because the new
 * pointer overwrites the old one without deleting it. Problems are gathered in the caller's
 * message list rather than shown.
 */
#include "subtitles/TsrtH_Pool.h"

#include "foundation/FileUtils.h"
#include "foundation/TMediaFileManager.h"
#include "foundation/UpwardServices.h"
#include "subtitles/ISubtitleManager.h"
#include "subtitles/TKSCHandle.h"
#include "subtitles/TLrcHandle.h"
#include "subtitles/TLrcHandle_A.h"
#include "subtitles/TLrcRtfHandle.h"
#include "subtitles/TSSA_Base_Handle.h"
#include "subtitles/TSrtHandle.h"
#include "subtitles/TSrtHandle_A.h"
#include "subtitles/Tsmi_Base_Handle.h"

#include <QFileInfo>

TsrtH_Pool *SubtitlePool = nullptr;

namespace {

// Gives each class a plain function with the same signature, so the constexpr table can hold them
// as pointers.
template <class T>
TSrtHandle_base *make(QObject *owner) {
  return new T(owner);
}

struct FactoryRow {
  const char *ext;
  TSrtHandle_base *(*unicode)(QObject *);
  TSrtHandle_base *(*ansi)(QObject *);
};

// Searched in order; the first extension that matches wins. The rich-text
// LRC kind has no 8-bit class.
constexpr FactoryRow kFactory[] = {
    {".lrc", make<TLrcHandle>, make<TLrcHandle_A>},
    {".srt", make<TSrtHandle>, make<TSrtHandle_A>},
    {".lrc-rtf", make<TLrcRtfHandle>, nullptr},
    {".ssa", make<TSSAHandle>, make<TSSAHandle_A>},
    {".ass", make<TASSHandle>, make<TASSHandle_A>},
    {".ksc", make<TKSCHandle>, make<TKSCHandle_A>},
    {".smi", make<Tsmi_Base_Handle>, make<Tsmi_Base_Handle_A>},
    {".smil", make<Tsmi_Base_Handle>, make<Tsmi_Base_Handle_A>},
    {".sami", make<Tsmi_Base_Handle>, make<Tsmi_Base_Handle_A>},
};

// The whole extension is compared, so "a.lrc-rtf" doesn't stop at the ".lrc" row. Null when no row
// matches.
const FactoryRow *rowFor(const QString &fileName) {
  const QString ext = TsrtH_Pool::ExtensionOf(fileName);
  for (const FactoryRow &row : kFactory)
    if (ext.compare(QLatin1String(row.ext), Qt::CaseInsensitive) == 0) return &row;
  return nullptr;
}

bool fileExists(const QString &name) { return QFileInfo(name).isFile(); }

void tell(QStringList *messages, const QString &text) {
  if (messages) messages->append(text);
}

QString missingText(const QString &name) { return "can not find the file: \r\n" + name; }

QString fileNameOf(const TSrtHandle_base *handle) { return handle ? handle->FileName : QString(); }

}  // namespace

TsrtH_Pool::TsrtH_Pool(QObject *owner) : QObject(owner) {
  // A later pool leaves the global pointer and the factory alone; NewHandleByExt still gives its
  // handles to the first pool.
  if (SubtitlePool) return;
  SubtitlePool = this;
  TSrtHandle_base::SetFactory(
      [](const QString &fileName, QObject *handleOwner) -> TSrtHandle_base * {
        TSrtHandle_base *handle = NewHandleByExt(fileName);
        // NewHandleByExt makes the pool the parent; a handle from the factory must belong to the
        // owner its caller passed.
        if (handle) handle->setParent(handleOwner);
        return handle;
      });
}

TsrtH_Pool::~TsrtH_Pool() {
  // Frees the handles while SubtitlePool and the factory are still in place.
  FreeAll();
  if (SubtitlePool != this) return;
  SubtitlePool = nullptr;
  TSrtHandle_base::SetFactory(nullptr);
}

QString TsrtH_Pool::ExtensionOf(const QString &fileName) {
  // "film.en.srt" gives ".srt", while "C:\a.b\film" gives nothing, because a separator follows its
  // last dot.
  const qsizetype dot = fileName.lastIndexOf('.');
  if (dot < 0) return {};
  for (qsizetype i = dot + 1; i < fileName.size(); ++i)
    if (fileName[i] == '/' || fileName[i] == '\\' || fileName[i] == ':') return {};
  return fileName.mid(dot);
}

TSrtHandle_base *TsrtH_Pool::NewHandleByExt(const QString &fileName) {
  const FactoryRow *row = rowFor(fileName);
  return row ? row->unicode(SubtitlePool) : nullptr;
}

void TsrtH_Pool::CreateHandleByExt(const QString &fileName, TSrtHandle_base *&handle, bool hook) {
  handle = NewHandleByExt(fileName);
  if (!handle) return;
  if (hook) HookSubtitleHandle(handle);
  // Set at creation so that the code page is in place before LoadHandle reads the file.
  handle->UseCodePage = true;
  handle->CodePage = SubtitleCodePageChoice();
}

void TsrtH_Pool::CreateAnsiHandleByExt(const QString &fileName, TSrtHandle_base *&handle) {
  const FactoryRow *row = rowFor(fileName);
  // Null both for an unknown extension and for a kind without an 8-bit class, such as ".lrc-rtf".
  handle = row && row->ansi ? row->ansi(SubtitlePool) : nullptr;
}

bool TsrtH_Pool::LoadHandle(const QString &fileName, TSrtHandle_base *&handle, QString *error) {
  CreateHandleByExt(fileName, handle, false);
  // An extension without a handle class isn't an error, so true doesn't promise a handle; callers
  // must check for null.
  if (!handle || handle->LoadFromFile(fileName)) return true;
  // The text comes from the handle, so it is fetched before the delete.
  if (error) *error = handle->LastError();
  delete handle;
  handle = nullptr;
  return false;
}

bool TsrtH_Pool::loadInto(TSrtHandle_base *&place, const QString &fileName, QStringList *messages) {
  QString error;
  if (LoadHandle(fileName, place, &error)) {
    // A load that succeeded can still have a notice, so messages may be added even when the result
    // is true.
    if (place && !place->LoadNotice().isEmpty()) tell(messages, place->LoadNotice());
    return true;
  }
  tell(messages, error);
  return false;
}

QString TsrtH_Pool::GetMainFileName() const { return fileNameOf(Main); }
QString TsrtH_Pool::GetAux1FileName() const { return fileNameOf(Aux1); }
QString TsrtH_Pool::GetAux2FileName() const { return fileNameOf(Aux2); }

bool TsrtH_Pool::HandleOfFile(const QString &name, TSrtHandle_base *&handle) const {
  handle = nullptr;
  // Without this check an empty name would match a handle whose FileName is empty.
  if (name.isEmpty()) return false;
  for (TSrtHandle_base *candidate : {Main, Aux1, Aux2}) {
    if (candidate && candidate->FileName.compare(name, Qt::CaseInsensitive) == 0) {
      handle = candidate;
      return true;
    }
  }
  return false;
}

bool TsrtH_Pool::SaveAllIfModified() {
  bool allSaved = true;
  for (TSrtHandle_base *handle : {Main, Aux1, Aux2}) {
    if (!handle || !handle->GetModified()) continue;
    // Every result but Saved counts against the total, a cancelled save included, and no reason is
    // collected. saveAndFree differs: only Failed stops it.
    if (SaveSubtitleHandle(handle, false, nullptr) != SubtitleSaveResult::Saved) allSaved = false;
  }
  return allSaved;
}

void TsrtH_Pool::FreeAll() {
  // Works on the addresses of the members so that each is nulled after its delete.
  for (TSrtHandle_base **place : {&Main, &Aux1, &Aux2}) {
    delete *place;
    *place = nullptr;
  }
}

bool TsrtH_Pool::saveAndFree(TSrtHandle_base *&place, bool askName, bool saveAlways,
                             QStringList *messages) {
  if (!place) return true;
  // saveAlways writes the file even when nothing was modified.
  if (saveAlways || place->GetModified()) {
    QString error;
    if (SaveSubtitleHandle(place, askName, &error) == SubtitleSaveResult::Failed) {
      // Falls back to a general text for the file when the save gave no reason.
      tell(messages, error.isEmpty() ? SaveErrorText(place->FileName, QString()) : error);
      return false;
    }
  }
  delete place;
  place = nullptr;
  return true;
}

bool TsrtH_Pool::SaveAndFreeAll(QStringList *messages) {
  bool ok = saveAndFree(Main, false, false, messages);
  // The call stands left of "&& ok" so that it runs even after an earlier failure. Only a place
  // whose save failed stays filled.
  ok = saveAndFree(Aux1, false, false, messages) && ok;
  return saveAndFree(Aux2, false, false, messages) && ok;
}

bool TsrtH_Pool::LoadForMedia(const QString &mediaFile, QStringList *messages) {
  if (!SaveAndFreeAll(messages)) return false;
  const TMediaFileManager files{QList<TMediaFileManager::CdDrive>{}};
  auto [mainFile, aux1File] = files.FindSubtitleFiles(mediaFile, CurrentProjectDir());
  // A lone auxiliary file takes the main place, so the search never yields an auxiliary without a
  // main.
  if (mainFile.isEmpty()) std::swap(mainFile, aux1File);
  bool ok = mainFile.isEmpty() || loadInto(Main, mainFile, messages);
  // Tried even when the main file failed to load. Aux2 is left empty by this call.
  ok = (aux1File.isEmpty() || loadInto(Aux1, aux1File, messages)) && ok;
  return ok;
}

bool TsrtH_Pool::LoadMain(const QString &fileName, bool saveOld, bool askName,
                          QStringList *messages) {
  // Checked before anything is saved or freed, so a wrong name leaves the current subtitle open.
  if (!fileName.isEmpty() && !fileExists(fileName)) {
    tell(messages, missingText(fileName));
    return false;
  }
  if (saveOld) {
    // askName is passed twice: asking for a name also means saving an unmodified subtitle.
    if (!saveAndFree(Main, askName, askName, messages)) return false;
  } else {
    // Without saveOld, unsaved edits are dropped.
    delete Main;
    Main = nullptr;
  }
  return fileName.isEmpty() || loadInto(Main, fileName, messages);
}

bool TsrtH_Pool::loadAux(TSrtHandle_base *&place, const QString &fileName, QStringList *messages) {
  // The old handle goes first here, unlike in LoadMain, so a missing file leaves the place empty.
  // An empty name simply closes the subtitle.
  if (!saveAndFree(place, false, false, messages)) return false;
  if (fileName.isEmpty()) return true;
  if (!fileExists(fileName)) {
    tell(messages, missingText(fileName));
    return false;
  }
  return loadInto(place, fileName, messages);
}

bool TsrtH_Pool::LoadAux1(const QString &fileName, QStringList *messages) {
  return loadAux(Aux1, fileName, messages);
}

bool TsrtH_Pool::LoadAux2(const QString &fileName, QStringList *messages) {
  return loadAux(Aux2, fileName, messages);
}

// The callbacks belong to the handle objects, so this covers only those loaded now; a handle
// loaded later needs another call.
void TsrtH_Pool::DetachAuxCallbacks() {
  for (TSrtHandle_base *handle : {Aux1, Aux2}) {
    if (!handle) continue;
    handle->OnChanged = nullptr;
    handle->OnRowSelected = nullptr;
    handle->SaveDialog = nullptr;
    handle->OnBeforeEdit = nullptr;
    handle->OnAfterEdit = nullptr;
  }
}

bool CreateEmptyTextFile(const QString &fileName, QString *reason) {
  return SaveFileWhole(fileName, QByteArray("\xFF\xFE", 2), reason);
}
