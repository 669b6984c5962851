#pragma once

#include "platform/dshow/Interfaces.h"

constexpr HRESULT MK_E_SYNTAX = HRESULT(0x800401E4);
constexpr HRESULT MK_E_NOOBJECT = HRESULT(0x800401E5);

// A new, empty bind context.
HRESULT CreateBindCtx(uint32_t reserved, IBindCtx **ctx);

// The moniker whose display name (IMoniker::GetDisplayName) is name, compared
// without case: "@device:sw:" or "@device:cm:", a category in braces, "\" and
// the instance. *eaten is the characters used (all of them, or 0 on failure).
// MK_E_SYNTAX for text of another form, MK_E_NOOBJECT when the category has no
// such entry now (a device unplugged since the name was saved).
HRESULT MkParseDisplayName(IBindCtx *ctx, const char16_t *name, ULONG *eaten, IMoniker **moniker);
