#pragma once
// Key events as Windows virtual-key codes, by the physical key: the X11 key code (evdev + 8)
// where the platform gives one, so a Russian layout gives the same codes; otherwise the Qt key,
// with the Russian layout's letters mapped back to the keys that carry them.
#include <cstdint>

class QKeyEvent;

namespace dnc::platform::qt {

// The virtual key of an X11 key code (evdev code + 8), or 0 for a key the map does not know.
uint16_t VirtualKeyFromScanCode(uint32_t x11KeyCode);
// The virtual key of a Qt key code (Qt::Key, or the Unicode of a printable key), or 0.
uint16_t VirtualKeyFromQtKey(int qtKey);
// The virtual key of an event. useScanCode: trust nativeScanCode() (xcb, wayland).
uint16_t VirtualKey(const QKeyEvent& e, bool useScanCode);
uint16_t VirtualKey(const QKeyEvent& e);  // decides from the platform in use
// The shortcut value: the virtual key plus 8192 Shift, 16384 Ctrl, 32768 Alt; 0 for no key.
uint16_t ShortcutFromEvent(const QKeyEvent& e);
uint16_t ShortcutFromEvent(const QKeyEvent& e, bool useScanCode);

}  // namespace dnc::platform::qt
