#pragma once
// Data.dat as numbers and strings: every number in file order, the strings of the name blocks
// and the start of each of the 26 blocks.
#include <cstddef>
#include <cstdint>
#include <optional>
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
class LoadError : public std::runtime_error {
public:
    enum class Vid { Dialog, Box };
    LoadError(Vid v, std::string cap, const std::string& text)
        : std::runtime_error(text), vid(v), caption(std::move(cap)) {}
    Vid vid;
    std::string caption;  // empty for a dialog
};

// The layout header: the first nine numbers of the file, by their index in Mas_Chisel.
namespace LayoutHeader {
inline constexpr size_t Variant = 0;              // Var_Dannyh, at most 2
inline constexpr size_t StationCount = 1;         // of the main list, at most 16
inline constexpr size_t SwitchCount = 2;
inline constexpr size_t SectionCountPlusOne = 3;
inline constexpr size_t GraphBackground = 4;      // 1: silver graph background
inline constexpr size_t GraphScale = 5;           // Masshtab_Per
inline constexpr size_t SheetSplitHour = 6;       // the executed graph's two halves
inline constexpr size_t ClearingHour = 7;         // its older half cleared; at most the split hour
inline constexpr size_t TimetableYear = 8;
}  // namespace LayoutHeader

extern std::vector<uint16_t> Mas_Chisel;   // every number of the file; past the last one, 0
extern std::vector<std::string> Mas_Strok; // the strings from DataS_RP_Name_Mnem on, UTF-8
extern uint32_t NumberCount;                // how many numbers the file holds

extern uint16_t Nach_Data_Graph_Fragm, Nach_Data_Graph_Vid, Nach_Data_Graph_Peregon,
    Nach_Data_Graph_Lamp, Nach_Data_Sekz, Nach_Data_Stanz, Nach_Data_Gorl_Stanz, Nach_Data_Put,
    Nach_Data_Str, Nach_Data_Gr_Str, Nach_Data_Sl_Sekz, Nach_Data_Marsh_P, Nach_Data_Marsh_M,
    Nach_Data_Spar_Gr_Str, Nach_Data_Ost_Lok, Nach_Data_Peregon, Nach_Data_Graf_Pass_Ch,
    Nach_Data_Graf_Pass_N, Nach_Data_Graf_Gruz_Ch, Nach_Data_Graf_Gruz_N, Nach_Data_Podhod_Form,
    Nach_Data_Num_Poezd, Nach_Data_Plan_Form, Nach_DataS_RP_Name_Mnem, Nach_DataS_RP_Name_Manip,
    Nach_DataS_Stanz_Name;

struct DataBlock {
    const char* name;
    uint16_t* startIndex;
};
// The 26 blocks in the order they stand in the file.
extern const DataBlock DataBlocks[26];
// Whether each block's header line was found (a start of 0 can be a real string index).
extern bool BlockPresent[26];

bool ProvStrokiDannyh(const std::string& line);
// 0..15; a character that is not a hexadecimal digit is a data error.
uint8_t HexZifra(const std::string& c);
// The value of one numeric item; syntax errors are thrown as LoadError dialogs naming the
// line, an item that is not a number as EDataError.
uint16_t VichZnachenie(const std::string& item, int line);
// Reports a missing block (box "Ошибка!") by throwing.
[[noreturn]] void Net_Bloka_Dannyh(const std::string& imya);

// Pass 1 over the raw (code page 1251) file text, with the header and presence tests; sets
// Var_Dannyh. Throws on the first error.
void ReadFirstPass(const std::string& content);

// A block's k-th value, checked against the array.
uint16_t NumberAt(size_t index);
// A name block's string, checked: an index outside the array is a data error.
const std::string& LineAt(size_t index);

// One record of Data_Graph_Peregon: where a haul is drawn on the diagram, and its lamps.
struct HaulDrawingRecord {
    static constexpr size_t Values = 12;
    uint16_t left_station = 0;   // index in Stanz; 0: the haul runs to the diagram's left edge
    uint16_t right_station = 0;  // 0: to the right edge
    // Offsets of the drawing's ends from the stations' view points; 1000 + n stands for -n.
    uint16_t left_dx = 0, left_dy = 0;
    uint16_t right_dx = 0, right_dy = 0;
    uint16_t with_lamps = 0;      // 1: lamps, signals and arrows; else the track channel only
    uint16_t arrow_lamp_0 = 0;    // first of the two arrow lamps of direction 0 (f_lamp_napr_ch)
    uint16_t arrow_lamp_1 = 0;    // of direction 1 (f_lamp_napr_n)
    uint16_t first_lamp = 0;      // of the first haul section (f_lamp_perv)
    uint16_t last_lamp = 0;       // of the last (f_lamp_posl)
    uint16_t first_section = 0;   // f_sekz_perv; 0: a drawing only

    // The fields in file order, each from next().
    template <class Next>
    static HaulDrawingRecord Read(Next&& next) {
        HaulDrawingRecord r;
        for (uint16_t* f : {&r.left_station, &r.right_station, &r.left_dx, &r.left_dy, &r.right_dx,
                            &r.right_dy, &r.with_lamps, &r.arrow_lamp_0, &r.arrow_lamp_1,
                            &r.first_lamp, &r.last_lamp, &r.first_section})
            *f = next();
        return r;
    }
};

// One record of Data_Sekz: a section shown by one plain lamp. The block ends with 65535.
struct SectionLamp {
    static constexpr size_t Values = 2;
    uint16_t section = 0;
    uint16_t lamp = 0;
};
// Data_Sekz's record of section s; none when the block does not name it.
std::optional<SectionLamp> FindSectionLamp(uint16_t s);

void ResetDataFile();

}  // namespace dnc
