/*
 * Holds interface texts as changeable globals with built-in Chinese wording, and exchanges most of
 * them with a language file. The table kKeyedTexts ties a key of that file to the address of its
 * global, and LoadSaveConstStrings runs through the table in either direction. Loading assigns to
 * the globals themselves, so code that copied a text earlier keeps the old wording.
 */
#include "foundation/ConstStrings.h"

#include "foundation/TUnicIniFile.h"

#include <QFileInfo>

#include <utility>

// These globals are filled while the program starts, in no fixed order against globals of other
// source files, so the initializer of another global must not read them.
QString cnts_MainSubt = QString::fromUtf8("主字幕");
QString cnts_MainSubt2 = QString::fromUtf8("主");
QString cnts_MainSubt3 = QString::fromUtf8("輔");
QString cnts_MainSubt4 = QString::fromUtf8("輔2");
QString cnts_UsedTime = QString::fromUtf8("已使用: ");
QString cnts_RemainedTime = QString::fromUtf8("剩餘時間: ");
QString cnts_totalNeededTime = QString::fromUtf8("全部需求: ");
QString cnts_finishedMediaTime = QString::fromUtf8("已完成媒體時間: ");
QString cnts_FmWaveFormPic_SectInc_hint = QString::fromUtf8("放大波形. 目前每頁:");
QString cnts_FmWaveFormPic_SectDec_hint = QString::fromUtf8("縮小波形. 目前每頁:");
QString cnts_saveSrtH_Confirm = QString::fromUtf8("現用字幕檔已被修改，是否儲存?");
// MayReplaceExtendedName puts a line break and the file's path behind this question, so the
// wording has to make sense without naming the file.
QString cnts_overwrite_Confirm = QString::fromUtf8("檔案已存在，是否覆寫?");
QString cnts_HotKeyTb_AvoidSystemKeys = QString::fromUtf8(
    " 避免使用下列常用 windows 熱鍵\r\nCtrl+A: 全選\r\nCtrl+S: 儲存\r\nCtrl+F: 尋找\r\n"
    "Ctrl+R: 取代\r\nCtrl+X: 剪下\r\nCtrl+C: 拷貝\r\nCtrl+V: 貼上\r\nCtrl+Z: 操作復原");
QString cnts_HotKeyTb_Duplicate = QString::fromUtf8("重複定義");
QString cnts_Compare_report_R_rate = QString::fromUtf8("有字部份正確率: ");
QString cnts_Compare_report_R_rate_fromSrc = QString::fromUtf8("範本完整正確率: ");
QString cnts_Compare_report_errC_Total = QString::fromUtf8("錯字數: ");
QString cnts_Compare_report_wdsC_FromResult = QString::fromUtf8("打入字數: ");
QString cnts_Compare_report_wdsC_FromSrc = QString::fromUtf8("範本字數: ");
QString cnts_directOpen_srtEditor =
    QString::fromUtf8("至版面選單下，點擊有「字幕編輯器」的選項。 ");
QString cnts_WaveEdit_Added = QString::fromUtf8("已加入句子，開始於 ");
QString cnts_WaveEdit_StartSet = QString::fromUtf8("句子開始移到 ");
QString cnts_WaveEdit_EndSet = QString::fromUtf8("句子結束移到 ");
QString cnts_WaveEdit_Deleted = QString::fromUtf8("已刪除句子");
QString cnts_WaveEdit_Undo = QString::fromUtf8("（復原可還原）");

namespace {

// A text without a row here keeps its built-in wording whatever the language file says, so a new
// translatable text needs both its global and a row. The key strings are what language files
// contain; renaming one cuts off the translations stored under it.
const std::pair<const char *, QString *> kKeyedTexts[] = {
    {"cnts_MainSubt", &cnts_MainSubt},
    {"cnts_MainSubt2", &cnts_MainSubt2},
    {"cnts_MainSubt3", &cnts_MainSubt3},
    {"cnts_MainSubt4", &cnts_MainSubt4},
    {"cnts_UsedTime", &cnts_UsedTime},
    {"cnts_RemainedTime", &cnts_RemainedTime},
    {"cnts_totalNeededTime", &cnts_totalNeededTime},
    {"cnts_finishedMediaTime", &cnts_finishedMediaTime},
    {"cnts_FmWaveFormPic_SectInc_hint", &cnts_FmWaveFormPic_SectInc_hint},
    {"cnts_FmWaveFormPic_SectDec_hint", &cnts_FmWaveFormPic_SectDec_hint},
    {"cnts_saveSrtH_Confirm", &cnts_saveSrtH_Confirm},
    {"cnts_overwrite_Confirm", &cnts_overwrite_Confirm},
    {"cnts_Compare_report_R_rate", &cnts_Compare_report_R_rate},
    {"cnts_Compare_report_R_rate_fromSrc", &cnts_Compare_report_R_rate_fromSrc},
    {"cnts_Compare_report_errC_Total", &cnts_Compare_report_errC_Total},
    {"cnts_Compare_report_wdsC_FromResult", &cnts_Compare_report_wdsC_FromResult},
    {"cnts_Compare_report_wdsC_FromSrc", &cnts_Compare_report_wdsC_FromSrc},
    {"cnts_directOpen_srtEditor", &cnts_directOpen_srtEditor},
    {"cnts_WaveEdit_Added", &cnts_WaveEdit_Added},
    {"cnts_WaveEdit_StartSet", &cnts_WaveEdit_StartSet},
    {"cnts_WaveEdit_EndSet", &cnts_WaveEdit_EndSet},
    {"cnts_WaveEdit_Deleted", &cnts_WaveEdit_Deleted},
    {"cnts_WaveEdit_Undo", &cnts_WaveEdit_Undo},
};

}  // namespace

void LoadSaveConstStrings(bool save, const QString &languageFile) {
  // The test comes before the direction is looked at, so saving fills in an existing language file
  // but doesn't create one.
  if (!QFileInfo(languageFile).isFile()) return;
  TUnicIniFile ini(languageFile);
  for (const auto &[key, text] : kKeyedTexts) {
    // The default on loading is the text in use, not the built-in one: when a second language file
    // lacks a key, the wording loaded from the first stays.
    if (save)
      ini.WriteString("FmUtil_Const_Str", key, *text);
    else
      *text = ini.ReadString("FmUtil_Const_Str", key, *text);
  }
}
