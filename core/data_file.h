#pragma once
// Data.dat as numbers and strings: every number in file order, the strings of the name blocks
// and the start of each of the 26 blocks.
#include <cstdint>
#include <stdexcept>
#include <utility>
#include <string>
#include <vector>

namespace dnc {

// A data error of the layout that the system shows in its box titled "Ошибка в data.dat".
class EDataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A load error with its own message: an error dialog, or a system-modal box with a caption.
class EZagruzkaError : public std::runtime_error {
public:
    enum class Vid { Dialog, Box };
    EZagruzkaError(Vid v, std::string cap, const std::string& text)
        : std::runtime_error(text), vid(v), caption(std::move(cap)) {}
    Vid vid;
    std::string caption;  // empty for a dialog
};

extern std::vector<uint16_t> Mas_Chisel;   // every number of the file; past the last one, 0
extern std::vector<std::string> Mas_Strok; // the strings from DataS_RP_Name_Mnem on, UTF-8
extern uint32_t Kol_Chisel;                // how many numbers the file holds

extern uint16_t Nach_Data_Graph_Fragm, Nach_Data_Graph_Vid, Nach_Data_Graph_Peregon,
    Nach_Data_Graph_Lamp, Nach_Data_Sekz, Nach_Data_Stanz, Nach_Data_Gorl_Stanz, Nach_Data_Put,
    Nach_Data_Str, Nach_Data_Gr_Str, Nach_Data_Sl_Sekz, Nach_Data_Marsh_P, Nach_Data_Marsh_M,
    Nach_Data_Spar_Gr_Str, Nach_Data_Ost_Lok, Nach_Data_Peregon, Nach_Data_Graf_Pass_Ch,
    Nach_Data_Graf_Pass_N, Nach_Data_Graf_Gruz_Ch, Nach_Data_Graf_Gruz_N, Nach_Data_Podhod_Form,
    Nach_Data_Num_Poezd, Nach_Data_Plan_Form, Nach_DataS_RP_Name_Mnem, Nach_DataS_RP_Name_Manip,
    Nach_DataS_Stanz_Name;

struct TBlokDannyh {
    const char* imya;
    uint16_t* nach;
};
// The 26 blocks in the order they stand in the file.
extern const TBlokDannyh Bloki_Dannyh[26];
// Whether each block's header line was found (a start of 0 can be a real string index).
extern bool Est_Bloka[26];

bool ProvStrokiDannyh(const std::string& line);
// 0..15; a character that is not a hexadecimal digit is a data error.
uint8_t HexZifra(const std::string& c);
// The value of one numeric item; syntax errors are thrown as EZagruzkaError dialogs naming the
// line, an item that is not a number as EDataError.
uint16_t VichZnachenie(const std::string& item, int line);
// Reports a missing block (box "Ошибка!") by throwing.
[[noreturn]] void Net_Bloka_Dannyh(const std::string& imya);

// Pass 1 over the raw (code page 1251) file text, with the header and presence tests; sets
// Var_Dannyh. Throws on the first error.
void ChteniePervyjProhod(const std::string& soderzh);

// A block's k-th value, checked against the array.
uint16_t Chislo(size_t index);
// A name block's string, checked: an index outside the array is a data error.
const std::string& Stroka(size_t index);

void ResetDataFile();

}  // namespace dnc
