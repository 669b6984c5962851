/*
 * Builds the fixed table of the main window's menu commands once and serves it as one flat list.
 * Small makers, one for each sort of row, fill in the fields that sort needs; BuildRows strings
 * their results together and MainActionRows keeps the list for the rest of the run. The menu tree
 * lies in the parent names: a row hangs under the submenu row whose name it gives, and TopMenuRows
 * picks the submenus that give none. The layout controller finds its actions by name and category,
 * so those strings are shared with it, while captions are display text.
 */
#include "shell/main_window/MainActionTable.h"

namespace {

using K = TMainRowKind;

// A top menu is a submenu row with an empty parent, the very pair TopMenuRows looks for. The empty
// group and the 0 tag are written out because the category comes after them in the row.
// ActTopBaseDvd passes H and so stays in the table as an invisible menu.
TMainActionRow Top(const char *name, const char *caption, quint8 flags = 0) {
  // In a Qt caption "&" marks the next letter as the mnemonic. The ten top menus use ten different
  // letters: "D&VD" answers to V, while D belongs to "&Dictation". A new top menu needs a letter
  // that is still free.
  return {K::Submenu, name, "", caption, flags, "", 0, "TopBase"};
}
// The parent comes first here, though the row itself holds the name before it. Both are plain
// strings, so swapping them compiles and would hang the row under a menu that doesn't exist.
TMainActionRow Act(const char *parent, const char *name, const char *caption, quint8 flags = 0,
                   const char *group = "", int tag = 0) {
  // The last field, the category, is left at its default, unlike in Layout rows. The tag is the
  // number a handler works with: ActWFormPlace3 has tag 3, and ActWFormPlace0Execute(3) puts the
  // waveform pane at the top of the bottom-left panel.
  return {K::Action, name, parent, caption, flags, group, tag};
}
// A submenu inside another menu has the same kind as a top menu and differs by naming a parent;
// with an empty one it would turn up among the top menus. Some have no rows under them in this
// table, such as MuReopenBase, popSrtSelParent and popNoteSelBase.
TMainActionRow Sub(const char *parent, const char *name, const char *caption, quint8 flags = 0) {
  return {K::Submenu, name, parent, caption, flags};
}
// Takes no flags, group or tag, so an entry made here can't be marked checkable, checked or
// invisible. "Times to repeat:" is one of these, standing as a heading above the repeat counts.
TMainActionRow Item(const char *parent, const char *name, const char *caption) {
  return {K::Item, name, parent, caption};
}
// A separator needs a name only when other code has to find it. Many share the empty name, so a
// lookup by name can't count on a separate name for each row. To give flags to an unnamed one,
// pass the empty name first, as in Sep("actTopBaseVideo", "", H).
TMainActionRow Sep(const char *parent, const char *name = "", quint8 flags = 0) {
  return {K::Separator, name, parent, "", flags};
}
// These rows belong to no menu, so their parent is empty like a top menu's, and the kind alone
// keeps them out of TopMenuRows. Flags still count: actSubTEdit_deleteConfirm is checkable. H is
// something else, since it hides a row that does have a place in a menu.
TMainActionRow Hidden(const char *name, const char *caption, quint8 flags = 0) {
  return {K::Hidden, name, "", caption, flags};
}
// Makes the fifteen rows that the layout controller collects. Parent, group and category are fixed
// here, so a new layout can't miss the category "Layout" by which CollectLayoutActions picks them.
// That method keeps list order, so moving a row also moves it in the controller's list.
TMainActionRow Layout(const char *name, const char *caption, int tag) {
  // No layout starts out checked, which makes "Layouts" the one group without a checked row: the
  // current layout comes later, from the name stored in the study project. Renaming a row
  // therefore makes projects that stored the old name fall back to the default layout.
  return {K::Action, name, "ActTopBaseLayOut", caption, kRowCheckable, "Layouts", tag, "Layout"};
}

// Flags combine with "|": C | H is a checkable row that starts out of sight, as ActAspectRatio_4
// and the audio streams after the first are.
constexpr quint8 C = kRowCheckable;
// Within a named group at most one row has this, and it is the group's starting choice: among the
// repeat counts only ActRepSent2 has it. On a row without a group it makes a switch that starts
// on, such as ActShowWform_auto.
constexpr quint8 CC = kRowCheckable | kRowChecked;
// The row stays in the table with its name and place. The flag isn't copied to the rows below: the
// four DVD chapter and menu rows don't have it and depend on ActTopBaseDvd being invisible.
constexpr quint8 H = kRowInvisible;

// Each submenu's row stands before the rows that name it as parent, so a single pass meets a menu
// before its entries. Keep this when adding rows: actTopBaseVideo comes first, then
// MuActRepMdAB_Base, then MuActRepSent_Base, then ActRepSent1. Nothing here checks a parent's
// name, and the spellings mix "act" and "Act", as in actTopBaseFile and ActTopBaseLayOut, so copy
// the name exactly.
QList<TMainActionRow> BuildRows() {
  // A tag has meaning only within its group: 0 is the notes pane in NotePanes and the place above
  // the controls in WformPlace. In RepeatCounts the tag is the count itself, 10 for "10", and
  // "Without end" uses 2147483647, the largest 32-bit signed value. Audio stream tags start at 0
  // while their captions start at 1, so the stream shown as "3" has tag 2. The captions of the two
  // Chinese languages are the only ones outside ASCII, so the file's encoding matters to them.
  return {
      // Top menus, in the menu tool bar's order.
      Top("actTopBaseFile", "&File"),
      Top("ActTopBaseLayOut", "&Layout"),
      Top("actTopBaseVideo", "&Playback"),
      Top("ActTopBaseSubtAdj", "Subtitle &adjustment"),
      Top("actTopBaseSubtEdit", "Subtitle &editor"),
      Top("ActTopBaseDictation", "&Dictation"),
      Top("ActTopBaseNote", "&Note"),
      Top("ActTopBaseTools", "&Tools"),
      Top("actTopBaseHelp", "&Help"),
      Top("ActTopBaseDvd", "D&VD", H),

      // File.
      Act("actTopBaseFile", "ActFileOpen1", "&Open media..."),
      Act("actTopBaseFile", "ActFileOpenDvd1", "Open &DVD...", H),
      Act("actTopBaseFile", "ActreopenCurMedia", "&Reopen the current media"),
      Sub("actTopBaseFile", "MuReopenBase", "Recent &files"),
      Sep("actTopBaseFile", "Mu_act_File_subt_New_mark"),
      Sub("actTopBaseFile", "Act_File_addnew_Base", "&New subtitle"),
      Act("Act_File_addnew_Base", "Act_File_addnew_bySubT", "From the &timeline of a subtitle..."),
      Act("Act_File_addnew_Base", "Act_File_addnew_byWform", "From the &waveform's pauses..."),
      Act("Act_File_addnew_Base", "Act_File_addnew_White_LrcRtf", "Blank &dictation (LRC-RTF)"),
      Act("Act_File_addnew_Base", "Act_File_addnew_White_Lrc", "Blank &LRC subtitle"),
      Act("Act_File_addnew_Base", "Act_File_addnew_White_Srt", "Blank &SRT subtitle"),
      Sub("actTopBaseFile", "popSrtSelParent", "S&witch subtitle"),
      Sub("actTopBaseFile", "Act_File_SaveBase", "&Save subtitle"),
      Act("Act_File_SaveBase", "Act_File_Save", "&Save"),
      Act("Act_File_SaveBase", "Act_File_SaveAs", "Save &as..."),
      Act("Act_File_SaveBase", "Act_File_SaveAsSrt", "Save as S&RT..."),
      Act("Act_File_SaveBase", "Act_File_SaveAsScript", "Save as s&cript..."),
      Act("actTopBaseFile", "ActSubt_appointed", "&Choose subtitles..."),
      Act("actTopBaseFile", "actSubt_switch_MAux1", "Swap main and &auxiliary subtitle"),
      Act("actTopBaseFile", "ActSubT_getIdxSub_axix", "Import &VobSub times"),
      Act("actTopBaseFile", "act_File_showOptions_prj", "Study &project settings..."),
      Sep("actTopBaseFile", "Mu_act_File_subt_Prj_Mark"),
      Act("actTopBaseFile", "ActSaveAsMp3SentDb", "Export sentences as &MP3 files..."),
      Act("actTopBaseFile", "ActSaveAsMp3SentDb_1file", "&Export to one MP3 with LRC..."),
      Sep("actTopBaseFile"),
      Act("actTopBaseFile", "actOptions1", "Op&tions..."),
      Sep("actTopBaseFile", "Mu_act_File_subt_Exit_Mark"),
      Act("actTopBaseFile", "ActExit1", "E&xit"),

      // Layout.
      Layout("ActLout_Note", "&Notes", 101),
      Layout("ActLout_subtEd", "Subtitle &editor", 102),
      Layout("ActLout_dict", "&Dictionary", 103),
      Layout("ActLout_SrtVw", "Subtitle &viewer", 104),
      Layout("ActLout_Dict_Note", "Dictionary + notes", 211),
      Layout("ActLout_subtEd_Note_LR", "Editor | notes", 201),
      Layout("ActLout_subtEd_Note_UB", "Editor above notes", 202),
      Layout("ActLout_subtEd_Note_Cross", "Editor / notes, crosswise", 203),
      Layout("ActLout_subtEd_Note_dict", "Editor + notes + dictionary", 311),
      Layout("ActLout_SrtVw_Note_dict", "Viewer + notes + dictionary", 314),
      Layout("ActLout_SrtVw_Note_LR", "Viewer | notes", 411),
      Layout("ActLout_SrtVw_Note_UB", "Viewer above notes", 412),
      Layout("ActLout_SrtVw_dict_LR", "Viewer | dictionary", 413),
      Layout("ActLout_subtEd_dict_LR", "Editor | dictionary", 313),
      Layout("ActLout_subtEd_Note_dict_Cross", "Editor / notes / dictionary, crosswise", 312),
      Act("ActTopBaseLayOut", "ActLoutO_ShowMore", "&More layouts...", H),
      Sep("ActTopBaseLayOut", "MuLoutO_opt_base_SepLine"),
      Sub("ActTopBaseLayOut", "ActLoutO_NotePnl_base", "Note &panes"),
      Act("ActLoutO_NotePnl_base", "ActLoutO_NotePnl_Note", "&Notes", CC, "NotePanes", 0),
      Act("ActLoutO_NotePnl_base", "ActLoutO_NotePnl_Dcta", "&Dictation", C, "NotePanes", 1),
      Act("ActLoutO_NotePnl_base", "ActLoutO_NotePnl_Both", "&Both", C, "NotePanes", 2),
      Sub("ActTopBaseLayOut", "ActLoutO_srtBar_Wform_Base", "Subtitle bar and &waveform"),
      Act("ActLoutO_srtBar_Wform_Base", "ActLoutO_Wform_srtBar_Normal",
          "Subtitle bar in the control panel", CC, "SubtitleBar"),
      Act("ActLoutO_srtBar_Wform_Base", "ActLoutO_Wform_srtBar_FilmBtm",
          "Subtitle bar under the picture", C, "SubtitleBar"),
      Sep("ActLoutO_srtBar_Wform_Base", "Mu_Wform_pos_Base"),
      Act("ActLoutO_srtBar_Wform_Base", "ActWFormPlace0", "Waveform above the controls", CC,
          "WformPlace", 0),
      Act("ActLoutO_srtBar_Wform_Base", "ActWFormPlace1", "Waveform under the picture", C,
          "WformPlace", 1),
      Act("ActLoutO_srtBar_Wform_Base", "ActWFormPlace2", "Waveform in the right pane", C,
          "WformPlace", 2),
      Act("ActLoutO_srtBar_Wform_Base", "ActWFormPlace3", "Waveform beside the controls", C,
          "WformPlace", 3),
      Act("ActLoutO_srtBar_Wform_Base", "ActWFormPlace4", "Waveform at the bottom", C, "WformPlace",
          4),
      Sub("ActTopBaseLayOut", "ActLoutO_opt_base", "&Options"),
      Act("ActLoutO_opt_base", "ActLoutO_opt_showFmCaption", "Show the panes' &captions", C),
      Sep("ActTopBaseLayOut", "MuActLoutO_opt_base_Mark"),
      Act("ActTopBaseLayOut", "ActShowFreqDir", "&Favourite folders", C),
      Act("ActTopBaseLayOut", "Act_Show_FmProgType", "&Interface mode..."),
      Act("ActTopBaseLayOut", "Act_Show_ProgType_noMore", "Don't &ask for the mode at start", C),

      // Playback.
      Sub("actTopBaseVideo", "MuActRepMdAB_Base", "&Repeat"),
      Act("MuActRepMdAB_Base", "ActRepMdNone", "&Normal play", CC, "RepeatModes", 0),
      Act("MuActRepMdAB_Base", "ActRepMdAB1", "A-B repeat, &two presses", C, "RepeatModes", 1),
      Act("MuActRepMdAB_Base", "ActRepMdAB2", "A-B repeat, t&hree presses", C, "RepeatModes", 2),
      Act("MuActRepMdAB_Base", "ActRepMdSent", "Repeat each &sentence", C, "RepeatModes", 3),
      Act("MuActRepMdAB_Base", "actRepMdAutoPause", "&Pause after each sentence", C, "RepeatModes",
          4),
      Sep("MuActRepMdAB_Base"),
      Sub("MuActRepMdAB_Base", "MuActRepSent_Base", "Repeat &count"),
      Item("MuActRepSent_Base", "MuActRepSent_Lb", "Times to repeat:"),
      Act("MuActRepSent_Base", "ActRepSent1", "1", C, "RepeatCounts", 1),
      Act("MuActRepSent_Base", "ActRepSent2", "2", CC, "RepeatCounts", 2),
      Act("MuActRepSent_Base", "ActRepSent3", "3", C, "RepeatCounts", 3),
      Act("MuActRepSent_Base", "ActRepSent4", "4", C, "RepeatCounts", 4),
      Act("MuActRepSent_Base", "ActRepSent5", "5", C, "RepeatCounts", 5),
      Act("MuActRepSent_Base", "ActRepSent10", "10", C, "RepeatCounts", 10),
      Act("MuActRepSent_Base", "ActRepSentEver", "Without end", C, "RepeatCounts", 2147483647),
      Act("MuActRepMdAB_Base", "ActRepIgnoreNoDlg", "Skip sentences without &dialogue", C),
      Act("MuActRepMdAB_Base", "actRepSentAutoPause", "Pause at the end of each &loop", C),
      Sep("actTopBaseVideo"),
      // Filled with the subtitle bar's own entries when the menu opens.
      Sub("actTopBaseVideo", "muTopBaseSubtitle", "Subtitle &bar"),
      Act("actTopBaseVideo", "ActUseAAText", "&Smooth subtitle text", C),
      Act("actTopBaseVideo", "ActShowWform", "&Waveform", C),
      Act("actTopBaseVideo", "ActShowWform_auto", "Show the waveform &automatically", CC),
      Act("actTopBaseVideo", "ActShowWform_ctrl", "Waveform &tool bar", C),
      Act("actTopBaseVideo", "ActShowWform_Opt", "Waveform o&ptions", C),
      Act("actTopBaseVideo", "ActWform_AutoShow_GenFm", "Offer to &generate a missing waveform", C),
      Sep("actTopBaseVideo"),
      Act("actTopBaseVideo", "ActFullScreen", "&Full screen", C),
      Sub("actTopBaseVideo", "ActAspectRatio_Base", "Picture si&ze"),
      Act("ActAspectRatio_Base", "ActAspectRatio_1", "&Keep the ratio", CC, "Aspect", 0),
      Act("ActAspectRatio_Base", "ActAspectRatio_2", "&Original size", C, "Aspect", 1),
      Act("ActAspectRatio_Base", "ActAspectRatio_3", "&Crop to fill", C, "Aspect", 2),
      Act("ActAspectRatio_Base", "ActAspectRatio_4", "&Stretch to the window", C | H, "Aspect", 3),
      Sub("actTopBaseVideo", "Act_Audio_lang_base", "A&udio"),
      Sep("Act_Audio_lang_base", "Mu_AStream_Base_BreakLine", H),
      Sub("Act_Audio_lang_base", "Act_AStream_Base", "&Audio stream", H),
      Act("Act_AStream_Base", "Act_AStream_0", "1", CC | H, "AStreams", 0),
      Act("Act_AStream_Base", "Act_AStream_1", "2", C | H, "AStreams", 1),
      Act("Act_AStream_Base", "Act_AStream_2", "3", C | H, "AStreams", 2),
      Act("Act_AStream_Base", "Act_AStream_3", "4", C | H, "AStreams", 3),
      Act("Act_AStream_Base", "Act_AStream_4", "5", C | H, "AStreams", 4),
      Sep("Act_Audio_lang_base", "Mu_AStream_Base_Breakbar", H),
      Act("Act_Audio_lang_base", "Act_channel_Default", "&Stereo", CC, "Channels", 0),
      Act("Act_Audio_lang_base", "Act_channel_Left", "&Left channel", C, "Channels", 1),
      Act("Act_Audio_lang_base", "Act_channel_Right", "&Right channel", C, "Channels", 2),
      Act("actTopBaseVideo", "ActVolume", "&Volume..."),
      Act("actTopBaseVideo", "actPlay_speeddefault", "&Normal speed"),
      Act("actTopBaseVideo", "actPlayback_AutoRewind", "Rew&ind at the end", CC),
      Act("actTopBaseVideo", "Act_UseRmEngine", "Play RealMedia with its own &engine", C),
      // Their filters come only with the DVD chain, hidden as "Open DVD" is.
      Sep("actTopBaseVideo", "", H),
      Act("actTopBaseVideo", "ActVsSubShowOpt1", "Subtitle renderer &1 settings...", H),
      Act("actTopBaseVideo", "ActVsSubShowOpt2", "Subtitle renderer &2 settings...", H),

      // Subtitle adjustment.
      Act("ActTopBaseSubtAdj", "ActTimeAdjust1", "&Shift times..."),
      Act("ActTopBaseSubtAdj", "ActTimeAdjustEx1", "S&tretch times..."),
      Act("ActTopBaseSubtAdj", "ActTimeAdjust_Expand", "&Lengthen sentences..."),
      Sep("ActTopBaseSubtAdj"),
      Act("ActTopBaseSubtAdj", "ActHideSubtM", "Hide the &main subtitle", C),
      Act("ActTopBaseSubtAdj", "ActHideSubtAux1", "Hide the &first auxiliary subtitle", C),
      Act("ActTopBaseSubtAdj", "ActHideSubtAux2", "&Hide the second auxiliary subtitle", C),
      Act("ActTopBaseSubtAdj", "ActHideSubtAll", "Hide &all subtitles", C),
      Act("ActTopBaseSubtAdj", "ActSubT_ShowHideSub", "Hide the sentence &bar", C),

      // Subtitle editor.
      Act("actTopBaseSubtEdit", "ActShowSrtEditor", "Subtitle &editor", C),
      Act("actTopBaseSubtEdit", "ActShowSrtViewer", "Subtitle &viewer", C),
      Sep("actTopBaseSubtEdit"),
      Act("actTopBaseSubtEdit", "ActEditSubT_undo", "&Undo"),
      Act("actTopBaseSubtEdit", "ActEditSubT_redo", "&Redo"),
      Sep("actTopBaseSubtEdit", "Mu_EditSubT_undo_Mark"),
      Act("actTopBaseSubtEdit", "Act_editSub_addnew_bySubT",
          "New from the &timeline of a subtitle..."),
      Act("actTopBaseSubtEdit", "Act_editSub_addnew_byWform", "New from the &waveform's pauses..."),
      Act("actTopBaseSubtEdit", "Act_editSub_addnew_White_Lrc", "New blank &LRC subtitle"),
      Act("actTopBaseSubtEdit", "Act_editSub_addnew_White_Srt", "New blank &SRT subtitle"),
      Act("actTopBaseSubtEdit", "actPlay_autoGenSub_byWform", "&Find sentences from pauses..."),
      Sep("actTopBaseSubtEdit"),
      Act("actTopBaseSubtEdit", "ActWForm_selMerge", "&Merge the sentences of the selection"),
      Act("actTopBaseSubtEdit", "ActWForm_selDelete", "&Delete the sentences of the selection"),
      Act("actTopBaseSubtEdit", "ActWForm_selInsert", "&Insert a sentence", H),
      Act("actTopBaseSubtEdit", "Act_editSub_comp_showEditor", "&Proofread against a text"),

      // Dictation.
      Sub("ActTopBaseDictation", "Act_dictation_addnew_Base", "&New dictation"),
      Act("Act_dictation_addnew_Base", "Act_dictation_addnew_bySubT",
          "From the &timeline of a subtitle..."),
      Act("Act_dictation_addnew_Base", "Act_dictation_addnew_byWform",
          "From the &waveform's pauses..."),
      Act("Act_dictation_addnew_Base", "Act_dictation_addnew_White", "&Blank dictation"),
      Sub("ActTopBaseDictation", "Act_dictation_SaveBase", "&Save dictation"),
      Act("Act_dictation_SaveBase", "Act_dictation_Save", "&Save"),
      Act("Act_dictation_SaveBase", "Act_dictation_SaveAs", "Save &as..."),
      Act("Act_dictation_SaveBase", "Act_dictation_SaveAsSrt", "Export time marks as S&RT..."),
      Sub("ActTopBaseDictation", "Act_dictation_gotoPlay_base", "&Time marks"),
      Act("Act_dictation_gotoPlay_base", "Act_dictation_goMark_Next", "&Next mark"),
      Act("Act_dictation_gotoPlay_base", "Act_dictation_goMark_Prev", "&Previous mark"),
      Act("Act_dictation_gotoPlay_base", "Act_dictation_goMark_NextPlay",
          "Play from the ne&xt mark"),
      Act("Act_dictation_gotoPlay_base", "Act_dictation_goMark_PrevPlay",
          "Play from the pre&vious mark"),
      Act("Act_dictation_gotoPlay_base", "Act_dictation_goMark_CurPlay",
          "Play from the &current mark"),
      Act("Act_dictation_gotoPlay_base", "Act_dictation_goto_curTimeMark",
          "&Move the mark to the play position"),
      Sub("ActTopBaseDictation", "mu_Act_dictation_decimal_united_base", "Time-mark &decimals"),
      Act("mu_Act_dictation_decimal_united_base", "Act_dictation_decimal_united",
          "&Rewrite every mark with the option's decimals"),
      Sep("ActTopBaseDictation"),
      Act("ActTopBaseDictation", "Act_dictation_comp_showEditor", "&Proofread the dictation", C),
      Act("ActTopBaseDictation", "Act_dictation_comp_SetSrc", "Choose the &model text..."),
      Act("ActTopBaseDictation", "Act_dictation_comp_direct", "P&roofread now"),

      // Note.
      Act("ActTopBaseNote", "ActNote_showCoolBar", "Note &tool bar", CC),
      Sub("ActTopBaseNote", "muNoteToolBars_Base", "Note tool &bars"),
      Act("ActTopBaseNote", "actNote_show_inFScreen", "Show the notes in &full screen", H),
      Sub("ActTopBaseNote", "popNoteSelBase", "S&witch note"),
      Sep("ActTopBaseNote", "Mu_actFileNoteBase_Mark"),
      Act("ActTopBaseNote", "ActSpellCheck", "&Check spelling"),
      Act("ActTopBaseNote", "ActSpellLive", "Chec&k spelling while typing", C),
      Act("ActTopBaseNote", "actSpellSetUp", "Spelling &settings..."),
      Sep("ActTopBaseNote"),
      Act("ActTopBaseNote", "Act_foloRead_OpenUIFm", "F&ollow-read window"),
      Act("ActTopBaseNote", "Act_foloRead_AutoMode", "Follow-read &plan"),
      Act("ActTopBaseNote", "Act_foloRead_Rec", "&Record my voice"),
      Act("ActTopBaseNote", "Act_foloRead_PlayMySnd", "Play my &voice"),

      // Tools.
      Act("ActTopBaseTools", "ActWForm_generator", "Waveform &generator..."),
      Act("ActTopBaseTools", "ActWform_Gen_Batch", "Waveforms for &many files..."),
      Sub("ActTopBaseTools", "Mu_Wform_adv_Base", "Wa&veform view"),
      Act("Mu_Wform_adv_Base", "ActWFormSectDec", "Zoom &in"),
      Act("Mu_Wform_adv_Base", "ActWFormSectInc", "Zoom &out"),
      Act("Mu_Wform_adv_Base", "ActWFormPagePre", "&Previous page"),
      Act("Mu_Wform_adv_Base", "ActWFormPageNext", "&Next page"),
      Act("Mu_Wform_adv_Base", "ActWformOverlapInc", "&More page overlap"),
      Act("Mu_Wform_adv_Base", "ActWformOverlapDec", "&Less page overlap"),
      Act("Mu_Wform_adv_Base", "ActWForm_useLogAmp", "Logarithmic &amplitude", C),
      Item("Mu_Wform_adv_Base", "muWform_skill", "Waveform &tips"),
      Sep("ActTopBaseTools"),
      Act("ActTopBaseTools", "ActShowDict", "&Dictionary"),
      Act("ActTopBaseTools", "actdict_profileArticle", "&Word profile of the subtitle"),
      Sep("ActTopBaseTools"),
      Sub("ActTopBaseTools", "ActToolsBase", "&Subtitle tools"),
      Act("ActToolsBase", "ActLrcToSrt1", "&Convert a subtitle..."),
      Act("ActToolsBase", "Act_subt2Srt", "Convert to &SRT..."),
      Act("ActToolsBase", "Act_subt2Srt_Multi", "Convert &many subtitles..."),
      Act("ActToolsBase", "Act_subt2Script", "Subtitle to scrip&t..."),
      Act("ActToolsBase", "Act_Note_V150_toV200_Multi", "Update old &notes..."),
      Act("ActToolsBase", "Act_subt_Ansi2Uni", "8-bit text to &Unicode..."),
      Act("ActToolsBase", "Act_Subt_split_Bilang", "S&plit a bilingual subtitle..."),
      Act("ActToolsBase", "Act_subt2Bilang", "Merge into a &bilingual subtitle..."),
      Act("ActToolsBase", "ActLI_issue", "Repair OCR &l and I..."),
      Act("ActTopBaseTools", "ActCdRip", "Rip an audio &CD...", H),
      Sep("ActTopBaseTools"),
      Act("ActTopBaseTools", "ActHotKey_userDefine", "&Hot keys..."),
      Sub("ActTopBaseTools", "MuUILang_Base", "&Language"),
      Act("MuUILang_Base", "ActUILang_Eng", "&English", CC, "UiLangs", 0),
      Act("MuUILang_Base", "ActUILang_Chs", "简体中文", C, "UiLangs", 1),
      Act("MuUILang_Base", "ActUILang_Cht", "繁體中文", C, "UiLangs", 2),

      // Help.
      Act("actTopBaseHelp", "ActHelp", "&Help"),
      Item("actTopBaseHelp", "MuHelp_FastInHand", "&Quick start"),
      Act("actTopBaseHelp", "Act_fastKey_Table", "Hot &key table"),
      Sep("actTopBaseHelp"),
      Item("actTopBaseHelp", "MuWebSite_home", "Home &page"),
      Act("actTopBaseHelp", "ActResourcesDownLd", "&Resources"),
      Sep("actTopBaseHelp"),
      Act("actTopBaseHelp", "actabout", "&About Sonvera..."),

      // The dormant DVD menu.
      Act("ActTopBaseDvd", "ActDvd_NextChapter", "&Next chapter"),
      Act("ActTopBaseDvd", "ActDvd_PrevChapter", "&Previous chapter"),
      Act("ActTopBaseDvd", "ActDvd_TitleMenu", "&Title menu"),
      Act("ActTopBaseDvd", "ActDvd_RootMenu", "&Root menu"),

      // Actions no menu shows: tool-bar buttons, hot keys and other windows run them.
      Hidden("Act_DoingNothing", ""),
      Hidden("Act_subt2Script_CurH_", "Script of the current subtitle..."),
      Hidden("actSubTEdit_deleteConfirm", "Confirm before deleting a sentence", C),
  };
}

}  // namespace

// The first call builds the table and later calls return the same list; C++ runs that first build
// once even if several threads arrive together. Callers may keep pointers to the rows, since the
// list lives until the program's static objects are destroyed.
const QList<TMainActionRow> &MainActionRows() {
  // Being const does more than stop edits: a QList that isn't const can detach when it is iterated
  // while shared, which would leave the pointers from TopMenuRows aimed at another copy of the
  // rows.
  static const QList<TMainActionRow> rows = BuildRows();
  return rows;
}

// The result follows table order, from File to DVD, and includes the invisible DVD menu, so a
// caller that wants visible menus only must look at the flags. The pointers lead into the shared
// table and must not be deleted.
QList<const TMainActionRow *> TopMenuRows() {
  QList<const TMainActionRow *> tops;
  // The loop variable has to be a reference, since its address is what gets stored; the address of
  // a copy would dangle after each turn. Both tests are needed: ActTopBaseTools passes,
  // MuUILang_Base has the right kind but names a parent, and Act_DoingNothing names no parent but
  // has another kind. The test reads the first character, so a row without a parent must hold an
  // empty string and not null.
  for (const TMainActionRow &row : MainActionRows())
    if (row.kind == TMainRowKind::Submenu && *row.parent == '\0') tops.append(&row);
  return tops;
}
