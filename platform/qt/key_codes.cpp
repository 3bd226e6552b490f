#include "platform/qt/key_codes.h"

#include <QGuiApplication>
#include <QKeyEvent>

namespace dnc::platform::qt {

namespace {

// evdev codes (linux/input-event-codes.h) of the keys the console uses and their neighbours.
struct ScanCodePair { uint16_t evdev; uint16_t vk; };
constexpr ScanCodePair kEvdev[] = {
    {1, 27},  {2, '1'}, {3, '2'}, {4, '3'}, {5, '4'}, {6, '5'}, {7, '6'}, {8, '7'}, {9, '8'},
    {10, '9'}, {11, '0'}, {12, 189}, {13, 187}, {14, 8}, {15, 9},
    {16, 'Q'}, {17, 'W'}, {18, 'E'}, {19, 'R'}, {20, 'T'}, {21, 'Y'}, {22, 'U'}, {23, 'I'},
    {24, 'O'}, {25, 'P'}, {26, 219}, {27, 221}, {28, 13},
    {30, 'A'}, {31, 'S'}, {32, 'D'}, {33, 'F'}, {34, 'G'}, {35, 'H'}, {36, 'J'}, {37, 'K'},
    {38, 'L'}, {39, 186}, {40, 222}, {41, 192}, {43, 220},
    {44, 'Z'}, {45, 'X'}, {46, 'C'}, {47, 'V'}, {48, 'B'}, {49, 'N'}, {50, 'M'},
    {51, 188}, {52, 190}, {53, 191}, {57, 32},
    {59, 112}, {60, 113}, {61, 114}, {62, 115}, {63, 116}, {64, 117}, {65, 118}, {66, 119},
    {67, 120}, {68, 121}, {86, 226}, {87, 122}, {88, 123}, {96, 13},
    {102, 36}, {103, 38}, {104, 33}, {105, 37}, {106, 39}, {107, 35}, {108, 40}, {109, 34},
    {110, 45}, {111, 46},
};

// The Russian (ЙЦУКЕН) layout: the letter on each key, upper case, and the key's Latin letter
// or virtual key.
struct CyrillicKey { char16_t ru; uint16_t vk; };
constexpr CyrillicKey kRus[] = {
    {u'Й', 'Q'}, {u'Ц', 'W'}, {u'У', 'E'}, {u'К', 'R'}, {u'Е', 'T'}, {u'Н', 'Y'}, {u'Г', 'U'},
    {u'Ш', 'I'}, {u'Щ', 'O'}, {u'З', 'P'}, {u'Х', 219}, {u'Ъ', 221}, {u'Ф', 'A'}, {u'Ы', 'S'},
    {u'В', 'D'}, {u'А', 'F'}, {u'П', 'G'}, {u'Р', 'H'}, {u'О', 'J'}, {u'Л', 'K'}, {u'Д', 'L'},
    {u'Ж', 186}, {u'Э', 222}, {u'Я', 'Z'}, {u'Ч', 'X'}, {u'С', 'C'}, {u'М', 'V'}, {u'И', 'B'},
    {u'Т', 'N'}, {u'Ь', 'M'}, {u'Б', 188}, {u'Ю', 190}, {u'Ё', 192},
};

// evdev codes of the numeric keypad: 55 *, 71..83 the digit block with - + and ., 96 Enter,
// 98 /, 117 =, 121 the separator.
bool keypadScanCode(uint32_t x11KeyCode) {
    if (x11KeyCode < 8) return false;
    const uint32_t ev = x11KeyCode - 8;
    return ev == 55 || (ev >= 71 && ev <= 83) || ev == 96 || ev == 98 || ev == 117 || ev == 121;
}

// A keypad key gives its own virtual key, as on Windows: the digits and operators with Num Lock
// on are keys of their own that the console does not use; with Num Lock off the block gives the
// cursor keys it is marked with.
uint16_t keypadVk(int k) {
    if (k >= Qt::Key_0 && k <= Qt::Key_9) return uint16_t(96 + (k - Qt::Key_0));
    switch (k) {
        case Qt::Key_Asterisk: return 106;
        case Qt::Key_Plus: return 107;
        case Qt::Key_Minus: return 109;
        case Qt::Key_Period:
        case Qt::Key_Comma: return 110;  // the decimal key, whichever sign the layout prints
        case Qt::Key_Slash: return 111;
        case Qt::Key_Enter:
        case Qt::Key_Return: return 13;
        case Qt::Key_Clear: return 12;
        case Qt::Key_Home: return 36;
        case Qt::Key_End: return 35;
        case Qt::Key_PageUp: return 33;
        case Qt::Key_PageDown: return 34;
        case Qt::Key_Left: return 37;
        case Qt::Key_Up: return 38;
        case Qt::Key_Right: return 39;
        case Qt::Key_Down: return 40;
        case Qt::Key_Insert: return 45;
        case Qt::Key_Delete: return 46;
        default: return 0;  // the keypad's = and separator have no key here
    }
}

}  // namespace

uint16_t VirtualKeyFromScanCode(uint32_t x11KeyCode) {
    if (x11KeyCode < 8) return 0;
    uint32_t ev = x11KeyCode - 8;
    for (const ScanCodePair& p : kEvdev)
        if (p.evdev == ev) return p.vk;
    return 0;
}

uint16_t VirtualKeyFromQtKey(int qtKey) {
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return uint16_t(qtKey);
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return uint16_t(qtKey);
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return uint16_t(112 + (qtKey - Qt::Key_F1));
    switch (qtKey) {
        case Qt::Key_Escape: return 27;
        case Qt::Key_Backspace: return 8;
        case Qt::Key_Tab:
        case Qt::Key_Backtab: return 9;
        case Qt::Key_Return:
        case Qt::Key_Enter: return 13;
        case Qt::Key_Space: return 32;
        case Qt::Key_PageUp: return 33;
        case Qt::Key_PageDown: return 34;
        case Qt::Key_End: return 35;
        case Qt::Key_Home: return 36;
        case Qt::Key_Left: return 37;
        case Qt::Key_Up: return 38;
        case Qt::Key_Right: return 39;
        case Qt::Key_Down: return 40;
        case Qt::Key_Insert: return 45;
        case Qt::Key_Delete: return 46;
        case Qt::Key_Equal: case Qt::Key_Plus: return 187;
        case Qt::Key_Minus: case Qt::Key_Underscore: return 189;
        case Qt::Key_Comma: case Qt::Key_Less: return 188;
        case Qt::Key_Period: case Qt::Key_Greater: return 190;
        case Qt::Key_Backslash: case Qt::Key_Bar: return 220;
        case Qt::Key_QuoteLeft: case Qt::Key_AsciiTilde: return 192;
        case Qt::Key_Slash: case Qt::Key_Question: return 191;
        case Qt::Key_Semicolon: case Qt::Key_Colon: return 186;
        case Qt::Key_Apostrophe: case Qt::Key_QuoteDbl: return 222;
        case Qt::Key_BracketLeft: case Qt::Key_BraceLeft: return 219;
        case Qt::Key_BracketRight: case Qt::Key_BraceRight: return 221;
        // Shifted digits of the Latin layout.
        case Qt::Key_Exclam: return '1';
        case Qt::Key_At: return '2';
        case Qt::Key_NumberSign: return '3';
        case Qt::Key_Dollar: return '4';
        default: break;
    }
    // A Cyrillic letter of the Russian layout, either case.
    char16_t c = char16_t(qtKey);
    if (qtKey >= 0x430 && qtKey <= 0x44F) c = char16_t(qtKey - 0x20);
    if (qtKey == 0x451) c = u'Ё';
    for (const CyrillicKey& b : kRus)
        if (b.ru == c) return b.vk;
    return 0;
}

uint16_t VirtualKey(const QKeyEvent& e, bool useScanCode) {
    if ((e.modifiers() & Qt::KeypadModifier) || (useScanCode && keypadScanCode(e.nativeScanCode())))
        return keypadVk(e.key());
    if (useScanCode) {
        if (uint16_t v = VirtualKeyFromScanCode(e.nativeScanCode())) return v;
    }
    if (uint16_t v = VirtualKeyFromQtKey(e.key())) return v;
    // A key Qt could not name: its text still tells the Russian letter.
    QString t = e.text();
    if (t.size() == 1) return VirtualKeyFromQtKey(t.at(0).unicode());
    return 0;
}

static bool platformGivesScanCodes() {
    QString p = QGuiApplication::platformName();
    return p == QLatin1String("xcb") || p.startsWith(QLatin1String("wayland"));
}

uint16_t VirtualKey(const QKeyEvent& e) { return VirtualKey(e, platformGivesScanCodes()); }

uint16_t ShortcutFromEvent(const QKeyEvent& e, bool useScanCode) {
    uint16_t v = VirtualKey(e, useScanCode);
    if (v == 0) return 0;
    Qt::KeyboardModifiers m = e.modifiers();
    if (m & Qt::ShiftModifier) v += 8192;
    if (m & Qt::ControlModifier) v += 16384;
    if (m & Qt::AltModifier) v += 32768;
    return v;
}

uint16_t ShortcutFromEvent(const QKeyEvent& e) {
    return ShortcutFromEvent(e, platformGivesScanCodes());
}

}  // namespace dnc::platform::qt
