#pragma once

#include <QHash>
#include <QList>
#include <QString>

struct TA4Style {
  QString Line;  // the whole "Style:" line
  QString Name;
  QString FontName;
  qint32 Encoding = 1;
};

// The styles of an SSA file. TA4StylesASS reads the longer ASS style lines.
class TA4Styles {
 public:
  virtual ~TA4Styles() = default;

  virtual void Clear() {
    m_styles.clear();
    m_byName.clear();
  }
  virtual QString GetLine(int index) const { return m_styles.at(index).Line; }
  virtual void SetLine(int index, const QString &line) { m_styles[index].Line = line; }
  virtual void Add(const QString &line) { m_styles.append(TA4Style{line, {}, {}, 1}); }
  // Name, font and encoding of every entry from its line.
  virtual void ParseStyleLines();

  int IndexOfName(const QString &name) const;  // without case; -1 when absent
  int Count() const { return static_cast<int>(m_styles.size()); }
  const TA4Style &At(int index) const { return m_styles.at(index); }

 protected:
  // Fields between the font name and the encoding.
  virtual int fieldsBeforeEncoding() const { return 15; }

 private:
  QList<TA4Style> m_styles;
  QHash<QString, int> m_byName;  // case-folded name to its first index
};

class TA4StylesASS : public TA4Styles {
 protected:
  int fieldsBeforeEncoding() const override { return 20; }
};
