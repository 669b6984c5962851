#pragma once

#include <QString>

// Interface texts shared by several windows, replaceable from the language
// file's section "FmUtil_Const_Str" (all but the two hot-key table texts).
extern QString cnts_MainSubt;
extern QString cnts_MainSubt2;
extern QString cnts_MainSubt3;
extern QString cnts_MainSubt4;
extern QString cnts_UsedTime;
extern QString cnts_RemainedTime;
extern QString cnts_totalNeededTime;
extern QString cnts_finishedMediaTime;
extern QString cnts_FmWaveFormPic_SectInc_hint;
// What a right click in the waveform did to the subtitle: the note shown at the click.
extern QString cnts_WaveEdit_Added;
extern QString cnts_WaveEdit_StartSet;
extern QString cnts_WaveEdit_EndSet;
extern QString cnts_WaveEdit_Deleted;
extern QString cnts_WaveEdit_Undo;
extern QString cnts_FmWaveFormPic_SectDec_hint;
extern QString cnts_saveSrtH_Confirm;
extern QString cnts_overwrite_Confirm;
extern QString cnts_HotKeyTb_AvoidSystemKeys;  // no key in the language file
extern QString cnts_HotKeyTb_Duplicate;        // no key in the language file
extern QString cnts_Compare_report_R_rate;
extern QString cnts_Compare_report_R_rate_fromSrc;
extern QString cnts_Compare_report_errC_Total;
extern QString cnts_Compare_report_wdsC_FromResult;
extern QString cnts_Compare_report_wdsC_FromSrc;
extern QString cnts_directOpen_srtEditor;

// save: writes the eighteen keyed texts into the language file; else reads
// them with the current texts as defaults. Nothing happens when the file is missing.
void LoadSaveConstStrings(bool save, const QString &languageFile);
