#pragma once
// Formation queues: one per approach or forming point of Data.dat, in file order; each keeps the
// trains waiting to be placed, head first. The records, their image form and the building are
// here; how a queue takes and places its trains is traffic/ochered.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/layout.h"
#include "core/state.h"
#include "core/poezd.h"

namespace dnc {

// f_vrem_do of a head whose placing is under way.
inline constexpr uint16_t QueuePlacing = 0xFFFF;

struct TRec_Poezd_Ochered {
    uint8_t f_vid = 0;
    uint16_t f_dlina = 0;     // dm, locomotive included
    uint16_t f_ves = 0;       // t
    uint8_t f_kol_pe = 0;
    uint8_t f_kateg = 0;
    uint16_t f_nomer = 0;     // 0 none
    uint8_t f_osob = 0;
    uint8_t f_tip_lok1 = 0;   // 0 from the formation; kept from the state file
    uint16_t f_nom_lok1 = 0;  // kept from the state file only
    uint8_t f_st_form = 0;
    uint8_t f_st_nazn = 0;
    uint8_t f_rezerv1 = 0;
    uint8_t f_rezerv2 = 0;
    uint8_t f_rezerv3 = 255;
    uint16_t f_uderj = 0;       // hold, minutes left; 0 not held
    uint16_t f_vrem_do = 0;     // minutes until due; QueuePlacing while being placed
    uint8_t f_sek = 0;          // model second 0..59 at which the record is served
    uint8_t f_sost_zaderj = 0;  // 0 none, 1 overtakable delay, 2 holding delay, 3 kept 8 min behind
    uint16_t f_vrem_zaderj = 0; // random delay, minutes left
    std::unique_ptr<TRec_Poezd_Hoz_Rab> f_hoz_rab;  // handed to the formation; not stored

    // The consist phrase of the record in a form of TextVidSostava (2: "выставлен " ...);
    // traffic/ochered.cpp.
    void TextSostava(int32_t grammaticalCase, std::string& text) const;
};

// Bytes of a queue header and of a queued train in the image.
inline constexpr size_t QueueHeaderSize = 16;
inline constexpr size_t QueuedTrainSize = 32;

class TOchered_Form : public RecordList<TRec_Poezd_Ochered> {
public:
    uint8_t f_kod_stanz = 0;  // where its trains are formed
    uint8_t f_napr = 0;       // approach report grouping: 0 local, 2 even, other odd
    uint8_t f_stranica = 0;   // approach report page

    // Item 0 is the head; throws outside the queue.
    TRec_Poezd_Ochered& GetItem(long i) const { return Rec(i); }

    // Dobav, Obr and UstMinVrem are the queue's traffic (traffic/ochered.cpp).
    // Inserts a train: the record given, or one the formation makes for this queue's station.
    // False when nothing was inserted (the formation made none, or the queue is full).
    bool Dobav(uint16_t number, uint16_t features, uint16_t hold, uint16_t timeLeft, uint8_t origin,
               uint8_t destination, uint8_t category, std::unique_ptr<TRec_Poezd_Hoz_Rab> plan,
               std::unique_ptr<TRec_Poezd_Ochered> record = nullptr);
    // Serves the records whose second it is (at tenth 0): holds, delays, placing the head, the
    // 8-minute spacing, the count-down and the random delays.
    void Obr();
    // Raises the due minutes of the front to at least m, keeping the spacing behind it.
    void UstMinVrem(uint8_t m);
    // Records of passenger category 2 (passenger 1) or of any other (0).
    int32_t KolPoezd(uint8_t passenger) const;
    // How many leading records are kept 8 minutes behind the one before them (delay state 3).
    int32_t PervNeZaderj() const;

    // The header and every record; a queue longer than the header can count throws.
    void Sohr(int32_t index, StateWriter& z) const;
    // False when the header is not this queue's; else its records are appended.
    bool Zagr(int32_t index, StateReader& c);
};

extern std::vector<TOchered_Form> Ochered_Form;

// A queue holds at most this many records (the state file counts them in a byte).
inline constexpr int32_t MaxQueuedTrains = 255;

void WriteQueuedTrain(const TRec_Poezd_Ochered& r, StateWriter& z);
void ReadQueuedTrain(TRec_Poezd_Ochered& r, StateReader& c);

// Builds one empty queue per forming point of Data.dat.
void BuildQueues();

void ResetQueues();

}  // namespace dnc
