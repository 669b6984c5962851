#pragma once

#include <QWidget>

class IFilterHost;
class QCheckBox;
class QComboBox;
class QPushButton;
class QToolButton;
class TMultiTextMatch;

// The keyword filter panel: up to three keywords with their case and
// whole-word choices, and and/or. Its panel pnlfilter is moved into the
// host's tool strip; the form owns the program's keyword matcher.
class TFmFilter : public QWidget {
 public:
  explicit TFmFilter(IFilterHost *host = nullptr, QWidget *parent = nullptr);

  // Reads the criteria into the matcher; false (with a message) when no
  // keyword is set, else each used keyword goes to the top of its history.
  bool RunKeywordFilter();
  TMultiTextMatch *Matcher() const { return m_match; }

  QWidget *pnlfilter;
  QPushButton *btnRunFilter;
  QToolButton *btnfilterMore;
  QComboBox *CbxKeywd1, *CbxKeywd2, *CbxKeywd3;
  QComboBox *Cbwholewd1, *Cbwholewd2, *Cbwholewd3;
  QCheckBox *CkbCase1, *CkbCase2, *CkbCase3;
  QCheckBox *CkbFilterAnd;

  void btnRunFilterClick();
  void btnfilterMoreClick();

 private:
  void readCriteria();

  IFilterHost *m_host;
  TMultiTextMatch *m_match;
};
