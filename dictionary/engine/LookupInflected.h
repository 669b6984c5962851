#pragma once

#include <QString>

#include <functional>

// Looks a candidate word up; true and its entry when found.
using WordLookup = std::function<bool(const QString &candidate, qint32 &entry)>;

// Finds a base form of an inflected English word through `lookup`: first the
// word in other letter cases, then (plain ASCII words only) by stripping and
// mending suffixes (cats, liked, stopped, running, boxes, carried, knives,
// happiest, larger...), then, when asked, through the shared irregular-forms
// table (went -> go). True and the base form's entry when one is found.
bool LookupInflected(const QString &word, qint32 &entry, bool useIrregular,
                     const WordLookup &lookup);
