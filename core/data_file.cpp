/*
 * Turns the text of data.dat into two flat arrays, 16-bit numbers and UTF-8 names, and notes where
 * each named block starts. ReadFirstPass resets everything, then goes line by line: it takes off a
 * block header, cuts the comment, splits at commas and sends each item to VichZnachenie or, once
 * the diagram names have begun, to Mas_Strok. At the end it checks the header values and that
 * every block was found. NumberAt, LineAt and FindSectionLamp then read the arrays within their
 * bounds.
 */
#include "core/data_file.h"

#include <cstring>

#include "core/layout.h"
#include "platform/codepage.h"

namespace dnc {

std::vector<uint16_t> Mas_Chisel;
std::vector<std::string> Mas_Strok;
uint32_t NumberCount = 0;

uint16_t Nach_Data_Graph_Fragm, Nach_Data_Graph_Vid, Nach_Data_Graph_Peregon, Nach_Data_Graph_Lamp,
    Nach_Data_Sekz, Nach_Data_Stanz, Nach_Data_Gorl_Stanz, Nach_Data_Put, Nach_Data_Str,
    Nach_Data_Gr_Str, Nach_Data_Sl_Sekz, Nach_Data_Marsh_P, Nach_Data_Marsh_M, Nach_Data_Spar_Gr_Str,
    Nach_Data_Ost_Lok, Nach_Data_Peregon, Nach_Data_Graf_Pass_Ch, Nach_Data_Graf_Pass_N,
    Nach_Data_Graf_Gruz_Ch, Nach_Data_Graf_Gruz_N, Nach_Data_Podhod_Form, Nach_Data_Num_Poezd,
    Nach_Data_Plan_Form, Nach_DataS_RP_Name_Mnem, Nach_DataS_RP_Name_Manip, Nach_DataS_Stanz_Name;

// Headers are matched by name, but the last three rows must stay at positions 23 to 25, which the
// constants below use for the name blocks.
const DataBlock DataBlocks[26] = {
    {"Data_Graph_Fragm", &Nach_Data_Graph_Fragm},
    {"Data_Graph_Vid", &Nach_Data_Graph_Vid},
    {"Data_Graph_Peregon", &Nach_Data_Graph_Peregon},
    {"Data_Graph_Lamp", &Nach_Data_Graph_Lamp},
    {"Data_Sekz", &Nach_Data_Sekz},
    {"Data_Stanz", &Nach_Data_Stanz},
    {"Data_Gorl_Stanz", &Nach_Data_Gorl_Stanz},
    {"Data_Put", &Nach_Data_Put},
    {"Data_Str", &Nach_Data_Str},
    {"Data_Gr_Str", &Nach_Data_Gr_Str},
    {"Data_Sl_Sekz", &Nach_Data_Sl_Sekz},
    {"Data_Marsh_P", &Nach_Data_Marsh_P},
    {"Data_Marsh_M", &Nach_Data_Marsh_M},
    {"Data_Spar_Gr_Str", &Nach_Data_Spar_Gr_Str},
    {"Data_Ost_Lok", &Nach_Data_Ost_Lok},
    {"Data_Peregon", &Nach_Data_Peregon},
    {"Data_Graf_Pass_Ch", &Nach_Data_Graf_Pass_Ch},
    {"Data_Graf_Pass_N", &Nach_Data_Graf_Pass_N},
    {"Data_Graf_Gruz_Ch", &Nach_Data_Graf_Gruz_Ch},
    {"Data_Graf_Gruz_N", &Nach_Data_Graf_Gruz_N},
    {"Data_Podhod_Form", &Nach_Data_Podhod_Form},
    {"Data_Num_Poezd", &Nach_Data_Num_Poezd},
    {"Data_Plan_Form", &Nach_Data_Plan_Form},
    {"DataS_RP_Name_Mnem", &Nach_DataS_RP_Name_Mnem},
    {"DataS_RP_Name_Manip", &Nach_DataS_RP_Name_Manip},
    {"DataS_Stanz_Name", &Nach_DataS_Stanz_Name},
};
// Needed for the keypad and station names, whose start is counted from the first name and can be
// 0.
bool BlockPresent[26];

namespace {

constexpr int kDiagramNames = 23, kKeypadNames = 24, kStationNames = 25;

// Takes in tab and carriage return, so the \r left by splitting at \n goes with trim. unsigned
// char keeps code page 1251 letters above 127 from counting as negative and so as blank.
bool isBlank(unsigned char c) { return c <= ' '; }

std::string trim(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && isBlank(static_cast<unsigned char>(s[a]))) ++a;
    while (b > a && isBlank(static_cast<unsigned char>(s[b - 1]))) --b;
    return s.substr(a, b - a);
}

[[noreturn]] void syntaxError(const std::string& text) {
    throw LoadError(LoadError::Vid::Dialog, "", text);
}

[[noreturn]] void boxError(const std::string& text) {
    throw LoadError(LoadError::Vid::Box, "Ошибка!", text);
}

[[noreturn]] void notANumber(const std::string& item, int line) {
    throw EDataError("'" + platform::cp1251ToUtf8(item) + "' не является целым числом (строка " +
                     std::to_string(line) + ")");
}

void appendNumber(uint16_t v) {
    // Grows in steps of 1000 zeros: the value at index 1000 takes the size from 1000 to 2000.
    if (Mas_Chisel.size() < static_cast<size_t>(NumberCount) + 1)
        Mas_Chisel.resize(static_cast<size_t>(NumberCount) + 1000, 0);
    Mas_Chisel[NumberCount] = v;
    ++NumberCount;
}

}  // namespace

bool ProvStrokiDannyh(const std::string& line) {
    // Looks at characters, not at form: "1F" without an h passes here and is refused by
    // VichZnachenie. An empty line passes.
    for (char ch : trim(line)) {
        bool ok = ch == ' ' || ch == ',' || (ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'F') ||
                  (ch >= 'a' && ch <= 'f') || ch == 'H' || ch == 'h';
        if (!ok) return false;
    }
    return true;
}

uint8_t HexZifra(const std::string& c) {
    if (c.size() == 1) {
        char ch = c[0];
        if (ch >= '0' && ch <= '9') return static_cast<uint8_t>(ch - '0');
        if (ch >= 'A' && ch <= 'F') return static_cast<uint8_t>(ch - 'A' + 10);
        if (ch >= 'a' && ch <= 'f') return static_cast<uint8_t>(ch - 'a' + 10);
    }
    throw EDataError("'" + platform::cp1251ToUtf8(c) + "' не является шестнадцатеричной цифрой");
}

uint16_t VichZnachenie(const std::string& item, int line) {
    std::string s = trim(item);
    // An item left empty between commas counts as 0: "5,,7" gives 5, 0, 7.
    if (s.empty()) return 0;
    const std::string n = std::to_string(line);
    char last = s.back();
    if (last == 'h' || last == 'H') {
        std::string d = s.substr(0, s.size() - 1);
        // Two or four digits are accepted: 1Fh is 31 and 0A1Fh is 2591.
        if (d.size() > 4)
            syntaxError("Ошибка в data.dat, строка - " + n +
                        ", шестнадцатеричное значение имеет более 4-х символов");
        if (d.size() == 3)
            syntaxError("Ошибка в data.dat, строка - " + n + ", шестнадцатеричное значение имеет 3 символа");
        if (d.size() == 1)
            syntaxError("Ошибка в data.dat, строка - " + n + ", шестнадцатеричное значение имеет 1 символ");
        if (d.empty()) notANumber(s, line);
        unsigned v = 0;
        try {
            for (char ch : d) v = v * 16 + HexZifra(std::string(1, ch));
        } catch (const EDataError&) {
            // HexZifra does not know the line, so its error is replaced by one that names it.
            notANumber(s, line);
        }
        return static_cast<uint16_t>(v);
    }
    unsigned long v = 0;
    for (char ch : s) {
        if (ch < '0' || ch > '9') notANumber(s, line);
        v = v * 10 + static_cast<unsigned>(ch - '0');
        // Stops before v can overflow on a long item.
        if (v > 65535) break;
    }
    if (v > 65535) {
        // The characters after the stop have not been looked at yet: 70000A is reported as not a
        // number, 70000 as too large.
        for (char ch : s)
            if (ch < '0' || ch > '9') notANumber(s, line);
        syntaxError("Ошибка в data.dat, строка - " + n + ", десятеричное значение больше 65535");
    }
    return static_cast<uint16_t>(v);
}

void Net_Bloka_Dannyh(const std::string& imya) {
    boxError("Не найден блок данных " + imya + " в data.dat");
}

void ResetDataFile() {
    Mas_Chisel.clear();
    Mas_Strok.clear();
    NumberCount = 0;
    // ReadFirstPass takes a zero start of the diagram names to mean that numbers are being read,
    // so a value left from an earlier load would turn the first lines into names.
    for (int i = 0; i < 26; ++i) {
        *DataBlocks[i].startIndex = 0;
        BlockPresent[i] = false;
    }
}

void ReadFirstPass(const std::string& content) {
    ResetDataFile();
    // The zeros let the header checks at the end read a short file without leaving the array.
    Mas_Chisel.assign(1000, 0);
    Mas_Strok.assign(10, std::string());
    uint32_t counter = 0;  // numbers and strings together
    int lineNo = 0;
    size_t pos = 0;
    while (pos < content.size()) {
        size_t eol = content.find('\n', pos);
        if (eol == std::string::npos) eol = content.size();
        std::string line = content.substr(pos, eol - pos);
        pos = eol + 1;
        ++lineNo;

        // A header line, tested before comments are cut; "]" before "[" is no header.
        size_t lb = line.find('['), rb = line.find(']');
        if (lb != std::string::npos && rb != std::string::npos && rb > lb) {
            std::string name = line.substr(lb + 1, rb - lb - 1);
            for (int b = 0; b < 26; ++b) {
                if (name != DataBlocks[b].name) continue;
                uint32_t start = counter;
                // With 500 numbers and then 40 diagram names, the diagram names start at 500 and
                // the next name block at 540 - 500 = 40, an index into Mas_Strok.
                if (b == kKeypadNames || b == kStationNames) start = counter - Nach_DataS_RP_Name_Mnem;
                if (start > 65535)
                    throw EDataError("В data.dat больше 65535 значений до блока " + name);
                *DataBlocks[b].startIndex = static_cast<uint16_t>(start);
                BlockPresent[b] = true;
                break;
            }
            // Whatever else stands on the header's line is read after the block has begun. A name
            // not in the table is dropped without an error.
            line.erase(lb, rb - lb + 1);
        }
        size_t sc = line.find(';');
        if (sc != std::string::npos) line.erase(sc);
        line = trim(line);
        // A comma at the end closes the line and adds no value: "1,2," gives two.
        if (!line.empty() && line.back() == ',') line.pop_back();

        // Worked out after the header, so the line that opens the diagram names is already read as
        // text.
        const bool numeric = Nach_DataS_RP_Name_Mnem == 0;
        if (numeric && !ProvStrokiDannyh(line))
            syntaxError("Ошибка в data.dat, недопустимый символ для числа (строка " +
                        std::to_string(lineNo) + ")\r\nили отсутствует блок DataS_RP_Name_Mnem");
        if (line.empty()) continue;

        size_t a = 0;
        while (true) {
            size_t comma = line.find(',', a);
            std::string item = line.substr(a, comma == std::string::npos ? std::string::npos : comma - a);
            if (comma == std::string::npos && item.empty()) break;
            if (numeric) {
                appendNumber(VichZnachenie(item, lineNo));
            } else {
                size_t idx = counter - Nach_DataS_RP_Name_Mnem;
                // The first name also cuts the ten starting entries down to one, so the size ends
                // as the number of names and LineAt can refuse an index past them.
                if (Mas_Strok.size() != idx + 1) Mas_Strok.resize(idx + 1);
                try {
                    Mas_Strok[idx] = platform::cp1251ToUtf8(trim(item));
                } catch (const platform::CodepageError& e) {
                    throw EDataError(std::string(e.what()) + " (строка " + std::to_string(lineNo) + ")");
                }
            }
            ++counter;
            if (comma == std::string::npos) break;
            a = comma + 1;
        }
    }

    using namespace LayoutHeader;
    if (Mas_Chisel[Variant] > 2) boxError("Неверный формат блока данных в data.dat (1 строка)");
    // Requires ClearingHour <= SheetSplitHour <= 23: 3 with 18 passes, 19 with 18 does not.
    if (Mas_Chisel[SheetSplitHour] > 23 || Mas_Chisel[ClearingHour] > 23 ||
        Mas_Chisel[ClearingHour] > Mas_Chisel[SheetSplitHour])
        boxError("Неверный формат блока данных в data.dat (7 или 8 строка)");
    Var_Dannyh = Mas_Chisel[Variant];
    for (int b = 0; b < 26; ++b) {
        // The string blocks after the first count from 0; every other block needs a value in
        // front of it, so 0 still means "not found" for them.
        bool est = (b == kKeypadNames || b == kStationNames) ? BlockPresent[b] : *DataBlocks[b].startIndex != 0;
        if (!est) Net_Bloka_Dannyh(DataBlocks[b].name);
    }
    (void)kDiagramNames;
}

uint16_t NumberAt(size_t index) {
    // The bound is the array's size, not NumberCount, so the zeros behind the last value can be
    // read.
    if (index >= Mas_Chisel.size())
        throw EDataError("Чтение за концом данных data.dat (значение " + std::to_string(index) + ")");
    return Mas_Chisel[index];
}

std::optional<SectionLamp> FindSectionLamp(uint16_t s) {
    // Goes one record at a time and stops at 65535 in the section field; the test on i + 1 keeps
    // the pair inside the array. The first match wins.
    for (size_t i = Nach_Data_Sekz; i + 1 < Mas_Chisel.size() && Mas_Chisel[i] != 65535; i += SectionLamp::Values)
        if (Mas_Chisel[i] == s) return SectionLamp{Mas_Chisel[i], Mas_Chisel[i + 1]};
    return std::nullopt;
}

const std::string& LineAt(size_t index) {
    if (index >= Mas_Strok.size())
        throw EDataError("В data.dat нет строки № " + std::to_string(index) + " блоков имён");
    // The reference points into Mas_Strok and does not outlast the next reset or read.
    return Mas_Strok[index];
}

}  // namespace dnc
