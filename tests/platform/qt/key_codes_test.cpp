#include <gtest/gtest.h>

#include <QKeyEvent>

#include "platform/qt/key_codes.h"

using namespace dnc::platform::qt;

namespace {

QKeyEvent press(int key, Qt::KeyboardModifiers mods, quint32 scan, const QString& text) {
    return QKeyEvent(QEvent::KeyPress, key, mods, scan, 0, 0, text);
}

// The same physical keys with a Russian layout: Qt names the Cyrillic letter, X11 the key.
struct RusCase { int qtKey; const char16_t* text; quint32 x11; uint16_t vk; };
const RusCase kRus[] = {
    {0x419, u"й", 24, 'Q'},  {0x424, u"ф", 38, 'A'},  {0x426, u"ц", 25, 'W'},
    {0x42B, u"ы", 39, 'S'},  {0x427, u"ч", 53, 'X'},  {0x423, u"у", 26, 'E'},
    {0x412, u"в", 40, 'D'},  {0x421, u"с", 54, 'C'},  {0x41A, u"к", 27, 'R'},
    {0x410, u"а", 41, 'F'},  {0x42C, u"ь", 58, 'M'},  {0x418, u"и", 56, 'B'},
    {0x417, u"з", 33, 'P'},  {0x411, u"б", 59, 188},  {0x42E, u"ю", 60, 190},
    {0x401, u"ё", 49, 192},
};

TEST(KeyCodes, RussianLayoutGivesTheLatinKeys) {
    for (const RusCase& c : kRus) {
        QString t = QString::fromUtf16(c.text);
        // By scan code (X11) and by the key symbol alone (no scan code).
        EXPECT_EQ(VirtualKey(press(c.qtKey, Qt::NoModifier, c.x11, t), true), c.vk) << c.x11;
        EXPECT_EQ(VirtualKey(press(c.qtKey, Qt::NoModifier, 0, t), false), c.vk) << c.x11;
        EXPECT_EQ(VirtualKey(press(0, Qt::NoModifier, 0, t), false), c.vk) << c.x11;
    }
}

TEST(KeyCodes, ScanCodeWinsOverTheSymbol) {
    // The key marked Q and Й, whatever symbol the layout puts on it.
    EXPECT_EQ(VirtualKey(press(Qt::Key_Z, Qt::NoModifier, 24, "z"), true), 'Q');
    EXPECT_EQ(VirtualKey(press(Qt::Key_Z, Qt::NoModifier, 24, "z"), false), 'Z');
}

struct SCase { int key; Qt::KeyboardModifiers mods; quint32 x11; uint16_t sc; };

TEST(KeyCodes, ShortcutValues) {
    const SCase cases[] = {
        {Qt::Key_F7, Qt::ShiftModifier, 73, 8310},
        {Qt::Key_Tab, Qt::ControlModifier, 23, 16393},
        {Qt::Key_F1, Qt::AltModifier, 67, 32880},
        {Qt::Key_Equal, Qt::NoModifier, 21, 187},
        {Qt::Key_Minus, Qt::NoModifier, 20, 189},
        {Qt::Key_Backspace, Qt::NoModifier, 22, 8},
        {Qt::Key_Backslash, Qt::NoModifier, 51, 220},
        {Qt::Key_QuoteLeft, Qt::NoModifier, 49, 192},
        {Qt::Key_Delete, Qt::NoModifier, 119, 46},
        {Qt::Key_PageUp, Qt::NoModifier, 112, 33},
        {Qt::Key_Escape, Qt::NoModifier, 9, 27},
        {Qt::Key_F12, Qt::NoModifier, 96, 123},
        {Qt::Key_Up, Qt::NoModifier, 111, 38},
        {Qt::Key_Backtab, Qt::ShiftModifier, 23, 8201},
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(ShortcutFromEvent(press(c.key, c.mods, c.x11, {}), true), c.sc) << c.key;
        EXPECT_EQ(ShortcutFromEvent(press(c.key, c.mods, 0, {}), false), c.sc) << c.key;
    }
    EXPECT_EQ(ShortcutFromEvent(press(Qt::Key_Shift, Qt::ShiftModifier, 50, {}), true), 0);
}

// The numeric keypad gives keys of its own, none of which the console uses: keypad 1..4 are no
// route keys, its + and - no speed-up keys, its . and , no consent keys. With Num Lock off the
// block gives the cursor keys it is marked with.
TEST(KeyCodes, KeypadKeysAreTheirOwn) {
    const struct { int key; quint32 x11; uint16_t vk; } cases[] = {
        {Qt::Key_1, 87, 97},       {Qt::Key_2, 88, 98},         {Qt::Key_3, 89, 99},
        {Qt::Key_4, 83, 100},      {Qt::Key_0, 90, 96},         {Qt::Key_Plus, 86, 107},
        {Qt::Key_Minus, 82, 109},  {Qt::Key_Period, 91, 110},   {Qt::Key_Comma, 91, 110},
        {Qt::Key_Asterisk, 63, 106}, {Qt::Key_Slash, 106, 111}, {Qt::Key_Enter, 104, 13},
        {Qt::Key_Up, 80, 38},      {Qt::Key_PageUp, 81, 33},    {Qt::Key_Delete, 91, 46},
        {Qt::Key_Equal, 125, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(VirtualKey(press(c.key, Qt::KeypadModifier, c.x11, {}), true), c.vk) << c.key;
        EXPECT_EQ(VirtualKey(press(c.key, Qt::KeypadModifier, 0, {}), false), c.vk) << c.key;
        // A platform that gives the scan code but not the keypad flag.
        EXPECT_EQ(VirtualKey(press(c.key, Qt::NoModifier, c.x11, {}), true), c.vk) << c.key;
    }
    EXPECT_EQ(ShortcutFromEvent(press(Qt::Key_1, Qt::KeypadModifier | Qt::ShiftModifier, 87, {}), true),
              97 + 8192);
}

}  // namespace
