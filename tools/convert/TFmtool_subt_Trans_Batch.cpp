/*
 * Fits the shared batch window to subtitles with a caption, a settings section and the extensions
 * to search.
 */
#include "tools/convert/TFmtool_subt_Trans_Batch.h"

#include "tools/convert/TFmtool_subt_Trans.h"

#include <QCheckBox>

TFmtool_subt_Trans_Batch::TFmtool_subt_Trans_Batch(ISubtitleToolHost &host, QWidget *parent)
    : TFmtool_batch_base(
          host, std::make_unique<TSubtitleBatch>(TFmtool_subt_Trans::TempSrtPath()),
          QStringLiteral("TFmtool_subt_Trans_Batch"),
          QStringLiteral("字幕格式轉換器( 批次 ) : Lrc,Smi,Smil, Sami, SSA, ASS, KSC --> srt"),
          parent) {}

// With both boxes unchecked the list is empty and the search finds nothing.
QStringList TFmtool_subt_Trans_Batch::SearchTypes() const {
  return TSubtitleBatch::TypeList(ckbxTypes_Lrc->isChecked(), ckbxTypes_Smi->isChecked());
}
