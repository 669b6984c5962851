#pragma once

#include <QWidget>

class RichDocument;

// A hidden form created once at start-up; its rich edit rhTmp is scratch space
// for converting and measuring rich text (Big5 charset by default).
class TFmUtils : public QWidget {
  Q_OBJECT
 public:
  explicit TFmUtils(QWidget *parent = nullptr);

  RichDocument *rhTmp;
};
