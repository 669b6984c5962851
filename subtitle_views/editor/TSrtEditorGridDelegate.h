#pragma once

#include <QStyledItemDelegate>

class TSrtEditorGridModel;

// Paints the editor's cells in the row colours the model gives; in the
// comparison view the content column's marked text is drawn as rich text,
// the edited row's cell without background.
class TSrtEditorGridDelegate : public QStyledItemDelegate {
 public:
  TSrtEditorGridDelegate(const TSrtEditorGridModel &model, QObject *owner);

  void paint(QPainter *painter, const QStyleOptionViewItem &option,
             const QModelIndex &index) const override;

 private:
  void paintMarked(QPainter *painter, const QStyleOptionViewItem &option,
                   const QModelIndex &index) const;

  const TSrtEditorGridModel &m_model;
};
