/*
 * Reads the irregular forms into a list of base forms, indexed by line number, and a sorted table
 * that leads from a form to its line number. Lookup follows the two in turn. The shared instance
 * is created on first use by Shared or ReloadShared, and a later reload refills that same object.
 */
#include "dictionary/engine/TirregularTb.h"

#include "foundation/FileUtils.h"
#include "foundation/ProgramPaths.h"
#include "platform/win/TextEncoding.h"

#include <QRegularExpression>

#include <memory>

namespace {

std::unique_ptr<TirregularTb> &sharedSlot() {
  static std::unique_ptr<TirregularTb> slot;
  return slot;
}

}  // namespace

TirregularTb::TirregularTb(const QString &fileName) { Load(fileName); }

void TirregularTb::Load(const QString &fileName) {
  m_bases.clear();
  TWordValueList forms;
  static const QRegularExpression separators(QStringLiteral("->|[ ,]"));
  const QStringList lines = TextEncoding::splitLines(LoadWideTextFile(fileName));
  for (int line = 0; line < lines.size(); ++line) {
    const QStringList pieces = lines[line].split(separators, Qt::SkipEmptyParts);
    // A blank line still appends an empty base, which keeps the list index equal to the line
    // number stored with the forms.
    m_bases.append(pieces.value(0));
    for (int i = 1; i < pieces.size(); ++i) forms.append({pieces[i], line});
  }
  m_forms.Assign(forms);  // a form listed twice keeps its first line
}

bool TirregularTb::Lookup(const QString &form, QString &base) const {
  int index = 0;
  if (!m_forms.Find(form, index)) return false;
  base = m_bases.value(m_forms.Value(index));
  return !base.isEmpty();
}

QString TirregularTb::DefaultFileName() {
  return ProgramDir + QStringLiteral("dict filter/common/irregular_Tb.txt");
}

const TirregularTb &TirregularTb::Shared() {
  std::unique_ptr<TirregularTb> &slot = sharedSlot();
  if (!slot) slot = std::make_unique<TirregularTb>(DefaultFileName());
  return *slot;
}

void TirregularTb::ReloadShared(const QString &fileName) {
  std::unique_ptr<TirregularTb> &slot = sharedSlot();
  const QString name = fileName.isEmpty() ? DefaultFileName() : fileName;
  if (slot)
    slot->Load(name);
  else
    slot = std::make_unique<TirregularTb>(name);
}
