#pragma once

#include <QString>

// Media kinds by the file's extension, compared without case.
bool IsRmvbFile(const QString &path);
bool IsSwfFile(const QString &path);
bool IsMp3File(const QString &path);
bool IsRmFile(const QString &path);
bool IsRealMediaFile(const QString &path);  // .rm .ram .rmvb .ra .rpm
bool IsDvdFileName(const QString &path);    // .ifo .vob
bool IsCdaFile(const QString &path);
bool IsVobFile(const QString &path);
bool IsIfoFile(const QString &path);
bool IsDvdtFile(const QString &path);

// The extension of the file name with its dot, lower-cased; empty without one.
QString LowerFileExt(const QString &path);
