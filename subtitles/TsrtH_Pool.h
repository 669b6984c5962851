#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class TSrtHandle_base;

// The main subtitle and the two auxiliary subtitles of the open media, and the
// factory that picks a handle class by file extension. One instance,
// SubtitlePool, lives for the whole run; handles it makes are its children and
// are freed when replaced. Views must not keep handles across a media change.
// Main thread only.
class TsrtH_Pool : public QObject {
 public:
  // The first pool becomes SubtitlePool and registers the factory for cloning.
  explicit TsrtH_Pool(QObject *owner = nullptr);
  ~TsrtH_Pool() override;

  // From the last '.' of the name, unless a folder separator or ':' follows.
  static QString ExtensionOf(const QString &fileName);
  // The Unicode class for the extension (owner: SubtitlePool), or nullptr.
  static TSrtHandle_base *NewHandleByExt(const QString &fileName);
  // NewHandleByExt, then (with `hook`) the subtitle manager's hooks, and the
  // code-page fields from the system language and the program settings.
  static void CreateHandleByExt(const QString &fileName, TSrtHandle_base *&handle, bool hook);
  // The 8-bit class for the extension (owner: SubtitlePool), or nullptr.
  static void CreateAnsiHandleByExt(const QString &fileName, TSrtHandle_base *&handle);
  // CreateHandleByExt without hooks, then the file loaded into it. A file
  // that can't be read or parsed leaves no handle: false, with the reason in
  // `error`. A name no handle class reads leaves none either, and gives true.
  static bool LoadHandle(const QString &fileName, TSrtHandle_base *&handle,
                         QString *error = nullptr);

  TSrtHandle_base *GetMainHandle() const { return Main; }
  TSrtHandle_base *GetAux1Handle() const { return Aux1; }
  TSrtHandle_base *GetAux2Handle() const { return Aux2; }
  QString GetMainFileName() const;
  QString GetAux1FileName() const;
  QString GetAux2FileName() const;
  // The first of main, first and second auxiliary named `name` without case.
  bool HandleOfFile(const QString &name, TSrtHandle_base *&handle) const;

  // Saves each modified handle; false when any save failed or was cancelled.
  bool SaveAllIfModified();
  void FreeAll();
  // The operations below show nothing: each failure adds the text to tell the
  // learner to `messages` (when given), and the caller shows them.
  //
  // Saves and frees the handles. A handle whose file could not be written is
  // kept with its edits and the result is false.
  bool SaveAndFreeAll(QStringList *messages = nullptr);
  // Replaces the subtitles with those found for the media, in its project
  // folder first. False when an old one couldn't be saved (the old subtitles
  // kept) or a found file can't be read or parsed (its place left empty).
  bool LoadForMedia(const QString &mediaFile, QStringList *messages = nullptr);
  // False when the file is missing (the old handle kept), the old handle
  // couldn't be saved (kept), or the file can't be read or parsed (the place
  // left empty).
  bool LoadMain(const QString &fileName, bool saveOld, bool askName,
                QStringList *messages = nullptr);
  bool LoadAux1(const QString &fileName, QStringList *messages = nullptr);
  bool LoadAux2(const QString &fileName, QStringList *messages = nullptr);
  // Edits of the auxiliary subtitles are neither reported nor recorded for undo.
  void DetachAuxCallbacks();

  TSrtHandle_base *Main = nullptr;
  TSrtHandle_base *Aux1 = nullptr;
  TSrtHandle_base *Aux2 = nullptr;

 private:
  // Saves (ask name only with `askName`) and frees the handle at `place`.
  // A write failure keeps it, tells the reason and gives false; a cancelled
  // save still frees it.
  bool saveAndFree(TSrtHandle_base *&place, bool askName, bool saveAlways, QStringList *messages);
  bool loadAux(TSrtHandle_base *&place, const QString &fileName, QStringList *messages);
  // LoadHandle into the empty `place`; false with the reason told when it failed.
  static bool loadInto(TSrtHandle_base *&place, const QString &fileName, QStringList *messages);
};

// The program's pool; null before start-up created it.
extern TsrtH_Pool *SubtitlePool;

// An empty UTF-16LE text file (the byte-order mark only); false when it
// couldn't be written.
bool CreateEmptyTextFile(const QString &fileName, QString *reason = nullptr);
