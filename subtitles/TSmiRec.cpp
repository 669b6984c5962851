/*
 * Shows a SAMI row through the handle's current class, so changing that class changes what the
 * rows return without touching them.
 */
#include "subtitles/TSmiRec.h"

#include "subtitles/Tsmi_Base_Handle.h"

namespace {

// An index of -1 or one past a short list gives an empty string, so a row may hold fewer texts
// than the file has classes.
QString entry(const QStringList &list, int index) {
  return index >= 0 && index < list.size() ? list[index] : QString();
}

}  // namespace

QString TSmiRec::GetText() const {
  const qsizetype classes = Handle->ClassList.size();
  if (classes == 0) return Text;
  if (classes == 1) return SourceLabel() + Text;
  return SourceLabel() + entry(ClassTexts, Handle->CurrentClass);
}

void TSmiRec::SetText(const QString &text) {
  const int current = Handle->CurrentClass;
  if (Handle->ClassList.size() > 1 && current >= 0 && current < ClassTexts.size())
    ClassTexts[current] = text;
  else
    Text = text;
}

QString TSmiRec::SourceLabel() const {
  const qsizetype classes = Handle->ClassList.size();
  if (classes == 0 || !Handle->ShowSourceLabel) return {};
  const QString source = classes == 1 ? SourceText : entry(ClassSources, Handle->CurrentClass);
  return source.isEmpty() ? QString() : "[ " + source + " ] ";
}
