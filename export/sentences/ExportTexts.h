#pragma once

#include <QString>

class TSrtHandle_base;

// What the sentence exports tell the learner while and after they run, in the
// interface language (the language file's section of the export's dialog).
namespace ExportTexts {

constexpr const char *kSeparateSection = "FmDlg_saveMp3_sentDB";
constexpr const char *kOneFileSection = "FmDlg_saveMp3_sentDB_1file_fast";

// Why a run wrote nothing: the subtitle holds no rows, or none of them gave a
// piece to cut (outside the range, or too short).
QString NothingToCut(const char *section, const TSrtHandle_base &rows);
// "%1 files written." with the count.
QString FilesWritten(const char *section, int count);

}  // namespace ExportTexts
