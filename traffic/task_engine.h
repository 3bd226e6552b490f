#pragma once
// The duty officers' task engine: whether a duty officer accepts a task given in the task dialog
// (with his answers), the silent and the forced departure task the reports use, and the
// execution of stored tasks: the throat check and countdown, the entry route of a reception and
// the exit route of a departure with its consent request.
#include <cstdint>

namespace dnc {

// The dialog's choices, in the order it shows them.
enum class TaskChoice { ReceiveEven, DepartEven, PassEven, ReceiveOdd, DepartOdd, PassOdd, Other, Count };

// What the trainee chose in the task dialog.
struct TaskDialogChoice {
    uint8_t station = 0;      // code
    TaskChoice choice = TaskChoice::ReceiveEven;
    uint8_t side = 0;         // 1 or 2 at the junctions 41 and 46; 0 elsewhere
    uint8_t combo_item = 0;   // additional work: 0 set out a consist, 1 attach a locomotive
    uint8_t track = 0;        // 0 none chosen
};

// Departure task of station S in direction D for destination Dst (0 any): type 0 from the dialog
// (answers, the chosen track), 1 a silent check, 2 store for track T without checks. A store
// never overwrites a task: a busy throat makes every type store nothing and answer false.
bool Vsp_Zadan_DSP_otpr(uint8_t S, uint8_t D, uint8_t Dst, uint8_t type, uint8_t T,
                        const TaskDialogChoice* dialog = nullptr);
bool Vsp_Zadan_DSP_priem(long r, const TaskDialogChoice& c);
bool Vsp_Zadan_DSP_proh(long e, long x, const TaskDialogChoice& c);
bool Vsp_Zadan_DSP_vist(long r, uint8_t d, const TaskDialogChoice& c);
bool Vsp_Zadan_DSP_pricepka_loka(const TaskDialogChoice& c);
// Refuses (false) when record r's route crosses the chosen track.
bool ProvPeresech(long r, const char* side, const TaskDialogChoice& c);
// OK of the task dialog on the built-in line: the choice mapped to the throat records.
void ButtonOkClick(const TaskDialogChoice& c);

// Mode 0 checks a throat before a store (with answers); mode 1 is the countdown (silent).
bool ProvZadanDSP(long r, uint8_t mode);
bool VypZadanDSP_Marsh(long r, uint16_t sA, uint16_t sB, uint16_t L, uint8_t H2, uint8_t n, uint8_t g);
bool VypZadanDSP_Podhod(long r);

}  // namespace dnc
