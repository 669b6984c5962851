/*
 * Collects debug lines in two places: the memo for reading at once and Lines for saving. Trace
 * feeds both and Log only the list, so a saved file can hold lines the window never showed.
 */
#include "shell/dialogs/TFmDebug.h"

#include "foundation/FileUtils.h"
#include "foundation/ProgramPaths.h"
#include "platform/widgets/NamedWidget.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Tells the menu-drawing code to leave this window alone.
constexpr int kDebugFormTag = 999;
}  // namespace

TFmDebug::TFmDebug(QWidget *parent, bool debugSwitch)
    : QWidget(parent, Qt::Window), m_switch(debugSwitch) {
  setObjectName("FmDebug");
  setWindowTitle("debug");
  setProperty("tag", kDebugFormTag);
  mo1 = MakeNamed<QPlainTextEdit>(this, "mo1");
  mo1->setReadOnly(true);
  Button1 = MakeNamed<QPushButton>(this, "Button1", "save");
  auto *layout = new QVBoxLayout(this);
  layout->addWidget(mo1, 1);
  layout->addWidget(Button1, 0, Qt::AlignRight);
  resize(480, 360);
  connect(Button1, &QPushButton::clicked, this, &TFmDebug::Button1Click);
  if (m_switch) show();
}

void TFmDebug::Trace(const QString &text) {
  if (!m_switch) return;
  mo1->appendPlainText(text);
  // Pending events run here, before the line joins Lines, so callers must bear re-entry: a handler
  // that traces in turn gets its line into the list ahead of this one.
  QCoreApplication::processEvents();
  Lines.append(text.toLocal8Bit());
}

void TFmDebug::Log(const QString &text) {
  if (m_switch) Lines.append(text.toLocal8Bit());
}

void TFmDebug::Button1Click() {
  const QString cache = LearnerCacheDir();
  if (cache.isEmpty()) return;  // no home folder: nowhere of the learner's to put it
  // Joined without a separator, so the folder's name must end with one.
  const QString file = cache + "__dbg.txt";
  QString reason;
  if (SaveLines(file, &reason))
    qInfo().noquote() << "debug log saved to" << file;
  else
    qWarning().noquote() << SaveErrorText(file, reason);
}

bool TFmDebug::SaveLines(const QString &fileName, QString *reason) const {
  QByteArray bytes;
  // Each line ends in CR LF, the last one too; an empty list makes an empty file.
  for (const QByteArray &line : Lines) bytes += line + "\r\n";
  return QDir().mkpath(FolderOf(fileName)) && SaveFileWhole(fileName, bytes, reason);
}
