#pragma once

#include "shell/options/MediaExtensions.h"
#include "shell/options/TFmOptionsLinkNote.h"
#include "shell/options/TOptionValues.h"
#include "shell/options/TOptionsDialogs.h"

#include <QWidget>

#include <array>

class IFileAssociations;
class IOptionsHost;
class IOptionsNoteWindow;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class TAAEffect;
class TAATextW;
class TColorBox;
class TFmSrtBar;
class TFontSampleLabel;
class TSnvAATntLabel;
class Tmp_base;

// What the options window works with besides its controls. Any may be null:
// the window then leaves that part alone. The note window is registered
// later by its own work.
struct TFmOptionsLinks {
  IOptionsHost *Host = nullptr;
  Tmp_base *Player = nullptr;
  TFmSrtBar *SrtBar = nullptr;
  IOptionsNoteWindow *NoteWindow = nullptr;
  IFileAssociations *Associations = nullptr;
};

// The options window: pages chosen by a tree, whose controls are the options
// other windows read. Created once at start-up, hidden until the options
// command shows it (modeless); every show re-reads the option files, OK and
// closing write them. Changes apply at once. Main thread.
class TFmOptions : public QWidget {
  Q_OBJECT

 public:
  explicit TFmOptions(const TFmOptionsLinks &links, QWidget *parent = nullptr,
                      TOptionsDialogs dialogs = TOptionsDialogs::Standard());

  void SetNoteWindow(IOptionsNoteWindow *window) { m_links.NoteWindow = window; }
  void SetAssociations(IFileAssociations *associations) { m_links.Associations = associations; }
  TOptionsDialogs Dialogs;
  // The time-link engine's options; the main window registers them.
  const TFmOptionsLinkNote LinkNote{*this};

  // What other windows read.
  const TMediaExtList &VideoExts() const { return m_videoExts; }
  const TMediaExtList &AudioExts() const { return m_audioExts; }
  QString BuildMediaFilter() const;
  // The user's dictionary folder with a trailing "/", or empty when the
  // program's own folder is used. The box's text is trimmed and written back.
  QString GetUserDictPath();
  QString DefaultUiFontName() const;
  void ApplyIndentSettings();
  void clBx_rhSrtVwrChange();
  // The note, dictation and viewer fonts as their samples show them (the text
  // or its time tags), the note's background, and the note sample's point size.
  TFontSpec NoteFont(bool timeTag) const;
  TFontSpec DictationFont(bool paragraph, bool timeTag) const;
  TFontSpec ViewerFont(bool timeTag) const;
  quint32 NoteBackground() const;
  int NoteSamplePointSize() const;
  // Shows the font page of the note or of the subtitle viewer.
  void SelectNoteFontPage() { SelectPageOfSheet(TabFont_note); }
  void SelectViewerFontPage() { SelectPageOfSheet(TabFont_SrtVwr); }
  // Shows the page: selects the tree node whose image index is the page's tag.
  void SelectPageOfSheet(QWidget *page);
  void EditSubtitleFont(bool fullScreen);
  void SetStayOnTop(bool on);
  void ApplySpellSettings();
  // Live spelling switched from the menu: the box follows and is kept.
  void KeepSpellLive(bool on);
  // The learner's name typed in a save dialog: the name field follows and is kept.
  void KeepSaveName(const QString &name);
  // The subtitle bar's samples, windowed or full screen.
  TSnvAATntLabel *SampleLabel(bool fullScreen) const;
  const TAAEffect &SampleEffect(bool fullScreen) const;

  // Used by the option storage.
  TOptionValues CollectOptionValues() const;
  void ApplyOptionValues(const TOptionValues &values);
  // The default save name is stored as "my name" and shown in the UI
  // language, so a stored default follows a change of language and files
  // that hold it read the same in every language.
  static QString DefaultSaveNameText();
  static QString ShownSaveName(const QString &stored);
  static QString StoredSaveName(const QString &shown);

  // Steps of the window, named as its handlers.
  void ResetSubtitleFonts();
  void RebuildExtensionLists();
  void FillCodePageBox();
  // The code-page box's first item, code page 0, in the UI language.
  static QString NoCodePageText();
  void ShowSkipColours();
  void ApplyDecimalPlaces();
  void cbxDirectxClick();

  // Controls, named as the options are stored.
  QTreeWidget *tvw1;
  QTabWidget *PgCtrl1;
  QLabel *LbMainCaption;
  QPushButton *btnOk;
  QWidget *TabMediaType, *TntTabSheet1, *TntTabSheet7, *TabSrtBarFont, *TabFont_note, *TabFont_dcta,
      *TabFont_SrtVwr, *TabGeneral, *TabGeneral2, *TntTabSheet5, *TntTabSheet3, *tabDecod, *tabTest;

  // Media files.
  QGroupBox *GpBxVideo, *GpBxAudio;
  QListWidget *lbVideoExt, *lbAudioExt;
  QLineEdit *edVideoExt, *edAudioExt;
  QPushButton *btnAddVedio, *btnDelVedio, *btnAddAudio, *btnDelAudio, *Btn_fileAssoci_refresh;
  QCheckBox *ckbVideo_selAll, *ckbAudio_selAll;
  // Subtitle files.
  QGroupBox *GpBxSrtEng, *GpBxSrtChi;
  QListWidget *lbSrtEng, *lbSrtChi, *lbSrtChi_Taiwan;
  QLineEdit *edsrtEng, *edsrtChi;
  QPushButton *btnAddSrtEng, *btndelSrtEng, *btnUpSrtEng, *btnDownSrtEng;
  QPushButton *btnAddSrtChi, *btndelSrtChi, *btnUpSrtChi, *btnDownSrtChi;
  QCheckBox *cbxEngSrtPrior;
  // Search folders and note extensions.
  QListWidget *LbShPath, *LbxNoteExt;
  QLineEdit *edDir_Note, *edNoteExt;
  QPushButton *btndirAdd_note, *btndirDel_note, *btnLbUp_note, *btnLbDown_note;
  QWidget *pnlNoteExt;
  QPushButton *btnAddNoteExt, *btnDelNoteExt, *btnUpNoteExt, *btnDownNoteExt;
  // Subtitle fonts.
  QGroupBox *GpBxFont_non, *GpBxFont_Fsn;
  QWidget *pnlFont_non, *pnlFont_Fsn;
  TSnvAATntLabel *Lbfont_non, *Lbfont_Fsn;
  TAATextW *lbEffect_non, *lbEffect_Fsn;
  QPushButton *btnFont_Non, *btnFont_Fsn, *btnFontRecovery;
  // Note, dictation and viewer fonts.
  TFontSampleLabel *LbNoteFontSample, *LbNoteFontSample_TimeTag;
  QPushButton *btnNoteFontset, *btnNoteFontset_TimeTag;
  TColorBox *clBx_rhNote;
  QCheckBox *Ckbx_Ident_note;
  QLabel *LbSpace_second, *LbSpace_timetag;
  QSpinBox *spinSpace_second_Subtitle, *spinSpace_timetag_Subtitle;
  QGroupBox *GpBxDcta_line, *GpBxDcta_para, *GpBx_LrcRtf_DecimalPt1;
  TFontSampleLabel *LbDctaFontSample_line, *LbDctaFontSample_TimeTag_line;
  TFontSampleLabel *LbDctaFontSample_Para, *LbDctaFontSample_TimeTag_Para;
  QPushButton *btnDctaFontset_line, *btnDctaFontset_TimeTag_line;
  QPushButton *btnDctaFontset_para, *btnDctaFontset_TimeTag_Para;
  TColorBox *clBx_Dcta_Line, *clBx_Dcta_Para;
  QRadioButton *rdo_LrcRtf_DecimalPt1, *rdo_LrcRtf_DecimalPt2, *rdo_LrcRtf_DecimalPt3;
  QLabel *LbLrcRtf_DecimalSample;
  TFontSampleLabel *LbSrtVwrFontSample, *LbSrtVwrFontSample_TimeTag;
  QPushButton *btnSrtVwrFontset, *btnSrtVwrFontset_TimeTag;
  TColorBox *clBx_rhSrtVwr;
  // General.
  QDoubleSpinBox *spinPrevNextT_main, *spinShowTime_Prolong, *spin_AfterPause_play_rewndSeconds;
  QCheckBox *cbox_Mp_clipSet_BufferTime;
  QDoubleSpinBox *spin_Mp_clipSet_BufferTime;
  QLineEdit *EdMyName;
  QCheckBox *Ckb_ActLoutO_opt_showFmCaption, *Ckb_Act_UseRmEngine, *cBx_spellLive;
  QPushButton *btnSpellCheckSetup;
  // Advanced.
  QDoubleSpinBox *spinPrevJumpGap;
  QCheckBox *cbxDirectx;
  QLabel *LbDirectx;
  QCheckBox *cbox_dictpath_useDefault;
  QLabel *LbDictPath;
  QLineEdit *EdDictPath_UserAssign;
  QPushButton *btnDictPath_Browse;
  QGroupBox *GpBx_engWin_SubtCP;
  QComboBox *Cbox_engWin_SubtCP;
  // Teaching aids: the mark colours and their samples.
  std::array<TColorBox *, 6> clcbSkip{};   // clcbSkip0..4, clcbSkip6
  std::array<QLabel *, 6> LbSkipSample{};  // LbSkip0..4, LbSkip6
  // Decoders.
  QCheckBox *ckb_dec_noBuildInFt;

  // Handlers.
  void FormCreate();
  void FormShow();
  bool FormCloseQuery();
  void btnOkClick();
  void tvw1Click();
  void btnAddSrtEngClick();
  void btndelSrtEngClick();
  void btnUpSrtEngClick();
  void btnDownSrtEngClick();
  void btndirAdd_noteClick();
  void btndirDel_noteClick();
  void btnLbUp_noteClick();
  void btnLbDown_noteClick();
  void btnAddNoteExtClick();
  void btnDelNoteExtClick();
  void btnUpNoteExtClick();
  void btnDownNoteExtClick();
  void btnAddVedioClick();
  void btnDelVedioClick();
  void lbVideoExtClick();
  void ckbAudio_selAllClick();
  void Btn_fileAssoci_refreshClick();
  void btnFont_NonClick();
  void btnFont_FsnClick();
  void btnFontRecoveryClick();
  void btnNoteFontsetClick();
  void btnNoteFontset_TimeTagClick();
  void btnDctaFontset_lineClick();
  void btnDctaFontset_paraClick();
  void btnDctaFontset_TimeTag_lineClick();
  void btnDctaFontset_TimeTag_ParaClick();
  void btnSrtVwrFontsetClick();
  void btnSrtVwrFontset_TimeTagClick();
  void clBx_rhNoteChange();
  void Ckbx_Ident_noteClick();
  void spinSpace_second_SubtitleChange();
  void rdo_LrcRtf_DecimalPt3Click();
  void clcbSkip0Change();
  void EdMyNameChange();
  void cbox_dictpath_useDefaultClick();
  void btnDictPath_BrowseClick();
  void Cbox_engWin_SubtCPChange();
  void Ckb_ActLoutO_opt_showFmCaptionClick();
  void Ckb_Act_UseRmEngineClick();
  void btnSpellCheckSetupClick();
  void cBx_spellLiveClick();
  void spin_AfterPause_play_rewndSecondsChange();
  void spin_Mp_clipSet_BufferTimeChange();

 protected:
  // The title above the page names the selected page in the UI language again.
  void changeEvent(QEvent *event) override;
  void showEvent(QShowEvent *event) override;
  void closeEvent(QCloseEvent *event) override;

 private:
  // The texts of a list box's rows, in order (TFmOptions_lists.cpp).
  static QStringList ItemTexts(const QListWidget *list);

  // Building the pages (TFmOptions_pages.cpp).
  void BuildControls();
  void BuildTree();
  QWidget *AddPage(const char *name, int tag);
  void ShowPageTitle();
  void BuildMediaPage();
  void BuildSubtitlePage();
  void BuildSearchPathPage();
  void BuildSubtitleFontPage();
  void BuildNoteFontPage();
  void BuildDictationFontPage();
  void BuildViewerFontPage();
  void BuildGeneralPages();
  void BuildAdvancedPage();
  void BuildTeachingPage();
  void BuildDecoderPage();
  void ConnectHandlers();

  // Creation steps.
  void ApplyIndentDefaults();
  void UseTaiwanSuffixOrder();
  void HandPlayerTimes();
  void MirrorMainActions();
  void AddNoteFolder();
  void AddSearchFolder(const QString &folder);
  void ApplyAAVisibility();
  void ShowSampleBackgrounds();
  void SyncSuffixLists();
  void SaveAll();

  // Lists (TFmOptions_lists.cpp).
  QListWidget *SuffixListOf(QObject *button) const;
  void AddSuffix(QListWidget *list, QLineEdit *box);
  void AddMediaExtension(QListWidget *list, QLineEdit *box, const TMediaExtList &exts);
  void SetCheckList(QListWidget *list, const TCheckListValue &value);
  TCheckListValue CheckListOf(const QListWidget *list) const;

  // Fonts (TFmOptions_fonts.cpp).
  bool EditSampleFont(TFontSampleLabel *sample);
  int IndentForTag(const TFontSpec &body, const TFontSpec &tag, int spacing) const;
  void ApplySubtitleSamplesToBar(bool fullScreen);
  TFontSpec BarSampleSpec(int index) const;
  void SetBarSampleFont(int index, const TFontSpec &spec);

  IOptionsHost &Host() const;

  TFmOptionsLinks m_links;
  TMediaExtList m_videoExts;
  TMediaExtList m_audioExts;
  QList<int> m_codePages;  // of the code-page box's items
  // The stored fonts of the subtitle bar's samples beyond what their controls
  // hold (character set, pitch, a system colour), by TFontIndex.
  std::array<TFontSpec, kFontCount> m_barFonts;
  QString m_noteFolder;       // the program folder's "Note/"
  bool m_restacking = false;  // SetStayOnTop shows the window again: no re-read
};
