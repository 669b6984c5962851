#pragma once

#include "platform/dshow/Interfaces.h"

#include <QString>

// The program's own filters: where their files live, the graph builder's
// settings, and rendering a media file through them. Main thread only.

// Once at start-up: the user and program filter folders and the builder's
// settings (video renderer kind 2, no preferred audio renderer, the default
// source and transform masks).
void SetUpBuiltinFilters(const QString &programFolder, const QString &userFolder);
// The user folder + "user filters/".
QString UserFilterFolder();

// The learner's choice to play through the system's filters only.
void SetNoBuiltinDecoders(bool on);
bool NoBuiltinDecoders();

// Renders the file into the graph with the program's graph builder, keeping the
// filter named keepFilterName even when it stays unconnected. freeCache lets go
// of every loaded filter file first. E_FAIL while the built-in decoders are
// off; else the builder's result.
HRESULT RenderWithBuiltinFilters(const QString &path, IUnknown *graph,
                                 const QString &keepFilterName, bool freeCache);
HRESULT RenderWithBuiltinFiltersCore(const QString &path, IUnknown *graph,
                                     const QString &keepFilterName, bool freeCache);

// The running program file's full path.
QString GetExeFileName();
