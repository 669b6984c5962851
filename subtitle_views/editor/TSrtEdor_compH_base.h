#pragma once

#include "doccompare/TdocComparebigSectAddr.h"

#include <QList>
#include <QString>
#include <QStringList>

class TSrtHandle_base;

// Feeds the comparison engine with a subtitle and its reference and turns the
// marked result into one marked text per subtitle row. Marks are HTML tags:
// missing text blue and underlined, added text red and struck out, common
// text black.
class TSrtEdor_compH_base {
 public:
  enum CompareMode { kModeAuto = 0, kModeDirect = 1, kModeSectioned = 2 };

  TSrtEdor_compH_base();
  virtual ~TSrtEdor_compH_base();
  TSrtEdor_compH_base(const TSrtEdor_compH_base &) = delete;
  TSrtEdor_compH_base &operator=(const TSrtEdor_compH_base &) = delete;

  virtual void Run() = 0;
  // Neither handle is owned; `reference` may be null (a script comparison).
  virtual void SetSource(TSrtHandle_base *subtitle, TSrtHandle_base *reference,
                         const QString &referenceText);
  // One marked text per row; rows without a result hold an empty text.
  virtual QStringList GetRowResults() const = 0;

  // "@!_<row>_": marks where a row's text starts in a joined text.
  static QString RowAnchor(int row);
  // The text after each anchor up to the next one goes to the anchor's row;
  // text before the first anchor is dropped. The list ends at the last
  // anchor's row.
  static QStringList SplitAtRowAnchors(const QString &marked);
  // The row's display text, empty when its raw text is empty.
  static QString RowText(const TSrtHandle_base *handle, int row);

  // The engine's formatter: a segment that is not blank in its kind's tags.
  QString FormatBlock(const QString &text, int kind) const;

  int Mode = kModeAuto;
  Tdoccompare &Engine() { return m_engine; }

 protected:
  void SetEngineOptions(int markerMode);
  // Compares case-sensitively in this handler's mode and renders the result.
  QString CompareTexts(const QString &reference, const QString &learner);

  TdocComparebigSectAddr m_engine;
  QList<TdocMarker> m_rowAnchors;
  QString m_referenceText;
  QString m_subtitleText;
  TSrtHandle_base *m_subtitle = nullptr;
  TSrtHandle_base *m_reference = nullptr;
  QStringList m_openTags;
  QStringList m_closeTags;
};
