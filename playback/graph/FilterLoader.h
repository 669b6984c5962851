#pragma once

#include "platform/dshow/Interfaces.h"

#include <QString>

// Objects made from filter files by path. A file loaded once stays loaded, and
// is shared by every descriptor naming the same path (compared without regard
// to case), until FreeFilterLibraries.

// S_OK when the file's class factory serves clsid (*object may still be empty
// when the factory could not make it); E_FAIL when the file is missing, not a
// filter file or does not serve clsid. Nothing is cached on failure.
HRESULT LoadObjectFromFile(const QString &path, const CLSID &clsid, REFIID iid, void **object);
HRESULT LoadFilterFromFile(const QString &path, const CLSID &clsid, ComPtr<IBaseFilter> *filter);
// Lets go of every cached file, newest first. Files whose objects still live
// close once those are gone.
void FreeFilterLibraries();
// How many filter files the cache holds.
int CachedFilterLibraries();

// The filter named in the pin's information, or none.
ComPtr<IBaseFilter> OwnerFilterOfPin(IPin *pin);
// The owner of the peer of the filter's first connected input pin other than skip.
ComPtr<IBaseFilter> UpstreamFilterOf(IBaseFilter *filter, IPin *skip = nullptr);
// Names from the filter's or pin's information; empty on failure.
QString QueryFilterName(IBaseFilter *filter);
QString QueryPinName(IPin *pin);
