#pragma once
// Station selection and the route keys of the console: the selected station, the start and end
// key, the three modes, the route requests that fill a station's route slots, and the keypad lamps.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/lamps.h"
#include "core/layout.h"

namespace dnc {

// The selected station Tek_Stanz is declared with the lamps (core/lamps.h).
extern uint8_t Kl_Nach;        // start key given (11..49), 0 none
extern uint8_t Kl_Kon;         // end key given, 0 none
extern uint8_t Rejim_Otm_Zad;  // withdraw mode (control key 227, keypad lamp 19)
extern uint8_t Rejim_Manevr;   // shunting mode (control key 233, lamp 18)
extern uint8_t Rejim_BezSign;  // mode without signal (control key 237, lamp 20)

// The keypad lamps 1..20 as last set (index 0 unused): 1..16 station plates, 17 start key given,
// 18 shunting, 19 withdraw, 20 without signal.
extern bool KeypadLamps[21];

// Keys: the row is the tens digit, the direction of a start key its row's parity.
inline uint8_t KeyRow(uint8_t key) { return key / 10; }
inline uint8_t KeyDirection(uint8_t key) { return (key / 10) % 2; }
// A train route whose end key is in row 1 or 4 leaves the station onto a haul.
inline bool LeavesOntoHaul(uint8_t endKey) { return KeyRow(endKey) == 1 || KeyRow(endKey) == 4; }

// The route slot of the throat of a start key: 1 below 30, 2 from 30.
TRec_ZadMarshr& SlotOfStartKey(TRec_Stanz& st, uint8_t startKey);
TRec_ZadMarshr& OtherSlot(TRec_Stanz& st, const TRec_ZadMarshr& z);
// The first route of a table (0 train, 1 shunting) with these keys; nullptr when none.
const TRec_Marshr* FindRouteByKeys(const TRec_Stanz& st, int table, uint8_t a, uint8_t b);
// Every switch of the position list (up to its first 0 byte) lies in its required position.
bool SwitchesInPlace(const std::vector<uint8_t>& switches);

// Lights or puts out a keypad lamp (1..20) and tells the keypad window.
void SetKeypadLamp(uint8_t n, bool on);

// Selects station k of Stanz for 30 seconds. Refused while the clock is paused.
void VybStanz(uint8_t k);
// Ends the selection (its time-out): highlight off, plate lamps off, keys and modes cleared.
void EndSelection();
// The selection step of the tick: counts the selection down at its stamp.
void SelectionTimeoutStep();

// One route key (11..49) of the selected station.
void ObrKlVibMarsh(uint8_t key);
// The route of the selected station with the keys (Kl_Nach, Kl_Kon); nullptr when none.
const TRec_Marshr* NajtiMarsh(int table);
// The slot for Kl_Nach of the selected station is idle.
bool ProvSlotMarshSvob();

// The haul at a station's end key, 255 none.
uint8_t VichNomPer(const TRec_Stanz& st, uint8_t key);
// Fills the route slot of start key a; false when refused.
bool ZadMarshr(TRec_Stanz& st, uint8_t a, uint8_t b, uint8_t state, uint8_t kind, uint16_t lamp_a,
               uint16_t lamp_b);
// Requests a train route: kind 1 throws its switches only, 2 sets it.
void UstPoezdMarsh(TRec_Stanz& st, uint8_t a, uint8_t b, uint8_t kind);
// Requests a shunting route: kind 1 throws its switches only, 3 sets it.
void UstManevrMarsh(TRec_Stanz& st, uint8_t a, uint8_t b, uint8_t kind);
// Commands every switch of the position list that lies otherwise.
void PerevStrelok(TRec_Stanz& st, const std::vector<uint8_t>& switches);

// What a console key does once the keypad has taken it: station keys 1..16, route keys 100 + k,
// control buttons 200 + 10 * column + row. Nothing while the clock is paused. Holding the key,
// its pressed look and the filter of unused route keys belong to the keypad.
void HandleKeypadKey(int code);

void ResetRoutes();

}  // namespace dnc
