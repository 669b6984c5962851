/*
 * Turns an XML article into a flat list of texts with tag numbers. Parse wraps the article in a
 * root element, lets libxml2 build the tree and has walk collect the pieces in document order. The
 * pieces are QString copies, so they outlive the tree, which is freed when Parse returns.
 */
#include "dictionary/engine/TkingXml.h"

#include "platform/win/TextEncoding.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <memory>

namespace {

struct Tag {
  const char16_t *name;
  const char *paragraphClass;
};

// A row's position is its tag number, so the order must agree with the constants in TkingXml: row
// 3 is kBaseForm, row 10 kExplanation, row 16 kEtymology. A row inserted in between would shift
// the later ones.
const Tag kTags[TkingXml::kTagCount] = {
    {u"单词解释块", "KingOthers"},     {u"基本词义", "KingOthers"},
    {u"单词项", "KingOthers"},         {u"单词原型", "KingOthers"},
    {u"音节分段", "kingWordSyllable"}, {u"单词音标", "KingOthers"},
    {u"AHD音标", "KingPhonAHD"},       {u"国际音标", "KingPhonInterNa"},
    {u"美国音标", "KingPhonUS"},       {u"单词词性", "KingWdFeature"},
    {u"解释项", "KingExpnItem"},       {u"跟随注释", "KingExpnFolw"},
    {u"子解释项", "KingExpnItemSub"},  {u"例句", "KingExample"},
    {u"例句原型", "KingExampleOri"},   {u"例句解释", "KingExampleExpn"},
    {u"语源", "KingLangOri_title"},
};

const char16_t kWrapper[] = u"单词解";

struct DocFree {
  void operator()(xmlDoc *doc) const { xmlFreeDoc(doc); }
};

QString nameOf(const xmlNode *node) {
  return node->name ? QString::fromUtf8(reinterpret_cast<const char *>(node->name)) : QString();
}

// xmlNodeGetContent returns a new string that the caller owns, so it is copied before xmlFree.
QString contentOf(const xmlNode *node) {
  xmlChar *text = xmlNodeGetContent(node);
  const QString s = text ? QString::fromUtf8(reinterpret_cast<const char *>(text)) : QString();
  xmlFree(text);
  return s;
}

bool isTextOnlyElement(const xmlNode *node) {
  return node->type == XML_ELEMENT_NODE && node->children && !node->children->next &&
         node->children->type == XML_TEXT_NODE;
}

// A child's text goes with the number of the element that holds the child.
void walk(const xmlNode *node, TWordValueList &pieces) {
  // Text in a 例句原型 element inside 例句 gets 13, the number of 例句; if it is CDATA, walk first
  // descends into 例句原型 and it gets 14. Plain text standing beside other nodes adds no piece, since
  // a text node has no children to walk.
  const int number = node->type == XML_ELEMENT_NODE ? TkingXml::TagNumber(nameOf(node)) : -1;
  for (const xmlNode *child = node->children; child; child = child->next) {
    // An etymology element also puts its own name into the list, ahead of its content.
    if (child->type == XML_ELEMENT_NODE &&
        TkingXml::TagNumber(nameOf(child)) == TkingXml::kEtymology)
      pieces.append({nameOf(child), TkingXml::kEtymology});
    if (isTextOnlyElement(child) || child->type == XML_CDATA_SECTION_NODE)
      pieces.append({contentOf(child), number});
    else
      walk(child, pieces);
  }
}

}  // namespace

int TkingXml::TagNumber(const QString &elementName) {
  for (int i = 0; i < kTagCount; ++i)
    if (elementName == QStringView(kTags[i].name)) return i;
  return -1;
}

QString TkingXml::TagName(int number) {
  return number >= 0 && number < kTagCount ? QString::fromUtf16(kTags[number].name) : QString();
}

QString TkingXml::ParagraphClass(int number) {
  return QString::fromLatin1(number >= 0 && number < kTagCount ? kTags[number].paragraphClass
                                                               : "KingOthers");
}

bool TkingXml::Parse(const QString &article) {
  m_pieces.clear();
  // XML allows only one root element, so the wrapper lets an article have several at its top
  // level. Its name is not in kTags, so texts held directly by it get -1.
  const QString wrapper = QString::fromUtf16(kWrapper);
  const QString document = QStringLiteral("<%1>\r\n%2</%1>\r\n").arg(wrapper, article);
  const QByteArray bytes = TextEncoding::encode(document, TextEncoding::Kind::Utf16Le);
  // No network, no entity expansion, no messages on the console.
  const int options =
      XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_NOBLANKS;
  std::unique_ptr<xmlDoc, DocFree> doc(
      xmlReadMemory(bytes.constData(), int(bytes.size()), nullptr, nullptr, options));
  const xmlNode *root = doc ? xmlDocGetRootElement(doc.get()) : nullptr;
  if (!root) return false;
  walk(root, m_pieces);
  return true;
}
