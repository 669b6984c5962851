#pragma once

#include "dictionary/engine/TWordTable.h"

#include <QString>
#include <QStringList>

// Articles of type "k": XML with Chinese element names (word, phonetics, parts
// of speech, explanations, examples, etymology). Parse walks the tree and keeps
// the texts, each with the number of the element it belongs to.
class TkingXml {
 public:
  static constexpr int kBaseForm = 3;
  static constexpr int kSyllables = 4;
  static constexpr int kExplanation = 10;
  static constexpr int kSubExplanation = 12;
  static constexpr int kEtymology = 16;
  static constexpr int kTagCount = 17;

  // False when the article is not well-formed; the pieces are then empty.
  bool Parse(const QString &article);
  // The texts in document order, each with its tag number (-1: not in the table).
  const TWordValueList &Pieces() const { return m_pieces; }

  static int TagNumber(const QString &elementName);
  static QString TagName(int number);
  // The paragraph class of a tag number (KingOthers for the rest).
  static QString ParagraphClass(int number);

 private:
  TWordValueList m_pieces;
};
