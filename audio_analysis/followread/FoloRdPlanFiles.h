#pragma once

#include <QString>
#include <QStringList>

// The plans of a plan folder: the names of its ".RepPlan" files (extension
// without case), without folder and extension, sorted without case.
QStringList ListPlanNames(const QString &folder);
