#pragma once

#include "platform/spell/ISpellParser.h"
#include "platform/spell/THunspellDict.h"

#include <QList>
#include <QPair>

#include <memory>

// The spelling checker of the note window: a dictionary and a replaceable
// word parser. Main thread only.
class TchiAddictSpell {
 public:
  // The checker owns the parser; a new one replaces the old.
  void SetParser(std::unique_ptr<ISpellParser> parser) { m_parser = std::move(parser); }
  const ISpellParser *Parser() const { return m_parser.get(); }
  THunspellDict &Dictionary() { return m_dict; }
  bool Ready() const { return m_parser && m_dict.IsLoaded(); }
  // The misspelt words of `text` as (start, length), in text order.
  QList<QPair<int, int>> Misspelt(const QString &text) const;

 private:
  THunspellDict m_dict;
  std::unique_ptr<ISpellParser> m_parser;
};
