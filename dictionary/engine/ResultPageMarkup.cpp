/*
 * Turns dictionary article fields written in HTML, Pango or XDXF markup into a limited set of
 * HTML, and builds the small classed elements that go around them. FieldToHtml picks the dialect
 * from a type letter and gives the field to a new Converter, which reads it once from left to
 * right. Tags are looked up in tables and written anew rather than copied, and a stack of open
 * elements keeps the output properly nested. Span, Font and Paragraph insert their content as it
 * is, so plain text has to go through Escape first.
 */
#include "dictionary/engine/ResultPageMarkup.h"

#include <QHash>
#include <QList>
#include <QRegularExpression>

namespace ResultPageMarkup {
namespace {

enum class Dialect { Html, Pango, Xdxf };

// What an element becomes: the HTML written for its start and its end.
struct Mapping {
  // Both strings are empty for an element whose tag is dropped while its text stays.
  QString open;
  QString close;
};

QString simple(const QString &tag) { return QStringLiteral("<%1>").arg(tag); }
Mapping same(const QString &tag) { return {simple(tag), QStringLiteral("</%1>").arg(tag)}; }

// Formatting tags kept from HTML articles, and the tags of Pango and XDXF that
// map onto them one to one.
const QHash<QString, QString> &plainTags(Dialect d) {
  // Keys must be in small letters, because OnAngle lowers a tag's name before it is looked up. The
  // tables are static, which lets the function return a reference.
  static const QHash<QString, QString> html = [] {
    QHash<QString, QString> h;
    for (const char *t :
         {"b",  "i",    "u",   "s",  "em",  "strong", "sub",        "sup", "small", "big",
          "tt", "code", "pre", "p",  "div", "span",   "blockquote", "ul",  "ol",    "li",
          "dl", "dt",   "dd",  "h1", "h2",  "h3",     "h4",         "h5",  "h6"})
      h.insert(QString::fromLatin1(t), QString::fromLatin1(t));
    return h;
  }();
  static const QHash<QString, QString> pango = {{"b", "b"},         {"i", "i"},     {"u", "u"},
                                                {"s", "s"},         {"sub", "sub"}, {"sup", "sup"},
                                                {"small", "small"}, {"big", "big"}, {"tt", "tt"}};
  static const QHash<QString, QString> xdxf = {{"k", "b"},
                                               {"b", "b"},
                                               {"i", "i"},
                                               {"u", "u"},
                                               {"sub", "sub"},
                                               {"sup", "sup"},
                                               {"small", "small"},
                                               {"big", "big"},
                                               {"tt", "tt"},
                                               {"abr", "i"},
                                               {"ex", "i"},
                                               {"kref", "u"},
                                               {"blockquote", "blockquote"}};
  return d == Dialect::Html ? html : (d == Dialect::Pango ? pango : xdxf);
}

QHash<QString, QString> attributesOf(const QString &text) {
  static const QRegularExpression attr(
      QStringLiteral(R"re(([A-Za-z_][\w:.-]*)\s*=\s*(?:"([^"]*)"|'([^']*)'|([^\s"'>]+)))re"));
  QHash<QString, QString> out;
  for (auto it = attr.globalMatch(text); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    // The three groups are the double-quoted, single-quoted and bare forms of a value. A group
    // that took no part is null, while an empty quoted value is only empty.
    const QString value = !m.captured(2).isNull()   ? m.captured(2)
                          : !m.captured(3).isNull() ? m.captured(3)
                                                    : m.captured(4);
    // Names are lowered so that callers can ask for "color" however the article wrote it. A
    // repeated attribute keeps its last value.
    out.insert(m.captured(1).toLower(), value);
  }
  return out;
}

// A colour as "#rgb", "#rrggbb" or a plain name; nothing else reaches the page.
QString safeColour(const QString &value) {
  static const QRegularExpression colour(
      QStringLiteral("^(#[0-9A-Fa-f]{3}|#[0-9A-Fa-f]{6}|[A-Za-z]{1,20})$"));
  // A refused value comes back empty, and colourFont turns that into an empty mapping, so the text
  // is shown without a colour.
  return colour.match(value.trimmed()).hasMatch() ? value.trimmed() : QString();
}

Mapping colourFont(const QString &colour) {
  if (colour.isEmpty()) return {};
  return {QStringLiteral("<font color=\"%1\">").arg(colour), QStringLiteral("</font>")};
}

Mapping join(const Mapping &outer, const Mapping &inner) {
  // The inner element closes first: a red font joined with bold opens as font, b and closes as b,
  // font.
  return {outer.open + inner.open, inner.close + outer.close};
}

// Pango's span attributes that have an HTML counterpart.
Mapping pangoSpan(const QHash<QString, QString> &attrs) {
  Mapping m;
  // The first of these names that is present decides, even if its value is then refused; the
  // others are not tried.
  for (const char *key : {"foreground", "fgcolor", "color"})
    if (attrs.contains(key)) {
      m = colourFont(safeColour(attrs.value(key)));
      break;
    }
  const QString weight = attrs.value("weight").toLower();
  // The weight may be a word or a number. toInt gives 0 for a word, so "light" is not bold, while
  // "700" is.
  if (weight == u"bold" || weight == u"heavy" || weight == u"ultrabold" || weight.toInt() >= 600)
    m = join(m, same("b"));
  const QString style = attrs.value("style").toLower();
  if (style == u"italic" || style == u"oblique") m = join(m, same("i"));
  const QString underline = attrs.value("underline").toLower();
  if (underline == u"single" || underline == u"double") m = join(m, same("u"));
  return m;
}

// Serves one conversion per object: Run appends to m_out and does not clear it first.
class Converter {
 public:
  explicit Converter(Dialect d) : m_dialect(d) {}

  QString Run(const QString &text) {
    m_text = text;
    qsizetype i = 0;
    // Each branch moves i forward by at least one character, so the loop ends on any input.
    while (i < m_text.size()) {
      const QChar c = m_text[i];
      if (c == u'<') {
        i = OnAngle(i);
      } else if (c == u'&') {
        i = OnAmpersand(i);
      } else {
        AppendEscaped(c);
        ++i;
      }
    }
    while (!m_open.isEmpty()) m_out += m_open.takeLast().mapping.close;
    return m_out;
  }

 private:
  struct Open {
    QString name;
    Mapping mapping;
  };

  // There is no case for '&' here, since Run sends that character to OnAmpersand.
  void AppendEscaped(QChar c) {
    if (c == u'<')
      m_out += QStringLiteral("&lt;");
    else if (c == u'>')
      m_out += QStringLiteral("&gt;");
    else if (c == u'"')
      m_out += QStringLiteral("&quot;");
    else
      m_out += c;
  }

  // An entity reference stays; a lone '&' is escaped.
  qsizetype OnAmpersand(qsizetype i) {
    static const QRegularExpression entity(
        QStringLiteral("&(#[0-9]{1,7}|#[xX][0-9A-Fa-f]{1,6}|[A-Za-z][A-Za-z0-9]{1,31});"));
    const QRegularExpressionMatch m = entity.match(m_text, i, QRegularExpression::NormalMatch,
                                                   QRegularExpression::AnchorAtOffsetMatchOption);
    // Only the shape of a reference is checked, not whether its name exists. "&eacute;" is kept,
    // while "AT&T" becomes "AT&amp;T".
    if (m.hasMatch()) {
      m_out += m.captured(0);
      return i + m.capturedLength(0);
    }
    m_out += QStringLiteral("&amp;");
    return i + 1;
  }

  qsizetype OnAngle(qsizetype i) {
    if (m_text.mid(i, 4) == u"<!--") {
      const qsizetype end = m_text.indexOf(QStringLiteral("-->"), i + 4);
      // A comment that is never closed swallows the rest of the text.
      return end < 0 ? m_text.size() : end + 3;
    }
    // Bounded, so a text full of '<' is not searched to its end again and again.
    static const QRegularExpression tag(QStringLiteral(
        R"re(<(/?)([A-Za-z][A-Za-z0-9]{0,31})((?:[^>"']|"[^"]{0,1024}"|'[^']{0,1024}'){0,1024})>)re"));
    // The match must begin exactly at i. A '>' inside a quoted attribute value does not end the
    // tag.
    const QRegularExpressionMatch m = tag.match(m_text, i, QRegularExpression::NormalMatch,
                                                QRegularExpression::AnchorAtOffsetMatchOption);
    // A '<' that starts no tag is shown as text: "x < 3" gives "x &lt; 3", and reading goes on
    // right after the '<'.
    if (!m.hasMatch()) {
      m_out += QStringLiteral("&lt;");
      return i + 1;
    }
    const QString name = m.captured(2).toLower();
    const QString attrs = m.captured(3);
    qsizetype next = i + m.capturedLength(0);
    if (!m.captured(1).isEmpty())
      Close(name);
    else if (name == u"script" || name == u"style")
      next = SkipElement(name, next);
    else
      OpenTag(name, attrs, attrs.trimmed().endsWith(u'/'));
    return next;
  }

  // Scripts and style sheets are dropped with their content.
  qsizetype SkipElement(const QString &name, qsizetype from) const {
    // The search starts after the start tag and ignores case, since name is already lowered.
    // Without an end tag the rest of the text is dropped.
    const qsizetype end = m_text.indexOf(QStringLiteral("</") + name, from, Qt::CaseInsensitive);
    if (end < 0) return m_text.size();
    const qsizetype gt = m_text.indexOf(u'>', end);
    return gt < 0 ? m_text.size() : gt + 1;
  }

  void OpenTag(const QString &name, const QString &attrs, bool selfClosing) {
    // A line break has no end tag, so it must not go on the stack, where it would stay open.
    if (name == u"br") {
      m_out += QStringLiteral("<br>");
      return;
    }
    if (name == u"hr" && m_dialect == Dialect::Html) {
      m_out += QStringLiteral("<hr>");
      return;
    }
    const Mapping mapping = MappingOf(name, attrs);
    if (selfClosing) {
      m_out += mapping.open + mapping.close;
      return;
    }
    m_out += mapping.open;
    // Elements with an empty mapping are stacked too, so that their end tag finds its own start.
    // "<x><b>t</x>" gives "<b>t</b>", because closing x first closes the b inside it.
    m_open.append({name, mapping});
  }

  // Closes the innermost open element of that name and any left open in it;
  // an end tag without its start is dropped.
  void Close(const QString &name) {
    // Searches from the innermost element outwards. For "<b><i>t</b></i>" the </b> writes
    // "</i></b>", and the </i> after it finds nothing open and is dropped.
    for (qsizetype k = m_open.size() - 1; k >= 0; --k) {
      if (m_open[k].name != name) continue;
      while (m_open.size() > k) m_out += m_open.takeLast().mapping.close;
      return;
    }
  }

  Mapping MappingOf(const QString &name, const QString &attrs) const {
    const QHash<QString, QString> &tags = plainTags(m_dialect);
    // Only the tag's name is carried over; attributes on these elements are lost, so "<p
    // align=left>" becomes "<p>".
    if (tags.contains(name)) return same(tags.value(name));
    if (m_dialect == Dialect::Html && name == u"font")
      return colourFont(safeColour(attributesOf(attrs).value("color")));
    if (m_dialect == Dialect::Pango && name == u"span") return pangoSpan(attributesOf(attrs));
    if (m_dialect == Dialect::Xdxf && name == u"c")
      return colourFont(safeColour(attributesOf(attrs).value("c")));
    if (m_dialect == Dialect::Xdxf && name == u"tr")
      return {QStringLiteral("["), QStringLiteral("]")};
    return {};  // any other element: its text stays, the tag goes
  }

  Dialect m_dialect;
  QString m_text;
  QString m_out;
  // The innermost element is last. Each entry holds the closing text that it still owes to m_out.
  QList<Open> m_open;
};

QString element(const char *tag, const QString &cssClass, const QString &html) {
  // Empty content gives no element at all, so callers can pass an absent field without testing it.
  if (html.isEmpty()) return {};
  return QStringLiteral("<%1 class=\"%2\" >").arg(QLatin1String(tag), cssClass) + html +
         QStringLiteral("</%1>").arg(QLatin1String(tag));
}

}  // namespace

QString Span(const QString &cssClass, const QString &html) {
  return element("span", cssClass, html);
}
QString Font(const QString &cssClass, const QString &html) {
  return element("font", cssClass, html);
}

QString Paragraph(const QString &cssClass, const QString &html) {
  const QString p = element("p", cssClass, html);
  // The line end is added only after a real paragraph, so an empty one leaves no trace in the
  // page's source.
  return p.isEmpty() ? p : p + QStringLiteral("\r\n");
}

QString Indent(int steps) {
  // Ordinary spaces surround the non-breaking ones, so a browser can still wrap the line at either
  // side of the indent.
  return QStringLiteral("  ") + QStringLiteral("&nbsp;").repeated(steps) + QStringLiteral("  ");
}

QString Escape(const QString &text) { return text.toHtmlEscaped(); }

QString FieldToHtml(QChar type, const QString &field) {
  // The letter's case is ignored. A type without a converter is taken as plain text, so markup in
  // it is shown literally.
  switch (type.toLower().unicode()) {
    case u'h':
      return Converter(Dialect::Html).Run(field);
    case u'g':
      return Converter(Dialect::Pango).Run(field);
    case u'x':
      return Converter(Dialect::Xdxf).Run(field);
    default:
      return Escape(field);
  }
}

QString MeaningText(const QString &html) {
  const qsizetype lf = html.indexOf(u'\n');
  // Only the first line feed is examined. Text without one, starting with one, or having a CR
  // before it is returned unchanged.
  if (lf <= 0 || html[lf - 1] == u'\r') return html;
  static const QString marker = QStringLiteral("@^$");
  QString text = html;
  // CR LF pairs go first, or the second pass would leave their CR behind: "a\nb\r\nc" becomes
  // "a@^$b@^$c". The marker keeps both passes away from whatever characters kLineBreak itself
  // holds.
  text.replace(QStringLiteral("\r\n"), marker).replace(u'\n', marker);
  return text.replace(marker, kLineBreak);
}

}  // namespace ResultPageMarkup
