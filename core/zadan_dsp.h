#pragma once
// The duty officers' task list: one record per station throat, in the order of the layout file,
// counted from 0. The throat fields come from Data.dat; the task fields start at 0.
#include <cstdint>
#include <functional>
#include <string>

#include "core/layout.h"
#include "core/state.h"

namespace dnc {

// Task kinds (f_vid).
namespace Kody_Vid_Zadan {
inline constexpr uint8_t None = 0;
inline constexpr uint8_t Route = 1;     // receive, send or pass a train
inline constexpr uint8_t SetOut = 10;   // set out a consist
inline constexpr uint8_t Attach = 11;   // attach the station's free train locomotive
inline constexpr uint8_t Shunting = 12; // shunting work in progress (also 14, 16, 18)
inline constexpr uint8_t Detach = 13;   // detach the locomotive (named in the list only)
}  // namespace Kody_Vid_Zadan

// f_vrem of a task that its execution refused: it stays until cancelled.
inline constexpr uint8_t TaskSuspended = 255;

struct TRec_Zadan_DSP {
    uint8_t f_kod_stanz = 0;
    uint8_t f_napr = 0;        // bit 0 parity of departures; bit 1 crossing-test side; bit 2 skip
    uint8_t f_nom_per = 0;     // haul beyond the throat
    uint8_t f_stanz_min = 0;   // lowest destination served; 0 any
    uint8_t f_stanz_max = 0;
    uint8_t f_vid = 0;         // Kody_Vid_Zadan
    uint8_t f_put = 0;         // track; from 101 the tracks 1А, 2А ...
    uint8_t f_napr_poezd = 0;
    uint8_t f_vrem = 0;        // s before the duty officer acts
    uint8_t f_metka = 0;       // tenth at which the countdowns are served
    uint8_t f_taimer = 0;      // s, departure-consent request
    uint16_t f_vrem_zapros = 0;  // acceptance request: 0 idle, 10..20, 0xFFFF on screen, ...
};

// Bytes of a task in the image.
inline constexpr size_t TaskRecordSize = 8;

class TZadan_DSP : public RecordList<TRec_Zadan_DSP> {
public:
    TRec_Zadan_DSP& GetItem(long i) const { return Rec(i); }
    // Some throat of the station has a task of the kind for the track (and, for a route task,
    // for the direction on the throat of that parity). Kinds other than 1 and 11: false.
    bool Est(uint8_t stationCode, uint8_t kind, uint8_t put, uint8_t direction) const;

    void Sohr(StateWriter& z) const;
    // Into the existing records; a request that was on screen is asked again.
    void Zagr(StateReader& c);
};

extern TZadan_DSP Zadan_DSP;

// Kinds 12, 14, 16 and 18: shunting work holds the throat.
bool ShuntingTask(uint8_t kind);
// Why a busy throat refuses a new task.
std::string BusyRefusalText(uint8_t kind);

extern const char* const ShuntingWorkText;   // "Выполняется маневровая работа."
extern const char* const TaskUnderWayText;   // "Задание уже выполняется."

// A station track in a phrase: the template is one of "с *-го", "на *-м", "на *-й", "*-й",
// "по *-му" or empty; track 1 is "I", 101 "IА", from 102 the number less 100 and "А"; a template
// adds " путь" or " пути" to tracks below 100. Another template shows an error box and leaves
// phrase as it was.
void Put_Str(uint8_t put, const std::string& pattern, std::string& phrase);
std::string Put_Str(uint8_t put, const std::string& pattern);

// Builds the list from the throats of Data.dat, every task empty.
void BuildTaskList();

void ResetTaskList();

}  // namespace dnc
