#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class TSrtHandle_base;

// Serves, per main row, the texts of the auxiliary rows whose start is
// nearest to that row's start. Handles are not owned: call SetHandles again
// when the pool's handles are replaced, and Refresh after rows changed.
class TsubTAux_manager : public QObject {
 public:
  // Index entry of a main row with no auxiliary row of its own: this offset
  // plus the last auxiliary row of an earlier main row.
  static constexpr int kNoneAssigned = 100000;

  explicit TsubTAux_manager(QObject *owner = nullptr) : QObject(owner) {}

  void SetHandles(TSrtHandle_base *main, TSrtHandle_base *aux1, TSrtHandle_base *aux2);
  // Without a main handle nothing is rebuilt and the last texts are served.
  void Refresh() { Rebuild(); }
  QString GetAux1TextForRow(int mainRow) const { return textForRow(Aux1Index, Aux1Texts, mainRow); }
  QString GetAux2TextForRow(int mainRow) const { return textForRow(Aux2Index, Aux2Texts, mainRow); }

  // Per main row: -1 before the first assigned auxiliary row, the last
  // auxiliary row assigned to it, or kNoneAssigned + the last earlier one.
  static void Align(const TSrtHandle_base *main, const TSrtHandle_base *aux, QList<int> &index);
  QString FlattenText(const QString &text) const;

  QStringList Aux1Texts;
  QStringList Aux2Texts;
  QList<int> Aux1Index;
  QList<int> Aux2Index;
  TSrtHandle_base *MainHandle = nullptr;
  TSrtHandle_base *Aux1Handle = nullptr;
  TSrtHandle_base *Aux2Handle = nullptr;
  int TextLimit = 512;
  QString JoinSeparator = " ";
  QString BreakReplacement = " ";

 private:
  void Rebuild();
  QString textForRow(const QList<int> &index, const QStringList &texts, int mainRow) const;
};

// The row from `startRow` on whose start is nearest to `ms`; ties go to the
// earlier row. The scan only moves forward, so aligning sorted rows is linear.
int FindNearestRowByStart(const TSrtHandle_base *handle, qint32 ms, int startRow);

// One line per row of `owner`: the texts of the `source` rows nearest to it,
// joined with " <separator> "; row-number placeholders are left out.
void MergeTextsByNearestStart(const TSrtHandle_base *source, const QString &separator,
                              const TSrtHandle_base *owner, QStringList &lines);
