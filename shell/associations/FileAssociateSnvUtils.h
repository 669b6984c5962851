#pragma once

#include "shell/associations/TMILAssociate.h"
#include "shell/options/MediaExtensions.h"

#include <QString>
#include <QStringList>

// The program's own association settings and the list routines shared by the
// main program (in-process) and the registrar.

inline const QString kRegListFileName = QStringLiteral("FileAssoci_Reg.tmp");
inline const QString kUnRegListFileName = QStringLiteral("FileAssoci_UnReg.tmp");

// Fills the component for the main program's file (the running program's own
// file when empty): key "sonvera", "Play" verb, type keys "Pelorin.<ext>",
// backups under "snv.bak".
void FillPlayerAssociation(const QString &programFile, TMILAssociate &component);

// Registers the program's type when anything is to be associated (else removes
// it), binds each extension of `associate`, releases each of `release`, then
// notifies the shell once. Entries that are not plain extensions are passed
// over with a log line. False with the reason when a write failed; the steps
// after it still run.
bool RegisterExtensionLists(
    const QString &programFile, const QStringList &associate, const QStringList &release,
    QString *error = nullptr,
    const TAssociationPlaces &places = TAssociationPlaces::FromEnvironment());

// Splits the option lists, video then audio: checked entries to associate,
// the others to release; entries that are not plain extensions are left out.
void SplitAssociationLists(const TMediaExtList &video, const TMediaExtList &audio,
                           QStringList &associate, QStringList &release);

// Writes the split lists for the registrar into folder + kRegListFileName and
// folder + kUnRegListFileName: 8-bit, one extension per line, CR LF.
bool SaveAssociationLists(const TMediaExtList &video, const TMediaExtList &audio,
                          const QString &folder, QString *error = nullptr);

// The same split applied in-process for the running program.
bool ApplyAssociationLists(
    const TMediaExtList &video, const TMediaExtList &audio, QString *error = nullptr,
    const TAssociationPlaces &places = TAssociationPlaces::FromEnvironment());
