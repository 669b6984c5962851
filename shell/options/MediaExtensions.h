#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// One media extension (".mp4", lower case) and whether the learner wants it
// associated with the program (1) or not (0).
struct TMediaExt {
  QString Ext;
  int Checked = 0;

  bool operator==(const TMediaExt &other) const = default;
};
using TMediaExtList = QList<TMediaExt>;

// The single extensions of check-list items (";"-joined groups such as
// ".rmvb;.rm"), each with its item's check state, in item order. Items are
// trimmed and lower-cased; empty items and parts are skipped.
TMediaExtList SplitExtensionList(const QStringList &items, const QList<bool> &checked);
// The extensions of SplitExtensionList without repeats: the first item that
// names an extension decides its check state.
TMediaExtList RebuildExtensionList(const QStringList &items, const QList<bool> &checked);
bool ContainsExtension(const TMediaExtList &list, const QString &ext);

// The open dialog's filter: "all media|" and "*<ext>" for every video then
// audio extension joined by ";", then four fixed caption|mask pairs. Check
// marks play no part.
QString BuildMediaFilter(const TMediaExtList &video, const TMediaExtList &audio);

// The open dialog's own filters from such a "caption|mask|caption|mask..."
// text: one "<caption> (<masks>)" entry per pair, masks apart by blanks, "*.*"
// as "*" (every file, with a dot or not). The words of a caption (its masks
// left out) go through `translate`; a caption of masks only ("*.mp3 ") is
// shown as those masks. A pair without masks gives no entry.
QStringList DialogFilters(const QString &filter,
                          const std::function<QString(const QString &words)> &translate);

// A typed extension or suffix as the add buttons take it: trimmed, with a
// leading "." added when missing; empty stays empty.
QString NormalizeSuffix(const QString &text);
