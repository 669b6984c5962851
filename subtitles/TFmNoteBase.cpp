/*
 * Gives the form its lookup name and hides it on construction.
 */
#include "subtitles/TFmNoteBase.h"

TFmNoteBase::TFmNoteBase(QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FmNoteBase"));
  setWindowTitle(QStringLiteral("FmNoteBase"));
  hide();
}

#include "moc_TFmNoteBase.cpp"
