#pragma once

#include "platform/win/TextEncoding.h"
#include "subtitles/TsrtRec.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

// What an edit did, carried by the before- and after-edit events.
enum SubtitleEditKind : quint8 {
  kEditTimes = 0,       // times of rows changed
  kEditInsert = 1,      // a row inserted
  kEditDelete = 2,      // rows deleted
  kEditAppend = 3,      // a row appended
  kEditMerge = 4,       // rows merged into the first
  kEditRowSet = 5,      // times and text of a row set
  kEditEdgeMoved = 7,   // a row edge moved without merging
  kEditEdgeMerged = 8,  // a row edge moved over rows that merged into it
  kEditSplit = 11,      // a row split at a time
};

using RowList = std::vector<std::unique_ptr<TsrtRec>>;

// A subtitle document: rows sorted by start, the file, the modified flag, the
// current row of the views and the hooks edits are reported through. Every
// format is a subclass; the SRT, LRC and LRC-RTF text builders live here so any
// handle can be saved in those formats. Main thread only.
class TSrtHandle_base : public QObject {
 public:
  // handle, kind, first row, last row (-1 or -9 where no row exists yet)
  using EditEvent = std::function<void(TSrtHandle_base *, quint8, int, int)>;
  // source, notice kind, from row, to row: stored and copied, never called here
  using ChangedCallback = std::function<void(QObject *, int, int, int)>;
  using RowSelectedCallback = std::function<void(QObject *)>;
  // Creates the handle class for a file name (nullptr when none fits); the
  // handle pool registers it for CloneByFileType.
  using Factory = std::function<TSrtHandle_base *(const QString &fileName, QObject *owner)>;

  explicit TSrtHandle_base(QObject *owner = nullptr);
  ~TSrtHandle_base() override;

  static void SetFactory(Factory factory);
  static QString GetEmptyTextPrefix() { return "No. "; }
  // "<i>" and "</i>" become a blank; a leading "<font ...>" wrapper is cut off.
  static QString StripSubtitleTags(const QString &text);

  // Why the last load or save failed; empty after success.
  QString LastError() const { return m_lastError; }
  // What a load that succeeded has to tell the learner: lines of an 8-bit
  // file that its code page does not read as written. Empty when nothing.
  QString LoadNotice() const;

  // --- virtual operations ---
  virtual void InitDefaults();
  virtual void Clear();
  virtual qint32 GetStart(int row) const;
  virtual qint32 GetEnd(int row) const;
  virtual QString GetText(int row) const;
  virtual QString GetRawText(int row) const;
  virtual int GetCount() const;
  virtual bool GetModified() const;
  virtual void SetStart(int row, qint32 ms);
  virtual void SetEnd(int row, qint32 ms);
  virtual void SetText(int row, const QString &text);
  virtual void SetRawText(int row, const QString &text);
  virtual void SetModified(bool modified);
  virtual void AfterLoad();
  virtual void NormalizeTimes();
  virtual void RebuildDisplayTexts();
  virtual QString CleanText(const QString &text) const;
  virtual void NumberEmptyTexts();
  virtual qint32 DefaultMediaEnd() const;
  virtual void Reset(bool unused = false);
  // A new handle of the class for this handle's file name holding a copy;
  // nullptr when no class fits. The caller owns it.
  virtual TSrtHandle_base *CloneByFileType(QObject *owner = nullptr) const;
  virtual void CopyTo(TSrtHandle_base *target) const;
  // Loads return false with LastError() set when the source can't be read.
  virtual bool LoadFromFile(const QString &name);
  virtual bool LoadFromText(const QString &text);
  virtual bool SaveIfModified();
  // Saves return false with LastError() set (the file and the system's reason);
  // a failed save leaves the old file whole.
  virtual bool SaveAs(const QString &name);
  virtual bool SaveSrt(const QString &name, bool useStoredText, int exclusion, bool keepEmpty);
  virtual bool SaveLrc(const QString &name);
  virtual bool SaveLrcRtf(const QString &name);
  virtual bool SaveTimesOnlyAs(const QString &name);
  virtual bool SaveLrcRtfRange(const QString &name, qint32 fromMs, qint32 toMs);
  virtual bool IsRowExcluded(int row, int exclusion) const;
  virtual QString BuildLrcText() const;
  virtual QString BuildSrtText(bool useStoredText, int exclusion, bool keepEmpty) const;
  virtual QString BuildLrcRtfText() const;
  virtual QString BuildLrcTimesText() const;
  virtual QString BuildSrtTimesText() const;
  virtual QString BuildLrcRtfRangeText(qint32 fromMs, qint32 toMs) const;
  virtual QString GetLrcRtfFooter() const { return {}; }
  virtual QString GetLrcRtfHeader() const { return {}; }
  virtual QString JoinRawTexts(const QString &separator, const QString &numberSeparator,
                               bool numbered, const QString &breakMarker) const;
  virtual QString GetDocumentText() const { return {}; }
  virtual int IndexOfTime(qint32 ms) const;
  virtual void SetRowTimesAndText(int row, qint32 start, qint32 end, const QString &text);
  virtual void SetRowTimes(int row, qint32 start, qint32 end);
  virtual void InsertRowNotify(int row);
  virtual void AppendRowNotify();
  virtual void DeleteRowNotify(int row);
  virtual void DeleteRowsNotify(int first, int last);
  virtual void MergeRowsNotify(int first, int last);
  virtual void DeleteRow(int row);
  virtual void DeleteRows(int first, int last);
  virtual void InsertRow(int row);
  virtual void InsertRowsFrom(const RowList &rows, int index);
  virtual void MergeRows(int first, int last);
  virtual void AppendRow();
  virtual void MoveBoundary(int row, bool startEdge, qint32 ms, bool merge, bool notify) {
    (void)row, (void)startEdge, (void)ms, (void)merge, (void)notify;
  }
  virtual int AddRowAtTime(qint32 ms, qint32 lengthMs) { return (void)ms, (void)lengthMs, -1; }
  virtual int SetEdgeAtTime(bool startEdge, qint32 ms) { return (void)startEdge, (void)ms, -1; }
  virtual void ShiftAll(qint32 ms, bool notify) { (void)ms, (void)notify; }
  virtual void AdjustGaps(qint32 ms) { (void)ms; }
  virtual void ShiftRange(int first, int last, qint32 ms, int edges, bool notify) {
    (void)first, (void)last, (void)ms, (void)edges, (void)notify;
  }

  // --- plain operations ---
  void SetRowCore(int row, qint32 start, qint32 end, const QString &text, bool withText);
  void AssignRowFrom(const TsrtRec &source, int row, bool withTexts);
  static void AssignRowTo(const TsrtRec &source, TsrtRec &target, bool withTexts);
  // A row's times as a save writes them: as the file held them while the row
  // keeps the times the load's repair gave it. Views show these, so a row the
  // file starts at 0 (held at 3 ms, as 0 stands for no time) reads as the file
  // says; GetStart and GetEnd give the times the program plays by.
  qint32 SavedStart(int row) const;
  qint32 SavedEnd(int row) const;
  QStringList GetTextsToList() const;
  QString GetTextsAsString() const;
  qint32 SnapToRowStart(qint32 ms) const;
  qint32 SnapToRowEnd(qint32 ms) const;
  QString TextAtTime(qint32 ms) const;
  QString TextAndIndexAtTime(qint32 ms, int &row) const;
  bool CanDeleteRange(qint32 t1, qint32 t2) const;
  bool CanMergeRange(qint32 t1, qint32 t2) const;
  void DeleteRange(qint32 t1, qint32 t2);
  void MergeRange(qint32 t1, qint32 t2);
  int InsertRowAtTime(qint32 ms, qint32 unused, qint32 lengthMs);
  void FreeRowRange(int first, int last);
  void ClampCurrentRow();

  bool Modified = false;
  QString DefaultExt = ".srt";
  RowList Rows;
  quint8 FormatCode = 0;  // 0 SRT or LRC, 1 LRC-RTF, 2 SAMI, 3 ASS, 4 SSA, 5 KSC
  bool IsLrc = false;     // a row ends where the next one starts
  ChangedCallback OnChanged;
  RowSelectedCallback OnRowSelected;
  EditEvent OnBeforeEdit;
  EditEvent OnAfterEdit;
  QObject *SaveDialog = nullptr;  // not owned
  int CurrentRow = -1;
  int PreviousRow = -1;
  QString FileName;
  qint32 MediaLength = 0;  // 0 when unknown
  // Files without a byte-order mark are read as UTF-8 when they are valid
  // UTF-8, else in CodePage when UseCodePage is on and it is not 0, else in
  // the code page the learner chose, else in a detected legacy code page, else
  // in the system ANSI code page (TextEncoding::ansiCodePageOf).
  bool UseCodePage = false;
  quint16 CodePage = 0;

 protected:
  // The callbacks, row marks, file name, kind and the file's encoding every
  // copy carries over.
  void CopyStateTo(TSrtHandle_base *target) const;
  void raiseBefore(quint8 kind, int first, int last);
  void raiseAfter(quint8 kind, int first, int last);
  bool validRow(int row) const { return row >= 0 && row < static_cast<int>(Rows.size()); }
  void sortRowsByStart();
  // Texts of rows first to last that are not blank, joined with CR LF.
  QString joinedStoredTexts(int first, int last) const;
  // Start repair shared by the read-only formats: a negative start follows the
  // row before it by 2 ms (0 for the first).
  void repairNegativeStarts();
  // The lines of a subtitle file by the code-page, byte-order-mark and (when
  // `richText`) ".rtf" rules; false with LastError() set when unreadable.
  virtual bool readSourceLines(const QString &name, bool richText, QStringList &lines);
  // Takes `name` as the file name and the lines of `text` when given, else of
  // the file (readSourceLines).
  bool loadSourceLines(const QString &name, const QString *text, bool richText, QStringList &lines);
  // Both create the folder and write through a temporary file. Text goes in
  // the encoding and line ends the handle's file was read in, as long as the
  // text fits that encoding; otherwise, and for handles not read from a text
  // file, as UTF-16LE with byte-order mark and CR LF.
  bool writeWideText(const QString &name, const QString &text);
  bool writeBytes(const QString &name, const QByteArray &bytes);
  // Row texts from and to wide text: converted through m_rowCodePage when
  // rows hold 8-bit text.
  QString toRowText(const QString &text) const;
  QString fromRowText(const QString &text) const;
  bool fail(const QString &error);
  void clearError() { m_lastError.clear(); }

  // True when row texts hold 8-bit text byte for byte (the 8-bit twins).
  bool m_bytesInRows = false;
  // The code page of that 8-bit text: the one its file was read in, 0 for the
  // system ANSI code page.
  int m_rowCodePage = 0;
  // The SRT and LRC layouts from the rows' own texts (`bytes`) or through the
  // wide accessors.
  QString buildSrt(bool useStoredText, int exclusion, bool keepEmpty, bool bytes) const;
  QString buildLrc(bool bytes) const;

 private:
  void repairTimes();
  void rememberFileForm(const TextEncoding::Decoded &form, bool lfOnly);
  // Whether `name` is the file that was read with lines its code page does not read as
  // written: saving text over it would lose them.
  bool holdsUnreadLines(const QString &name) const;

  QString m_lastError;
  TextEncoding::Decoded m_fileForm{{}, TextEncoding::Kind::Utf16Le, 0, true};  // text unused
  bool m_fileLfOnly = false;  // the file broke its lines with LF alone
  QString m_unreadFile;       // the file read with lines not read as written, or empty

 protected:
  // Remembers the lines of `name` that `decoded` does not read as written.
  void rememberUnreadLines(const QString &name, const TextEncoding::Decoded &decoded);
};

// The rows and state of `source` appended to `target`, as TSrtHandle_base::CopyTo.
void CopyHandleRows(const TSrtHandle_base *source, TSrtHandle_base *target);
