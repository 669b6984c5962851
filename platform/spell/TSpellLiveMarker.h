#pragma once

#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>

class RichDocument;
class RichEditView;
class TchiAddictSpell;

// Live spelling of one rich edit: the misspelt words get the view's wavy
// underline. Only the paragraphs an edit touched are checked again, so a
// keystroke costs the same in a long note as in a short one. Its owner frees
// it (before the checker); a view that goes first simply ends the marks.
// Main thread only.
class TSpellLiveMarker : public QObject {
 public:
  TSpellLiveMarker(TchiAddictSpell &checker, RichEditView &view);
  ~TSpellLiveMarker() override;

  // (raw start, length) of every misspelt word, in text order.
  QList<std::pair<int, int>> Marks() const;

 private:
  QList<QPair<int, int>> checkParagraph(int para) const;
  void paragraphsChanged(int first, int removed, int added);
  void show();

  TchiAddictSpell &m_checker;
  QPointer<RichEditView> m_view;
  QPointer<RichDocument> m_document;
  QList<QList<QPair<int, int>>> m_marks;  // per paragraph, offsets in it
};
