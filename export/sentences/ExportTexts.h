#pragma once

#include <QString>
#include <QStringList>

class TSrtHandle_base;
struct TExportFeedback;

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
// Before a run writes anything: when files of the names it will write exist
// already (an earlier lesson's export under the same numbers), the learner is
// asked whether to replace them. True when none exists or the answer is Yes.
// `staying`: other files of the folder that look like an earlier export's (its
// prefix) and that this run leaves as they are; the question names them.
bool MayReplace(const TExportFeedback &feedback, const char *section, const QStringList &outputs,
                const QStringList &staying = {});

}  // namespace ExportTexts
