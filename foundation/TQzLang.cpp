/*
 * Carries user interface texts between live forms and a language file, in both directions.
 * Translating and exporting walk the same component list and build the same keys, so an exported
 * file can be applied again; a change to keys or to the walk must serve both. A dynamic property
 * on a widget names the form its texts belong to, which lets parts sit in another window.
 * SetFileName must come before any translation or export, and SetReferences before a translation
 * that uses marks. The free functions near the end keep that order for their callers.
 */
#include "foundation/TQzLang.h"

#include "foundation/QzMessageBox.h"
#include "foundation/TUnicIniFile.h"
#include "platform/win/ProfileStore.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>
#include <functional>

namespace {

// The tab widget showing `page` as a tab, or null.
QTabWidget *tabOwner(QObject *page) {
  // QTabWidget keeps its pages in an inner QStackedWidget, so the tab widget is the page's
  // grandparent. The indexOf test rejects a widget that merely has such parents without being a
  // page.
  auto *widget = qobject_cast<QWidget *>(page);
  auto *stack = widget ? qobject_cast<QStackedWidget *>(widget->parentWidget()) : nullptr;
  auto *tabs = stack ? qobject_cast<QTabWidget *>(stack->parentWidget()) : nullptr;
  return tabs && tabs->indexOf(widget) >= 0 ? tabs : nullptr;
}

// Caption of a component: false when it has none.
bool readCaption(QObject *o, QString *text) {
  // The order of the tests matters: a group box used as a tab page gives its own title, not the
  // tab's text. True means the component can have a caption, even if it is empty now.
  if (auto *a = qobject_cast<QAction *>(o))
    *text = a->text();
  else if (auto *m = qobject_cast<QMenu *>(o))
    *text = m->title();
  else if (auto *g = qobject_cast<QGroupBox *>(o))
    *text = g->title();
  else if (auto *l = qobject_cast<QLabel *>(o))
    *text = l->text();
  else if (auto *b = qobject_cast<QAbstractButton *>(o))
    *text = b->text();
  else if (QTabWidget *tabs = tabOwner(o))
    *text = tabs->tabText(tabs->indexOf(qobject_cast<QWidget *>(o)));
  else
    return false;
  return true;
}

// The tests must stay in the same order as in readCaption, or an exported text would be put back
// in a different place.
void writeCaption(QObject *o, const QString &text) {
  if (auto *a = qobject_cast<QAction *>(o))
    a->setText(text);
  else if (auto *m = qobject_cast<QMenu *>(o))
    m->setTitle(text);
  else if (auto *g = qobject_cast<QGroupBox *>(o))
    g->setTitle(text);
  else if (auto *l = qobject_cast<QLabel *>(o))
    l->setText(text);
  else if (auto *b = qobject_cast<QAbstractButton *>(o))
    b->setText(text);
  else if (QTabWidget *tabs = tabOwner(o))
    tabs->setTabText(tabs->indexOf(qobject_cast<QWidget *>(o)), text);
}

// Tool tip as set by the form; an action's default tip (its text) is none.
QString readHint(QObject *o) {
  // Qt makes up a tip from the action's text when none is set: "&Open" reports "Open". Treating
  // that as no hint keeps ExportForm from writing a "_Hint" key that only repeats the caption.
  if (auto *a = qobject_cast<QAction *>(o)) {
    QString plain = a->text();
    plain.remove('&');
    return a->toolTip() == plain ? QString() : a->toolTip();
  }
  if (auto *w = qobject_cast<QWidget *>(o)) return w->toolTip();
  return {};
}

void writeHint(QObject *o, const QString &text) {
  if (auto *a = qobject_cast<QAction *>(o))
    a->setToolTip(text);
  else if (auto *w = qobject_cast<QWidget *>(o))
    w->setToolTip(text);
}

// The name "[-@-]" stands for: the bound action's, else the component's own.
QString referenceName(QObject *o) {
  // A button bound to an action shares that action's name, so references resolve alike for both.
  // An action without a name is passed over.
  if (auto *b = qobject_cast<QToolButton *>(o);
      b && b->defaultAction() && !b->defaultAction()->objectName().isEmpty())
    return b->defaultAction()->objectName();
  if (auto *a = o->property("action").value<QAction *>(); a && !a->objectName().isEmpty())
    return a->objectName();
  return o->objectName();
}

// Named components of the form in creation order, our own names only.
constexpr char kLanguageOwner[] = "sonveraLanguageOwner";

// Null when the property was not set; the part then belongs to the form it sits under.
QObject *languageOwnerOf(const QObject *o) {
  return o->property(kLanguageOwner).value<QObject *>();
}

// Names starting with "qt_" are those Qt gives its own inner widgets. A component left out here
// still has its children visited by collectParts.
void appendNamed(QObject *o, QList<QObject *> &list) {
  const QString name = o->objectName();
  if (!name.isEmpty() && !name.startsWith(QLatin1String("qt_"))) list.append(o);
}

// The named parts under `root` that belong to `form`: a part lent to another
// form stays with that form.
void collectParts(QObject *root, QWidget *form, QList<QObject *> &list) {
  // Depth first, each part before its children. Skipping a part owned by another form skips
  // everything below it too.
  for (QObject *o : root->children()) {
    const QObject *owner = languageOwnerOf(o);
    if (owner && owner != form) continue;
    appendNamed(o, list);
    collectParts(o, form, list);
  }
}

// A form's parts, also those it lent to another window (a docked pane's
// content sits in the main window but keeps its own form's texts).
QList<QObject *> components(QWidget *form) {
  QList<QObject *> list;
  collectParts(form, form, list);
  // The second pass finds parts lent out of the form. The isAncestorOf test leaves out those still
  // inside it, which the first pass has already visited.
  for (QWidget *w : QApplication::allWidgets()) {
    if (languageOwnerOf(w) != form || form->isAncestorOf(w)) continue;
    appendNamed(w, list);
    collectParts(w, form, list);
  }
  return list;
}

// Numbers the items of all levels in one run, parent before children: A with children A1 and A2,
// followed by B, gives 0, 1, 2, 3. Inserting an item therefore shifts the keys of all that follow.
void forEachTreeItem(QTreeWidget *tree, const std::function<void(int, QTreeWidgetItem *)> &f) {
  int index = 0;
  std::function<void(QTreeWidgetItem *)> walk = [&](QTreeWidgetItem *item) {
    f(index++, item);
    for (int i = 0; i < item->childCount(); ++i) walk(item->child(i));
  };
  for (int i = 0; i < tree->topLevelItemCount(); ++i) walk(tree->topLevelItem(i));
}

// One key and text of a component's item list, read or written by the passes.
struct ItemText {
  QString key;
  // Both functions hold a plain pointer to the widget or item, so they must be used while it
  // exists and before its list changes.
  std::function<QString()> get;
  std::function<void(const QString &)> set;
};

// Trees and tables are always covered, combo boxes only when listed, since their entries may be
// data rather than fixed texts. The third entry of a combo box "cbLang" has the key
// "cbLangItems2_Text". Other components give an empty list.
QList<ItemText> itemTexts(QObject *o, const QString &formName, const QStringList &comboList) {
  const QString name = o->objectName();
  QList<ItemText> items;
  if (auto *tree = qobject_cast<QTreeWidget *>(o)) {
    forEachTreeItem(tree, [&](int i, QTreeWidgetItem *item) {
      items.append({name + "Items" + QString::number(i) + "_Text", [item] { return item->text(0); },
                    [item](const QString &t) { item->setText(0, t); }});
    });
  } else if (auto *table = qobject_cast<QTableWidget *>(o)) {
    for (int i = 0; i < table->columnCount(); ++i) {
      items.append({name + "Columns" + QString::number(i) + "_Caption",
                    [table, i] {
                      // A column whose header was never set has no item; its empty text is then
                      // not exported.
                      const QTableWidgetItem *h = table->horizontalHeaderItem(i);
                      return h ? h->text() : QString();
                    },
                    [table, i](const QString &t) {
                      // Without a header item one is created, and the table takes ownership of it.
                      if (QTableWidgetItem *h = table->horizontalHeaderItem(i))
                        h->setText(t);
                      else
                        table->setHorizontalHeaderItem(i, new QTableWidgetItem(t));
                    }});
    }
  } else if (auto *combo = qobject_cast<QComboBox *>(o);
             combo && LangNameListMatches(comboList, formName + '_' + name)) {
    for (int i = 0; i < combo->count(); ++i)
      items.append({name + "Items" + QString::number(i) + "_Text",
                    [combo, i] { return combo->itemText(i); },
                    [combo, i](const QString &t) { combo->setItemText(i, t); }});
  }
  return items;
}

}  // namespace

TQzLangNameLists &TQzLangNameLists::Shared() {
  static TQzLangNameLists lists;
  return lists;
}

// The lists are copied, so later changes to the shared ones don't reach an object that already
// exists.
TQzLang::TQzLang() : lists_(TQzLangNameLists::Shared()) {}
// Defined here because the header only declares TUnicIniFile, and unique_ptr needs the complete
// type to delete it.
TQzLang::~TQzLang() = default;

void TQzLang::SetFileName(const QString &fileName) {
  ini_ = std::make_unique<TUnicIniFile>(fileName);
}
// Affects ToCodePage alone; texts set on forms don't depend on it.
void TQzLang::SetCharset(int charset) { charset_ = charset; }
void TQzLang::SetReferences(const QStringList &marks, const QStringList &texts) {
  refs_ = BuildLangRefTable(marks, texts);
}

// Without a component the reference name is empty.
QString TQzLang::ExpandText(const QString &text, QObject *component) const {
  return ExpandLangText(text, component ? referenceName(component) : QString(), refs_);
}

QByteArray TQzLang::ToCodePage(const QString &text) const {
  return WideToAnsiForLang(text, charset_);
}

// True doesn't mean that anything was translated: a form without a section simply keeps its texts.
bool TQzLang::TranslateForm(QWidget *form) {
  if (!ini_ || !form) return false;
  const QString formName = form->objectName();
  QStringList lines;
  ini_->ReadSectionValues(formName, lines);
  const QHash<QString, QString> values = LangSectionLookup(lines);
  // Keys are looked up case-folded, so the table from LangSectionLookup must hold folded keys. A
  // missing key and an empty value look the same, and both leave the present text alone.
  const auto valueOf = [&](const QString &key) { return values.value(key.toCaseFolded()); };

  if (const QString caption = valueOf("Form_Caption"); !caption.isEmpty())
    form->setWindowTitle(ExpandText(caption, form));
  if (const QString hint = valueOf("Form_Hint"); !hint.isEmpty())
    form->setToolTip(ExpandText(hint, form));

  const QList<QObject *> parts = components(form);
  for (QObject *o : parts) {
    const QString name = o->objectName();
    // The list is tested against each part's own name, so the children of a skipped container are
    // still translated.
    if (LangNameListMatches(lists_.Skip, name)) continue;
    QString current;
    // readCaption serves only as a test that the component has a caption; the text it reads is not
    // used.
    if (const QString caption = valueOf(name + "_Caption");
        !caption.isEmpty() && readCaption(o, &current))
      writeCaption(o, ExpandText(caption, o));
    if (const QString hint = valueOf(name + "_Hint"); !hint.isEmpty())
      writeHint(o, ExpandText(hint, o));
  }
  for (QObject *o : parts) {
    if (LangNameListMatches(lists_.Skip, o->objectName())) continue;
    for (const ItemText &item : itemTexts(o, formName, lists_.Combo))
      if (const QString text = valueOf(item.key); !text.isEmpty()) item.set(ExpandText(text, o));
  }
  return true;
}

void TQzLang::TranslateAll() {
  for (QWidget *form : ApplicationForms()) TranslateForm(form);
}

void TQzLang::ExportForm(QWidget *form, bool eraseFirst) {
  if (!ini_ || !form) return;
  const QString section = form->objectName();
  // Declared outside the try block so that the handler can name the component being written when
  // the error came.
  QString current;
  try {
    // Erasing first drops the keys of components the form no longer has.
    if (eraseFirst && ini_->SectionExists(section)) ini_->EraseSection(section);
    const auto put = [&](const QString &key, const QString &text) {
      // Empty texts get no key, just as TranslateForm ignores empty values.
      if (!text.isEmpty()) ini_->WriteString(section, key, EncodeText(text));
    };
    put("Form_Caption", form->windowTitle());
    put("Form_Hint", form->toolTip());
    const QList<QObject *> parts = components(form);
    for (QObject *o : parts) {
      current = o->objectName();
      if (LangNameListMatches(lists_.Skip, current)) continue;
      QString caption;
      if (readCaption(o, &caption)) put(current + "_Caption", caption);
      put(current + "_Hint", readHint(o));
    }
    for (QObject *o : parts) {
      current = o->objectName();
      if (LangNameListMatches(lists_.Skip, current)) continue;
      for (const ItemText &item : itemTexts(o, section, lists_.Combo)) put(item.key, item.get());
    }
  } catch (const EIniFileException &) {
    // The error ends here: the rest of this form is not written, and ExportAllForms goes on with
    // the next one. The component name is empty when the failure came before the first component.
    QzMessageBox(section + "   ;  " + current);
  }
}

void TQzLang::ExportAllForms(bool eraseFirst) {
  for (QWidget *form : ApplicationForms()) ExportForm(form, eraseFirst);
}

QList<QWidget *> TQzLang::ApplicationForms() {
  QList<QWidget *> forms;
  // A QMenu can be a top-level widget too, but its texts belong to the form that holds it. In the
  // second loop the isWindow test keeps a top-level form that owns itself from being listed twice.
  for (QWidget *w : QApplication::topLevelWidgets())
    if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")) &&
        !qobject_cast<QMenu *>(w))
      forms.append(w);
  // A form kept inside another window owns itself.
  for (QWidget *w : QApplication::allWidgets())
    if (!w->isWindow() && languageOwnerOf(w) == w && !w->objectName().isEmpty()) forms.append(w);
  // Qt promises no order for its widget lists; sorting by name makes the order of forms
  // repeatable.
  std::sort(forms.begin(), forms.end(),
            [](QWidget *a, QWidget *b) { return a->objectName() < b->objectName(); });
  return forms;
}

namespace {

std::unique_ptr<TQzLang> openForTranslation(const QString &languageFile, int charset,
                                            const QStringList &refMarks,
                                            const QStringList &refTexts) {
  // The check must precede SetFileName, which would create a missing file. Callers take null as
  // nothing to do.
  if (!QFileInfo(languageFile).isFile()) return nullptr;
  auto lang = std::make_unique<TQzLang>();
  lang->SetFileName(languageFile);
  if (!refMarks.isEmpty() && !refTexts.isEmpty()) lang->SetReferences(refMarks, refTexts);
  lang->SetCharset(charset);
  return lang;
}

}  // namespace

void TranslateApplication(const QString &languageFile, int charset, const QStringList &refMarks,
                          const QStringList &refTexts) {
  if (auto lang = openForTranslation(languageFile, charset, refMarks, refTexts))
    lang->TranslateAll();
}

void TranslateForm(QWidget *form, const QString &languageFile, int charset,
                   const QStringList &refMarks, const QStringList &refTexts) {
  if (auto lang = openForTranslation(languageFile, charset, refMarks, refTexts))
    lang->TranslateForm(form);
}

// Each present form's section is erased and rewritten in any case; deleteFirst also removes the
// sections of forms that don't exist at the moment.
bool ExportLanguageFile(const QString &languageFile, bool deleteFirst) {
  if (deleteFirst && QFileInfo::exists(languageFile)) QFile::remove(languageFile);
  // The folder has to exist before SetFileName, which creates the file.
  QDir().mkpath(QFileInfo(languageFile).absolutePath());
  try {
    TQzLang lang;
    lang.SetFileName(languageFile);
    lang.ExportAllForms(true);
    return ProfileStore::flush(languageFile);
  } catch (const EIniFileException &) {
    return false;
  }
}

// The value is stored as a QObject pointer because languageOwnerOf asks for exactly that type. The
// pointer is only compared, never followed. Passing the same widget twice makes a form its own
// owner, which is how ApplicationForms finds one inside another window.
void SetLanguageOwner(QWidget *part, QWidget *form) {
  part->setProperty(kLanguageOwner, QVariant::fromValue<QObject *>(form));
}
