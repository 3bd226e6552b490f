#pragma once
// Trains: every train, single locomotive, consist without locomotive and departed copy on the
// line is one record of the train list Poezd, counted from 0.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/layout.h"
#include "core/state.h"

namespace dnc {

// Train kinds (f_vid).
namespace Kody_Vid_Poezd {
inline constexpr uint8_t None = 0;          // no train; lookups skip it
inline constexpr uint8_t Freight = 1;       // freight
inline constexpr uint8_t Pass = 2;          // passenger
inline constexpr uint8_t Suburban = 3;      // suburban
inline constexpr uint8_t LightEngine = 4;   // light engine with a number
inline constexpr uint8_t Shunting = 5;      // shunting or single locomotive
inline constexpr uint8_t Maintenance = 6;   // maintenance train or motor trolley
inline constexpr uint8_t NoLocomotive = 16; // + kind: consist whose locomotive is uncoupled
inline constexpr uint8_t Departed = 240;    // + kind: departed copy kept for the graphs
}  // namespace Kody_Vid_Poezd

// Train categories (f_kateg); 14 and 16..19 have no name.
namespace Kody_Kateg_Poezd {
inline constexpr uint8_t FreightLoaded = 0;
inline constexpr uint8_t FreightEmpty = 1;
inline constexpr uint8_t Pass = 2;
inline constexpr uint8_t Locomotive = 3;
inline constexpr uint8_t Tank = 4;
inline constexpr uint8_t Hopper = 5;
inline constexpr uint8_t Pipes = 6;
inline constexpr uint8_t TankEmpty = 7;
inline constexpr uint8_t FlatEmpty = 8;
inline constexpr uint8_t GondolaEmpty = 9;
inline constexpr uint8_t Shunting = 10;
inline constexpr uint8_t Divisional = 11;
inline constexpr uint8_t PickUp = 12;
inline constexpr uint8_t Local = 13;
inline constexpr uint8_t Transfer = 15;
inline constexpr uint8_t MotorTrolley = 20;      // a draisine with locomotive type 200
inline constexpr uint8_t MaintenanceFirst = 21;  // 21..29 maintenance trains
inline constexpr uint8_t MaintenanceLast = 29;
inline constexpr uint8_t TrackRecorder = 30;
inline constexpr uint8_t FlawDetector = 31;
inline constexpr uint8_t Laboratory = 32;
inline constexpr uint8_t SnowCleaner = 33;
inline constexpr uint8_t SnowRemover = 34;
}  // namespace Kody_Kateg_Poezd

// Special conditions (f_osob, bits).
namespace TrainFeature {
inline constexpr uint8_t Heavy = 1;
inline constexpr uint8_t Long = 2;
inline constexpr uint8_t Explosives = 4;
inline constexpr uint8_t OutOfGauge = 8;
}  // namespace TrainFeature

// Own maximum speeds, dm/s.
inline constexpr uint16_t Speed_100 = 278;  // 100 km/h: kinds 1..4
inline constexpr uint16_t Speed_80 = 222;   // 80 km/h: kind 6
inline constexpr uint16_t Speed_60 = 167;   // 60 km/h: kind 5, a consist that took a locomotive
inline constexpr uint16_t Speed_40 = 111;   // 40 km/h: a locomotive that took wagons off a train

// The most train records the state image can number.
inline constexpr int MaxTrains = 255;

// The work plan of a maintenance train: a work station and up to three work points.
struct TRec_Poezd_Hoz_Rab {
    uint8_t f_kod_stanz = 0;  // where the train turns back
    uint16_t f_mesto1 = 0;    // 100 m; 0 none or done; coordinate value * 1000 + 500 dm
    uint8_t f_vrem1 = 0;      // min
    uint16_t f_mesto2 = 0;
    uint8_t f_vrem2 = 0;
    uint16_t f_mesto3 = 0;
    uint8_t f_vrem3 = 0;
};

struct TRec_Poezd {
    uint8_t f_vid = 0;
    uint8_t f_napr = 0;            // 0 even (coordinate grows), 1 odd
    uint16_t f_dlina = 0;          // dm, locomotives included
    uint16_t f_ves = 0;            // t
    uint8_t f_kol_pe = 0;          // wagons behind the locomotives
    uint8_t f_kateg = 0;
    uint16_t f_nomer = 0;          // 0 none yet
    uint8_t f_osob = 0;
    uint8_t f_tip_lok1 = 0;        // head end; 0 none
    uint16_t f_nom_lok1 = 0;
    uint8_t f_st_form = 0;
    uint8_t f_st_nazn = 0;
    uint8_t f_tip_lok2 = 0;        // tail end; 0 none
    uint16_t f_nom_lok2 = 0;
    uint8_t f_faza = 0;            // tenth 0..9 at which the train moves
    uint16_t f_sek_gol = 0;        // section under the head
    uint16_t f_sek_hv = 0;         // section under the tail
    uint16_t f_rasst_gol = 0;      // dm from the head to the far end of its section
    uint16_t f_rasst_hv = 0;       // dm from the tail to the far end of its section
    int32_t f_koord = 0;           // dm, head
    uint16_t f_skorost = 0;        // dm/s
    uint16_t f_dop_skor = 0;       // dm/s, own maximum
    uint16_t f_treb_skor = 0;      // dm/s, required this second
    int8_t f_usk_torm = 0;         // 0.1 dm/s^2, braking negative
    uint8_t f_max_usk = 0;         // dm/s^2
    uint8_t f_max_torm = 0;        // dm/s^2
    uint8_t f_shag_usk = 0;        // 0.1 dm/s^2 per s
    uint8_t f_shag_torm = 0;
    uint8_t f_zapas_do_ogr = 0;    // m
    uint8_t f_rejim_din = 0;
    uint8_t f_zapas_skor = 0;      // 5..22
    uint8_t f_zaderjka = 0;        // s
    uint8_t f_podgot = 0;          // s
    uint16_t f_pred_ogr = 0;       // dm/s
    uint16_t f_stoyanka = 0;       // s; stops at 65535
    uint16_t f_treb_stoyanka = 0;  // s; 0 none pending
    uint16_t f_rasst_ostan = 0;    // dm; 0 none, 65535 reached
    uint8_t f_st_dop_ost = 0;
    uint16_t f_gid1_x = 0, f_gid1_y = 0;
    uint16_t f_gid2_x = 0, f_gid2_y = 0;
    uint8_t f_gid1_sost[3] = {0, 0, 0};
    uint8_t f_gid2_sost[3] = {0, 0, 0};
    uint8_t f_dokl_sek = 0;
    uint8_t f_dokl_min = 0;
    uint8_t f_dokl_tip = 0;
    uint8_t f_dokl_st = 0;
    uint16_t f_minut = 0;          // stops at 65535
    uint16_t f_rezerv1 = 0, f_rezerv2 = 0, f_rezerv3 = 0;
    uint32_t f_rezerv4 = 0;        // the image keeps its low 24 bits
    uint8_t f_rezerv5 = 255;
    std::unique_ptr<TRec_Poezd_Hoz_Rab> f_hoz_rab;  // kind 6 only
    std::string f_nomer_str = "----";
    // In memory only: the training faults already reported for this train (FaultMark bits),
    // so a fault that stands is reported once, not every second.
    uint8_t fault_marks = 0;
};

// Bytes of a train in the image, and of the work plan that follows a train of kind 6.
inline constexpr size_t TrainRecordSize = 96;
inline constexpr size_t WorkPlanSize = 16;

// Writes a train in its image form; the position ends just behind it.
void ZapisPoezda(const TRec_Poezd& p, StateWriter& z);
// Fills a train from its image form (a work plan for kind 6, the number text rebuilt).
void ChtenPoezda(TRec_Poezd& p, StateReader& c);

class TPoezd : public RecordList<TRec_Poezd> {
public:
    // The record at i (from 0); throws outside the list.
    TRec_Poezd& GetItem(long i) const { return Rec(i); }

    // Appends an empty record. At the image's limit the oldest departed copy makes room; removed
    // (when given) gets its index, or -1. With no copy to remove the record is refused: a box,
    // and nullptr.
    TRec_Poezd* Dobav(int32_t* removed = nullptr);
    // Removes and frees the record at i.
    void Remove(long i);

    // Kinds 1..6 (flag 0), or 1..4, 6 and 17 (flag 1).
    int32_t KolPoezdov(int32_t flag) const;
    // First record whose head is on the section and that matches the type; -1 when none.
    // 0 kind 1..6; 1 kind 17..22; 2 free mainline locomotive; 3 free shunting locomotive.
    int32_t Find_index_sekz(uint16_t section, uint16_t type) const;
    // First record of any kind but 0 with the number; -1 with the internal-error report.
    int32_t Find_index_nom_poezd(uint16_t number) const;
    // Free locomotives standing at a station: modes 0 / 1 count mainline / shunting ones in the
    // whole list, modes 10 / 11 give the index of the first at start or later (-1 none).
    int32_t Find_svob_lok(uint8_t stationCode, uint8_t mode, int32_t start) const;
    // Fills target (an empty record already in the list) as the departed copy of source.
    void KopiyaPoezda(TRec_Poezd& source, TRec_Poezd& target) const;

    // One tick of train traffic (traffic/movement.cpp).
    void Dvij();

    // The train section of the image: every record in list order.
    void Sohr(StateWriter& z) const;
    // Appends count records read from the image.
    void Zagr(int32_t count, StateReader& c);
};

extern TPoezd Poezd;

// A free locomotive: kind 5, no wagons, no order (origin and destination 0).
bool FreeLocomotive(const TRec_Poezd& p);

// The number label: the decimal number and one letter group per special condition, in bit
// order (heavy "Т", long "Д", explosives "ВМ", out-of-gauge "Н"); number 0 is "----".
std::string FormNomerStr(uint16_t number, uint16_t flags);

// For sorting trains by number: a's number minus b's.
int32_t SravnNomPoezd(const TRec_Poezd& a, const TRec_Poezd& b);

extern const char* const NoRoomForTrainText;


void ResetTrains();

}  // namespace dnc
