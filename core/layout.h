#pragma once
// The layout of the line in memory: lamps, switches, sections, hauls, stations and the switch
// groups, built once by the reader of Data.dat and addressed by number everywhere.
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace dnc {

// An index outside a list. It is an unexpected failure: the exception hook shows it.
class EListError : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

// An owning list of records. Item 0 may be empty (no record) where the list counts from 1.
template <class T>
class RecordList {
public:
    std::vector<std::unique_ptr<T>> items;

    int Count() const { return static_cast<int>(items.size()); }
    // The stored item: nullptr for an empty item; throws outside the list.
    T* GetItem(long i) const {
        if (i < 0 || i >= static_cast<long>(items.size())) outside(i);
        return items[static_cast<size_t>(i)].get();
    }
    // The record at i; an empty item or an index outside the list throws.
    T& Rec(long i) const {
        T* p = GetItem(i);
        if (!p) empty(i);
        return *p;
    }
    T& Add() {
        items.push_back(std::make_unique<T>());
        return *items.back();
    }
    void AddEmpty() { items.push_back(nullptr); }
    void Clear() { items.clear(); }

private:
    // Out of line: the lists are read everywhere every tenth, and the checks stay a compare there.
    [[noreturn, gnu::noinline, gnu::cold]] static void outside(long i) {
        throw EListError("Индекс списка вне допустимого диапазона (" + std::to_string(i) + ")");
    }
    [[noreturn, gnu::noinline, gnu::cold]] static void empty(long i) {
        throw EListError("Обращение к пустому элементу списка (" + std::to_string(i) + ")");
    }
};

// ---- Lamps ----

struct TRec_Lamp {
    uint16_t f_x = 0;       // top-left pixel of the lamp's body; 0 = not drawn
    uint16_t f_y = 0;
    uint16_t f_forma = 0;   // shape code; 0 = not drawn
    uint8_t f_mig = 0;      // 1 while blinking
    uint8_t f_zvet_mig = 0; // colour kept while blinking
    uint8_t f_zvet = 0;     // colour last painted
};

class TLamp : public RecordList<TRec_Lamp> {};

// ---- Switches ----

struct TRec_Data_Str {
    uint16_t f_sekz = 0;
    uint8_t f_priznak = 0;  // stored, not read
    std::vector<uint16_t> f_lamp_obsh;
    std::vector<uint16_t> f_lamp_plus;
    std::vector<uint16_t> f_lamp_minus;
};

struct TRec_Strelka {
    std::vector<TRec_Data_Str> f_sekz;  // one or two sections
    uint8_t f_pol = 0;                  // 0 plus, 1 minus
    uint8_t f_pol_zad = 0;              // commanded position; 2 = no command
    uint8_t f_vrem_perev = 0;           // throw countdown, s
    uint8_t f_metka = 0;                // tenth at which the countdown is served
};

class TStrelka : public RecordList<TRec_Strelka> {
public:
    // The lowest-numbered switch that has the section; 0 (with the box) when none has it.
    uint8_t VichNomStr(uint16_t section) const;
};

// A switch group whose sections are painted together and block each other's throwing.
struct TRec_Data_Gr_Str {
    uint8_t f_vid = 0;    // 1..3 two sections, 4..6 three
    uint16_t f_sekz1 = 0;
    uint16_t f_sekz2 = 0;
    uint16_t f_sekz3 = 0;
};

struct TrackPair {
    uint8_t f_put1 = 0;
    uint8_t f_put2 = 0;
};

// A pair of switch groups at a station throat.
struct TRec_Data_Spar_Gr_Str {
    uint8_t f_kod_stanz = 0;
    uint8_t f_napr = 0;
    uint16_t f_sekz1 = 0;
    uint16_t f_sekz2 = 0;
    uint16_t f_lamp1 = 0;
    uint16_t f_lamp2 = 0;
    std::vector<TrackPair> f_pary_put;  // track numbers bounding runs of grouped tracks
    uint8_t f_gr1 = 0;                  // index in Pol_Gr_Str of the first group
    uint8_t f_gr2 = 0;
    uint8_t f_per1 = 0;                 // departure haul from the first exit section
    uint8_t f_per2 = 0;
};

// ---- Sections ----

struct SectionDirection {
    uint16_t f_str = 0;          // 0 none; 1..99 switch; 100+n group n; 200+n two-state flag n
    uint16_t f_sl_sekz_pr = 0;   // next section, switch in plus or no switch; 0 end of line
    uint16_t f_sl_sekz_nab = 0;  // next section, switch in minus
    uint16_t f_lamp_svet = 0;    // signal lamp for this direction
    uint16_t f_rezerv = 0;
};

// Section states (TRec_Sekziya.f_sost).
namespace SectionState {
inline constexpr uint8_t Free = 0;
inline constexpr uint8_t Occupied = 1;
inline constexpr uint8_t Locked = 2;  // locked in a route
}  // namespace SectionState

struct TRec_Sekziya {
    SectionDirection f_po_napr[2];  // [0] even (coordinates growing), [1] odd
    uint16_t f_dlina_pr = 0;      // dm
    uint16_t f_dlina_nab = 0;     // dm; 0 when there is no diverging route
    uint8_t f_skor_pr = 0;        // km/h
    uint8_t f_skor_pr_gruz = 0;   // km/h, train kinds 1, 5 and 6
    uint8_t f_skor_nab = 0;       // km/h
    uint8_t f_kod_stanz = 0;      // 0 on a haul
    uint8_t f_nom_put = 0;        // station track number, else 0
    uint8_t f_nom_per = 0;        // haul, 0 in a station
    uint8_t f_sost = 0;           // SectionState
    uint8_t f_napr_sost = 0;
    uint8_t f_manevr = 0;
    uint8_t f_zamk_n = 0;         // locked for direction 1
    uint8_t f_zamk_ch = 0;        // locked for direction 0
    uint8_t f_perv_sekz = 0;
};

class TSekziya : public RecordList<TRec_Sekziya> {};

// ---- Hauls ----

struct TRec_Peregon {
    uint16_t f_lamp_napr_ch = 0;
    uint16_t f_lamp_napr_n = 0;
    uint16_t f_lamp_perv = 0;
    uint16_t f_lamp_posl = 0;
    uint16_t f_sekz_perv = 0;
    uint16_t f_sekz_posl = 0;
    uint8_t f_vrem_hoda = 0;      // min
    uint8_t f_kod_stanz_ch = 0;   // neighbour in direction 0
    uint8_t f_kod_stanz_n = 0;    // neighbour in direction 1
    uint32_t f_dlina = 0;         // dm
    uint8_t f_podsvet = 0;
    uint8_t f_napr = 0;
    uint8_t f_napr_zad = 2;       // 2 = no request: a new haul is steady
    uint8_t f_vrem_smen = 0;
    uint8_t f_metka_smen = 0;
    uint8_t f_vrem_zvon = 0;
    uint8_t f_metka_zvon = 0;
    uint8_t f_zanyat = 0;
};

class TPeregon : public RecordList<TRec_Peregon> {};

// ---- Stations ----

struct TRec_Marshr {
    uint8_t f_kl_nach = 0;
    uint8_t f_kl_kon = 0;
    uint16_t f_lamp_nach = 0;
    uint16_t f_lamp_kon = 0;
    uint16_t f_sekz_nach = 0;
    uint16_t f_sekz_kon = 0;
    std::vector<uint8_t> f_strelki;  // position*100 + switch; a 0 byte ends the list
};

// Route slot states (TRec_ZadMarshr.f_sost); 2 is none.
namespace SlotState {
inline constexpr uint8_t Idle = 0;
inline constexpr uint8_t Request = 1;            // a request being set
inline constexpr uint8_t Withdraw = 3;           // withdraw the request: its switch commands go
inline constexpr uint8_t Cancel = 4;             // cancel a set route: its signals close
inline constexpr uint8_t Release = 5;            // release the cancelled route after a delay
inline constexpr uint8_t ConsentGiven1 = 6;      // consent of the throat of slot 1 (key 212)
inline constexpr uint8_t ConsentGiven2 = 7;      // consent of the throat of slot 2 (key 242)
inline constexpr uint8_t ConsentWithdrawn1 = 8;  // key 212 in withdraw mode
inline constexpr uint8_t ConsentWithdrawn2 = 9;  // key 242 in withdraw mode
}  // namespace SlotState

// Route slot kinds (TRec_ZadMarshr.f_vid).
namespace SlotKind {
inline constexpr uint8_t SwitchesOnly = 1;
inline constexpr uint8_t Train = 2;
inline constexpr uint8_t Shunting = 3;
}  // namespace SlotKind

struct TRec_ZadMarshr {
    uint8_t f_kl_nach = 0;
    uint8_t f_kl_kon = 0;
    uint8_t f_sost = 0;  // SlotState
    uint8_t f_vid = 0;   // SlotKind
    uint8_t f_vrem = 0;
    uint8_t f_metka = 0;
};

struct TRec_Data_Put {
    uint16_t f_sekz = 0;
    uint16_t f_lamp = 0;
    uint8_t f_kol_lamp = 0;
    uint8_t f_nom_put = 0;
    uint8_t f_vid = 0;  // 6: the section is not a station track
};

// The placement of a station on one diagram view (an 8-byte record).
struct StationView {
    uint16_t f_x = 0;
    uint16_t f_y = 0;
    uint16_t f_vysota = 0;  // height used for the station plate
    uint8_t f_razdel = 0;   // 1 draws a grey line across the diagram above the station
};

struct StationHaul {
    uint8_t f_per = 0;       // haul
    uint8_t f_storona = 0;   // 0: the station is the haul's neighbour in direction 0
};

struct TRec_Stanz {
    uint16_t f_fragm_x1 = 0, f_fragm_y1 = 0, f_fragm_x2 = 0, f_fragm_y2 = 0;
    uint16_t f_baza_x = 0, f_baza_y = 0;
    uint16_t f_tip = 0;
    uint16_t f_nomer = 0;
    uint16_t f_lamp_sogl1 = 0;
    uint16_t f_lamp_sogl2 = 0;
    int32_t f_smesh_sprait = 0;
    std::vector<StationView> f_vidy;
    uint8_t f_kod = 0;
    uint8_t f_golos = 0;  // 0 none, 1 woman, 2 man
    std::vector<StationHaul> f_peregony;
    uint8_t f_est_puti = 0;
    uint8_t f_rasst_graf = 0;
    std::vector<TRec_Data_Put> f_puti;
    uint32_t f_ost_ch = 0;  // m
    uint32_t f_ost_n = 0;   // m
    uint8_t f_min_stoyan_pass = 0;
    uint8_t f_min_stoyan_gruz = 0;
    std::vector<TRec_Marshr> f_marsh_p;
    std::vector<TRec_Marshr> f_marsh_m;
    uint8_t f_kol_stolb_put = 0, f_kol_put1 = 0, f_kol_put2 = 0;
    uint8_t f_upr = 0;
    uint8_t f_vrem_sogl1 = 0, f_metka_sogl1 = 0;
    uint8_t f_vrem_sogl2 = 0, f_metka_sogl2 = 0;
    uint8_t f_taimer_rejim = 0, f_taimer_vrem = 0, f_taimer_metka = 0;
    uint8_t f_priznak = 0;
    std::unique_ptr<TRec_ZadMarshr> f_zad_marsh1;  // throat of start keys below 30
    std::unique_ptr<TRec_ZadMarshr> f_zad_marsh2;  // throat of start keys 30 and above
    uint8_t f_dialog = 0;

    // Tracks not free, changed by a move that is not shunting, in direction napr.
    uint8_t KolZanSekz(uint8_t napr) const;
};

class TStanz : public RecordList<TRec_Stanz> {};

// The main window's view table: one entry per diagram view.
struct ViewResolution {
    uint16_t f_shirina = 0;  // diagram width, px
    uint16_t f_vysota = 0;   // diagram height + 1, px
    uint16_t f_x_chasov = 0; // x of the clock
};

// ---- The lists ----

extern TLamp Lamp;                     // from 0
extern TStrelka Strelka;               // item 0 empty
extern TSekziya Sekziya;               // item 0 empty
extern TPeregon Peregon;               // item 0 empty
extern TStanz Stanz;                   // item 0 empty, at most 16 stations
extern std::unique_ptr<TStanz> Stanz2; // the second station list; null when the layout has none
extern std::vector<TRec_Data_Gr_Str> Gr_Str;
extern std::vector<TRec_Data_Spar_Gr_Str> Spar_Gr_Str;
extern std::vector<uint8_t> Pol_Gr_Str;  // length Kol_Pol_Gr_Str
extern int32_t Kol_Pol_Gr_Str;           // 19 in variant 1, 20 in variant 2, else 0
extern int32_t Var_Dannyh;               // data-set variant 0..2
extern std::vector<ViewResolution> Vid_Res;

// ---- Lookups ----

uint8_t VichIndStanz(uint8_t code);
TRec_Stanz* VichStanz(uint8_t code);
// Track ordinals count from 1 in the station's track list; 0 means none.
int KonvNomPutiVPorNom(uint8_t code, int trackNumber);
uint8_t KonvPorNomPutiVNom(uint8_t code, int ordinal);
uint16_t Konv_Put_Sekz(uint8_t code, uint8_t trackNumber);
uint8_t VichSosedPut(uint8_t code, uint8_t direction, uint8_t put_a, uint8_t put_b, uint8_t mode);

// Section number in at least four upper-case hexadecimal digits, as the messages write it.
std::string HexSection(unsigned section);

// Returns every global of the layout to its start value (empty lists).
void ResetLayout();

}  // namespace dnc
