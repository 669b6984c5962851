#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class TSrtHandle_base;

// The subtitle files that belong to a media file, as full paths and display
// names (the related suffix), with the main subtitle of the pool marked.
class TsubTAllFFnames : public QObject {
 public:
  explicit TsubTAllFFnames(QObject *owner = nullptr) : QObject(owner) {}

  void SetMediaFile(const QString &mediaFile, bool markCurrent);
  void Refresh() { Rebuild(); }

  // The first path equal to the name without case; -1 for an empty name.
  int IndexOfFile(const QString &name) const;
  virtual int IndexOfMain() const;
  virtual int IndexOfAux1() const;
  virtual int IndexOfAux2() const;
  // The pool's handle of the file at the index.
  virtual bool HandleOfEntry(int index, TSrtHandle_base *&handle) const;

  bool MarkCurrent = false;
  QStringList Paths;
  QStringList Names;
  QString MediaFile;
  int CurrentIndex = -1;

 protected:
  virtual void Rebuild();
  // Lists the related files of MediaFile with the three current files.
  void rebuildWith(const QString &projectDir, const QString &main, const QString &aux1,
                   const QString &aux2);
  void MarkFile(const QString &mainFile);
};

// The same list for any media file, with the main and first auxiliary files
// found by the companion-file rules instead of the pool's.
class TsubTAllFFnames_independ : public TsubTAllFFnames {
 public:
  using TsubTAllFFnames::TsubTAllFFnames;

  int IndexOfMain() const override { return IndexOfFile(MainFile); }
  int IndexOfAux1() const override { return IndexOfFile(Aux1File); }
  int IndexOfAux2() const override { return IndexOfFile(Aux2File); }
  bool HandleOfEntry(int index, TSrtHandle_base *&handle) const override;

  QString MainFile;
  QString Aux1File;
  QString Aux2File;

 protected:
  void Rebuild() override;
};
