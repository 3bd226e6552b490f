/*
 * Builds the texts shown to the user: month names, times, padded and capitalised strings, and
 * station names in the grammatical form a sentence needs. Lengths and cuts in the padding,
 * capitalising and name functions count UTF-8 characters, not bytes, through the local helper
 * characters. A station name starts as a pattern line of data.dat, which NazvStanzPadezh looks up
 * by code and NameFromPattern turns into the wanted form. The last two functions do arithmetic on
 * dates packed into one number.
 */
#include "core/text.h"

#include <charconv>
#include <cstdlib>
#include <vector>

#include "core/data_file.h"
#include "platform/messages.h"

namespace dnc {

namespace {

const char* const Months[12] = {"январь", "февраль", "март",     "апрель",  "май",    "июнь",
                                 "июль",   "август",  "сентябрь", "октябрь", "ноябрь", "декабрь"};
const char* const MonthsGenitive[12] = {"января", "февраля", "марта",    "апреля",  "мая",    "июня",
                                     "июля",   "августа", "сентября", "октября", "ноября", "декабря"};

// Splits UTF-8 text into characters; a broken sequence counts byte by byte.
std::vector<std::string> characters(const std::string& s) {
    std::vector<std::string> r;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The top bits of the first byte give the length: 0x41 is 1 byte, 0xD0 is 2, 0xE2 is 3,
        // 0xF0 is 4. A stray continuation byte counts as 1, so the loop always moves on.
        size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        if (i + n > s.size()) n = 1;
        // A byte that is not a continuation cuts the character to its first byte; setting n to 1
        // also ends this loop.
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) n = 1;
        r.push_back(s.substr(i, n));
        i += n;
    }
    return r;
}

size_t charCount(const std::string& s) { return characters(s).size(); }

// At most n characters of s from character `from` on.
std::string copyOf(const std::string& s, size_t from, size_t n) {
    // Counting characters keeps a two-byte Cyrillic letter from being cut in half. A start past
    // the end gives an empty string.
    std::vector<std::string> c = characters(s);
    std::string r;
    for (size_t i = from; i < c.size() && i < from + n; ++i) r += c[i];
    return r;
}

std::string upperCaseOf(const std::string& ch) {
    // Only two-byte characters can change, so Latin letters stay in lower case. For "ж", bytes D0
    // B6, the code is 0x436; less 0x20 it is 0x416, written back as D0 96.
    if (ch.size() != 2) return ch;
    unsigned char a = static_cast<unsigned char>(ch[0]), b = static_cast<unsigned char>(ch[1]);
    unsigned cp = (a & 0x1Fu) << 6 | (b & 0x3Fu);
    if (cp >= 0x430 && cp <= 0x44F) cp -= 0x20;       // а..я -> А..Я
    else if (cp == 0x451) cp = 0x401;                 // ё -> Ё
    else return ch;
    return std::string{static_cast<char>(0xC0 | (cp >> 6)), static_cast<char>(0x80 | (cp & 0x3F))};
}

void reportMonth(int32_t month) {
    platform::showErrorDialog("п/п ConvertMes - неверный код " + std::to_string(month));
}

// The form's variant of a group "А/Б/В/Г"; a variant with no "/" after it is empty, the last
// one is everything after the third "/".
std::string variant(const std::string& g, int32_t form) {
    // For "а/е/у/ы" parts holds а, е, у and rest holds ы. A piece gets into parts only if a "/"
    // follows it, so "а/е" has no variant for form 2.
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t p; (p = g.find('/', start)) != std::string::npos; start = p + 1)
        parts.push_back(g.substr(start, p - start));
    const std::string rest = g.substr(start);
    switch (form) {
        case 0:
        case 1: return parts.size() >= 1 ? parts[0] : std::string();
        case 2: return parts.size() >= 2 ? parts[1] : std::string();
        case 3:
        case 6: return parts.size() >= 3 ? parts[2] : std::string();
        case 4:
        case 5: {
            if (parts.size() < 3) return {};
            std::string r;  // everything after the third "/", further "/" included
            for (size_t i = 3; i < parts.size(); ++i) r += parts[i] + "/";
            return r + rest;
        }
        default: return {};
    }
}

}  // namespace

void ConvertMes(int32_t month, std::string& text) {
    // A month outside 1..12 opens the error dialog and leaves text unchanged.
    if (month < 1 || month > 12) return reportMonth(month);
    text = Months[month - 1];
}

void ConvertMesRod(int32_t month, std::string& text) {
    if (month < 1 || month > 12) return reportMonth(month);
    text = MonthsGenitive[month - 1];
}

std::string SekVStr(int32_t seconds) {
    // Every train's speed label shows two of these every model second: built in one buffer.
    int64_t s = seconds;
    // The longest result, for the lowest int32_t, is "-596523:14:08", 13 characters, so 32 bytes
    // are enough.
    char buf[32];
    char* p = buf;
    if (s < 0) {
        *p++ = '-';
        // Negating in 64 bits keeps the lowest int32_t from overflowing.
        s = -s;
    }
    // Hours are neither padded nor wrapped at 24: 3725 gives "1:02:05" and 90000 gives "25:00:00".
    p = std::to_chars(p, buf + sizeof buf, s / 3600).ptr;
    auto twoDigits = [&p](int64_t v) {
        *p++ = ':';
        *p++ = static_cast<char>('0' + v / 10);
        *p++ = static_cast<char>('0' + v % 10);
    };
    twoDigits(s / 60 % 60);
    twoDigits(s % 60);
    return std::string(buf, p);
}

std::string DopolnStr(const std::string& text, const std::string& pad, int32_t length) {
    std::string r = text;
    // An empty pad would never lengthen the text, and the loop below would not end.
    if (pad.empty()) return r;
    const size_t padLen = charCount(pad);
    size_t len = charCount(r);
    // Whole pads are added, so the result can exceed length: "7" with pad "ab" and length 4
    // becomes "abab7". Longer text is not cut.
    while (static_cast<int64_t>(len) < length) {
        r = pad + r;
        len += padLen;
    }
    return r;
}

std::string ZaglavStr(const std::string& text) {
    std::string r;
    for (const std::string& c : characters(text)) r += upperCaseOf(c);
    return r;
}

std::string ZaglavBukva(const std::string& text) {
    if (text.empty()) return {};
    std::vector<std::string> c = characters(text);
    std::string r = upperCaseOf(c[0]);
    // Only the first 101 characters are kept; the rest is dropped.
    for (size_t i = 1; i < c.size() && i <= 100; ++i) r += c[i];
    return r;
}

// For "Гор(а/е/у/ы)" form 0 gives "Гора", 2 "по Горе", 3 "на Гору", 4 "до Горы" and 5 "с Горы".
// Form 6 takes the same variant as 3 without the preposition. Form 1 alone keeps any "&".
std::string NameFromPattern(const std::string& pattern, int32_t form) {
    std::string t = pattern;
    if (form != 1) {
        std::string without;
        for (char ch : t)
            if (ch != '&') without += ch;
        t = std::move(without);
    }
    // Each pass replaces the first group by its variant; a ")" before the first "(" is plain text.
    for (;;) {
        const size_t open = t.find('(');
        if (open == std::string::npos) break;
        const size_t close = t.find(')', open + 1);
        if (close == std::string::npos) break;
        const std::string g = t.substr(open + 1, close - open - 1);
        // The group and the tail are copied out before resize cuts t, since both lie behind the
        // bracket. The tail is limited to 100 characters on each pass.
        const std::string tail = copyOf(t.substr(close + 1), 0, 100);
        t.resize(open);
        if (form < 0 || form > 6) break;  // the name ends where its first group began
        t += variant(g, form) + tail;
    }
    switch (form) {
        case 2: return "по " + t;
        case 3: return "на " + t;
        case 4: return "до " + t;
        case 5: return (t == "Светланы" ? "со " : "с ") + t;
        default: return t;
    }
}

void NazvStanzPadezh(int32_t code, int32_t form, std::string& text) {
    // Code 1 is the line at Nach_DataS_Stanz_Name itself, hence the -1. The sum is made in 64 bits
    // so that a large code cannot overflow. When the check below throws, text is untouched.
    const int64_t i = int64_t(Nach_DataS_Stanz_Name) + code - 1;
    if (code < 1 || i < 0)
        throw EDataError("В data.dat нет названия станции с кодом " + std::to_string(code));
    text = NameFromPattern(LineAt(static_cast<size_t>(i)), form);
}

std::string NazvStanzPadezh(int32_t code, int32_t form) {
    std::string t;
    NazvStanzPadezh(code, form, t);
    return t;
}

// The result is day * 100 + month: 31 December gives 101 and 30 April gives 105. February has 28
// days here, so 28 February gives 103.
int32_t SledData(int32_t day, int32_t month) {
    int32_t len = 28;
    switch (month) {
        case 4: case 6: case 9: case 11: len = 30; break;
        case 1: case 3: case 5: case 7: case 8: case 10: case 12: len = 31; break;
        default: break;
    }
    ++day;
    if (day > len) {
        day = 1;
        month = month == 12 ? 1 : month + 1;
    }
    return day * 100 + month;
}

// Swaps the two halves, so 3112 becomes 1231; with the month in front, dates of one year compare
// in calendar order.
int32_t KonvData(int32_t date) { return (date % 100) * 100 + date / 100; }

}  // namespace dnc
