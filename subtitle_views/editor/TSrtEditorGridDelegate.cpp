/*
 * Draws grid cells in two ways: ordinary cells go through the widget style, while content cells in
 * comparison view are laid out as HTML. Both start in paint(), which asks the model for colours
 * under its own roles and fills the background before any text is drawn. The model is held by
 * reference and must outlive the delegate. Row numbers are compared directly with the model's
 * edited row, so the indexes must be that model's own and not a sorting proxy's.
 */
#include "subtitle_views/editor/TSrtEditorGridDelegate.h"

#include "subtitle_views/editor/TSrtEditorGridModel.h"
#include "subtitles/TSrtHandle_base.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QPainter>
#include <QTextDocument>

TSrtEditorGridDelegate::TSrtEditorGridDelegate(const TSrtEditorGridModel &model, QObject *owner)
    : QStyledItemDelegate(owner), m_model(model) {}

void TSrtEditorGridDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                   const QModelIndex &index) const {
  QStyleOptionViewItem opt = option;
  initStyleOption(&opt, index);
  // The model colours the current, playing and selected rows itself.
  opt.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
  const QVariant back = index.data(TSrtEditorGridModel::BackgroundColourRole);
  const QVariant text = index.data(TSrtEditorGridModel::TextColourRole);
  const bool marked =
      m_model.View().CompareView && index.column() == TSrtEditorGridModel::col_content_htm;
  const bool edited = marked && index.row() == m_model.EditedRow();
  // The edited row's marked cell shows on the grid's own ground (the view has
  // painted its selection panel below every cell).
  if (edited)
    painter->fillRect(opt.rect, opt.palette.color(QPalette::Base));
  else if (back.isValid())
    painter->fillRect(opt.rect, QColor::fromRgb(back.toUInt()));
  if (text.isValid()) opt.palette.setColor(QPalette::Text, QColor::fromRgb(text.toUInt()));
  // The background is already filled; without a brush the style cannot paint another one over it.
  opt.backgroundBrush = Qt::NoBrush;
  if (marked) {
    paintMarked(painter, opt, index);
    return;
  }
  const QWidget *widget = opt.widget;
  QStyle *style = widget ? widget->style() : QApplication::style();
  style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
}

void TSrtEditorGridDelegate::paintMarked(QPainter *painter, const QStyleOptionViewItem &option,
                                         const QModelIndex &index) const {
  QTextDocument doc;
  doc.setDefaultFont(option.font);
  doc.setDocumentMargin(1);
  // The cell text is parsed as markup here, so a literal < or & has to arrive escaped.
  doc.setHtml(index.data(Qt::DisplayRole).toString());
  painter->save();
  // Clip before translating, since the rectangle is in the view's coordinates. No text width is
  // set, so long lines do not wrap but are cut at the cell edge.
  painter->setClipRect(option.rect);
  // Centres the text vertically: a 20-pixel document in a 30-pixel cell starts 5 pixels down. A
  // taller document starts at the top, so its first line stays visible.
  const int top =
      option.rect.top() + qMax(0, (option.rect.height() - int(doc.size().height())) / 2);
  painter->translate(option.rect.left() + 2, top);
  QAbstractTextDocumentLayout::PaintContext context;
  context.palette.setColor(QPalette::Text, option.palette.color(QPalette::Text));
  doc.documentLayout()->draw(painter, context);
  painter->restore();
}
