#pragma once

#include "platform/dshow/Interfaces.h"

#include <QString>

// Free routines over filter graphs, filters and pins, shared by the player
// window and the converters. Main thread; they hold no state. Out parameters
// are cleared on entry. "graph" is the caller's graph builder.

// True only when the class is made (S_OK) as a filter through the system table.
bool CanCreateFilter(REFCLSID clsid);
inline void GraphNoOp() {}
// Creates the class as a filter and adds it under name: creation's failure,
// else AddFilter's result.
HRESULT AddFilterByClsid(IGraphBuilder *graph, REFCLSID clsid, const QString &name,
                         ComPtr<IBaseFilter> *filter);
// Adds a "Null Render" and hands back its first input pin; none when it cannot
// be made or added.
void AddNullRendererInput(IGraphBuilder *graph, ComPtr<IPin> *pin);

bool PinHasPeer(IPin *pin);
// The peer of the filter's first pin; S_OK with no pin for a filter without pins.
HRESULT GetFirstPinPeer(IBaseFilter *filter, ComPtr<IPin> *peer);
// The n-th pin (from 0) of the direction whose connection state is `connected`.
// E_FAIL when there is none; E_POINTER without a filter.
HRESULT FindPin(IBaseFilter *filter, PIN_DIRECTION dir, int n, bool connected, ComPtr<IPin> *pin);
// The first pin of the direction named `name` (without case); S_OK, or
// kPinNotFound; an enumeration or direction failure is returned as it is.
constexpr HRESULT kPinNotFound = -1;
HRESULT FindPinByName(IBaseFilter *filter, PIN_DIRECTION dir, const QString &name,
                      ComPtr<IPin> *pin);
bool HasConnectedPin(IBaseFilter *filter);
bool GetPinFilter(IPin *pin, ComPtr<IBaseFilter> *filter);
// False when the pin is unconnected or its peer's owner is unknown.
bool GetPeerFilter(IPin *pin, ComPtr<IBaseFilter> *filter, ComPtr<IPin> *peer);
// The filter's name; empty on failure.
QString FilterNameOf(IBaseFilter *filter);

// Intelligent connect between the two pins (both required).
HRESULT ConnectPins(IGraphBuilder *graph, IPin *out, IPin *in);
// The filter's first free input, then intelligent connect.
HRESULT ConnectPinToFilter(IGraphBuilder *graph, IPin *out, IBaseFilter *filter);
// First free output of `up` to the first free input of `down`.
HRESULT ConnectFilters(IGraphBuilder *graph, IBaseFilter *up, IBaseFilter *down);

// Disconnects both ends of every connection of the filter, then removes it:
// RemoveFilter's result; S_FALSE (nothing removed) without graph or filter or
// when its pins cannot be listed.
HRESULT DisconnectFilterPins(IGraphBuilder *graph, IBaseFilter *filter);
// Ends every free output of the filter in a new null renderer (direct
// connection). The result of the last pin's step; a failing pin does not stop
// the walk.
HRESULT TerminateFreeOutputs(IGraphBuilder *graph, IBaseFilter *filter);
// Removes the chain that feeds the filter: single-output filters upstream are
// disconnected and removed; a splitter stays, its freed and free outputs ended
// in null renderers.
HRESULT DisconnectDownstream(IGraphBuilder *graph, IBaseFilter *filter);

// The first filter with no input, one output and that output connected.
bool FindConnectedSourceFilter(IFilterGraph *graph, ComPtr<IBaseFilter> *filter);
// The owner of the peer of the source filter's first pin.
bool FilterAfterSource(IFilterGraph *graph, ComPtr<IBaseFilter> *filter);
// Whether the filter called `name` (the player's video window) has a connected pin.
bool GraphHasVideo(IFilterGraph *graph, const QString &name);

// Major type of the pin's connection is audio (digital or analogue).
bool PinCarriesAudio(IPin *pin);
// The peers of the filter's input, of its audio output and of its other
// connected output; later pins overwrite earlier ones.
void GetFilterPeers(IBaseFilter *filter, ComPtr<IPin> *inputPeer, ComPtr<IPin> *audioPeer,
                    ComPtr<IPin> *otherPeer);
// Joins each audio output to audioTarget and each video output to videoTarget
// (the first offered audio or video type decides; a kind without a target is
// skipped). False only when the pins cannot be listed.
bool ConnectSplitterOutputs(IGraphBuilder *graph, IBaseFilter *filter, IPin *audioTarget,
                            IPin *videoTarget);
// The last audio and the last video output pin: 0, or -1 when the pins cannot
// be listed.
int FindSplitterOutputs(IBaseFilter *filter, ComPtr<IPin> *audio, ComPtr<IPin> *video);
