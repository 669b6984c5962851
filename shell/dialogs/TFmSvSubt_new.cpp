/*
 * Lets the user pick one of the media's subtitle files as a time reference and hands it, with an
 * output extension, to the saver callback. Prepare must run before the dialog is shown, since it
 * loads the file list and sets the mode that decides the formats offered. Both combo boxes feed
 * cbox_NewChange, which updates the title and the OK button. OK leads to CreateNewFile, which
 * borrows a handle from the file list or reads a temporary one.
 */
#include "shell/dialogs/TFmSvSubt_new.h"

#include "foundation/QzMessageBox.h"
#include "foundation/UpwardServices.h"
#include "platform/widgets/NamedWidget.h"
#include "subtitles/TLrcRtfHandle.h"
#include "subtitles/TSrtHandle_base.h"
#include "subtitles/TsrtH_Pool.h"
#include "subtitles/TsubTAllFFnames.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace {

const QString kDictationExt = QStringLiteral(".lrc-rtf");

// A reference that isn't in the pool, read into a handle of its own. A
// dictation's rows are the tags of an editor, so it gets a hidden one.
std::unique_ptr<TSrtHandle_base> loadReference(const QString &path) {
  TSrtHandle_base *handle = nullptr;
  TsrtH_Pool::CreateHandleByExt(path, handle, false);
  // Owned from here on, so each early return below frees the handle.
  std::unique_ptr<TSrtHandle_base> owned(handle);
  if (!owned) return nullptr;
  if (!QFileInfo(path).isFile()) {
    QzMessageBox("can not find the file: \r\n" + path);
    return nullptr;
  }
  auto *rtf = dynamic_cast<TLrcRtfHandle *>(handle);
  // A dictation needs its editor before LoadFromFile runs; the short circuit skips the load when
  // the editor fails. LastError is read while the handle still exists.
  if ((rtf && !rtf->CreateOwnEditorFromFile(path)) || !handle->LoadFromFile(path)) {
    QzMessageBox("can not read the file: \r\n" + path + "\r\n" + handle->LastError());
    return nullptr;
  }
  return owned;
}

}  // namespace

TFmSvSubt_new::TFmSvSubt_new(TimesSaver saver, QWidget *parent)
    : QDialog(parent), m_saver(std::move(saver)) {
  setObjectName("FmSvSubt_new");
  setWindowTitle(QString::fromUtf8("新增空白字幕"));
  FileList = new TsubTAllFFnames(this);
  GroupBox1 = MakeNamed<QGroupBox>(this, "GroupBox1");
  GroupBox1->setTitle(QString::fromUtf8("  選擇參考時間軸  "));
  cbox_New = MakeNamed<QComboBox>(GroupBox1, "cbox_New");
  cbox_New->setMinimumWidth(320);
  cbox_New->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  Gbox_Ext = MakeNamed<QGroupBox>(this, "Gbox_Ext");
  Gbox_Ext->setTitle(QString::fromUtf8("  選擇輸出檔案格式  "));
  Cbox_Ext = MakeNamed<QComboBox>(Gbox_Ext, "Cbox_Ext");
  Cbox_Ext->addItems({".lrc", ".srt"});
  Cbox_Ext->setCurrentIndex(-1);
  btn_AddnewOk = MakeNamed<QPushButton>(this, "btn_AddnewOk", QString::fromUtf8("新增"));
  btn_AddnewCancel = MakeNamed<QPushButton>(this, "btn_AddnewCancel", QString::fromUtf8("取消"));
  btn_AddnewOk->setDefault(true);

  (new QVBoxLayout(GroupBox1))->addWidget(cbox_New);
  (new QVBoxLayout(Gbox_Ext))->addWidget(Cbox_Ext);
  auto *buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btn_AddnewOk);
  buttons->addWidget(btn_AddnewCancel);
  auto *layout = new QVBoxLayout(this);
  layout->addWidget(GroupBox1);
  layout->addWidget(Gbox_Ext);
  layout->addLayout(buttons);
  // Ties the dialog's size to its content, so it shrinks when Prepare hides the format box.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(cbox_New, &QComboBox::currentIndexChanged, this, &TFmSvSubt_new::cbox_NewChange);
  connect(Cbox_Ext, &QComboBox::currentIndexChanged, this, &TFmSvSubt_new::cbox_NewChange);
  connect(btn_AddnewOk, &QPushButton::clicked, this, &TFmSvSubt_new::btn_AddnewOkClick);
  connect(btn_AddnewCancel, &QPushButton::clicked, this, &TFmSvSubt_new::btn_AddnewCancelClick);
}

void TFmSvSubt_new::Prepare(quint32 mode) {
  // The list and the mode are set first because clearing and filling the boxes below fires
  // cbox_NewChange, which reads both.
  FileList->SetMediaFile(CurrentMediaFile(), false);
  Mode = mode;
  cbox_New->clear();
  cbox_New->addItems(FileList->Names);
  cbox_New->setCurrentIndex(FileList->IndexOfMain());
  Gbox_Ext->setVisible(Mode != 0);
  Cbox_Ext->clear();
  Cbox_Ext->addItems(Mode == 1 ? QStringList{".lrc", ".srt"}
                               : QStringList{".lrc", ".srt", kDictationExt});
  // Filling an empty combo box selects its first entry; going back to -1 makes the user choose a
  // format, and in modes 1 and 2 OK stays disabled until then.
  Cbox_Ext->setCurrentIndex(-1);
  // Called by hand because no signal comes when an index ends where it was.
  cbox_NewChange();
}

void TFmSvSubt_new::cbox_NewChange() {
  const int index = cbox_New->currentIndex();
  setWindowTitle(index >= 0 && index < FileList->Names.size() ? FileList->Names[index] : QString());
  updateOkButton();
}

void TFmSvSubt_new::updateOkButton() {
  // Without a format the handle would be asked for a type it can't write.
  btn_AddnewOk->setEnabled(!FileList->Paths.isEmpty() && !outputExtension().isEmpty());
}

QString TFmSvSubt_new::outputExtension() const {
  return Mode == 0 ? kDictationExt : Cbox_Ext->currentText();
}

bool TFmSvSubt_new::CreateNewFile() {
  const int index = cbox_New->currentIndex();
  const QString extension = outputExtension();
  if (index < 0 || index >= FileList->Paths.size() || extension.isEmpty()) return false;
  TSrtHandle_base *reference = nullptr;
  // Declared outside the branch so that it outlives the saver call; a handle found in the list is
  // only borrowed and is not freed here.
  std::unique_ptr<TSrtHandle_base> temporary;
  if (!FileList->HandleOfEntry(index, reference)) {
    temporary = loadReference(FileList->Paths[index]);
    reference = temporary.get();
  }
  if (!reference) return false;
  m_result = m_saver ? m_saver(reference, extension) : QString();
  return !m_result.isEmpty();
}

void TFmSvSubt_new::btn_AddnewOkClick() {
  CreateNewFile();
  // Closes with 1 even when nothing was written, so the caller has to test ResultFileName; Cancel
  // gives 2, and Esc gives QDialog's 0.
  done(1);
}

void TFmSvSubt_new::btn_AddnewCancelClick() { done(2); }
