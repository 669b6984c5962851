/*
 * Fits the shared batch form to one file type: it hands the base a TNoteBatch to do the
 * converting, hides the controls for choices this converter doesn't offer, and names the one
 * ending to look for.
 */
#include "tools/notebatch/TFmtool_note_Ver150_to_200_Batch.h"

#include "tools/notebatch/TNoteBatch.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

TFmtool_note_Ver150_to_200_Batch::TFmtool_note_Ver150_to_200_Batch(ISubtitleToolHost &host,
                                                                   QWidget *parent)
    : TFmtool_batch_base(
          host, std::make_unique<TNoteBatch>(), QStringLiteral("TFmtool_note_Ver150_to_200_Batch"),
          QStringLiteral("筆記本檔轉換器 ( *.note.rtf ) : 舊版1.50 ---> 2.00"), parent) {
  GboxTypes->hide();
  btnMore->hide();
  RgpOverWriteMode->hide();
  rdoOverwrite->setChecked(true);
}

QStringList TFmtool_note_Ver150_to_200_Batch::SearchTypes() const {
  return {QStringLiteral(".note.rtf")};
}
