/*
 * Gives callers the installed window hooks, or a do-nothing default when none are set.
 */
#include "platform/window_hooks.h"

namespace dnc::platform {

namespace {
WindowHooks g_none;
WindowHooks* g_windows = nullptr;
}  // namespace

WindowHooks& windows() { return g_windows ? *g_windows : g_none; }
void setWindows(WindowHooks* w) { g_windows = w; }

}  // namespace dnc::platform
