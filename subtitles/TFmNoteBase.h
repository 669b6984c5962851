#pragma once

#include <QWidget>

// The hidden form created at start-up that hosts the note model's temporary
// editors. Our editors are documents and need no host window; the form stays
// for the forms that look it up by name.
class TFmNoteBase : public QWidget {
  Q_OBJECT
 public:
  explicit TFmNoteBase(QWidget *parent = nullptr);
};
