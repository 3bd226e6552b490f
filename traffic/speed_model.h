#pragma once
// How a train decides its speed: the signals and the obstacle ahead, the speed limits, braking
// distances and the controller that ramps the acceleration. Speeds are dm/s, distances dm,
// accelerations 0.1 dm/s^2. Everything is computed in 32-bit signed arithmetic, so a limit above
// 255 dm/s or a difference below zero never wraps; only the stored fields keep their widths.
#include <cstdint>
#include <vector>

#include "core/poezd.h"

namespace dnc {

// What the signals ahead of the section show in the train's direction: for kinds 1..4 and 6
// 0 red, 1 yellow, 2 green; for other kinds 0 closed, 3 open.
int32_t VichSvetoforVperedi(const TRec_Poezd& p, uint16_t section);
// Sets the dynamics mode; mode 2 also sets the acceleration and braking limits from kind and
// weight (one draw of R for the heavier rows).
void UstDinamikuPoezda(TRec_Poezd& p, uint8_t mode);
// The speed margin kept below a limit of speed v.
uint16_t VichZapasSkor(const TRec_Poezd& p, int32_t v);
// The speed reached when acceleration a is ramped to 0 at the train's ramp steps.
int32_t PrognozSkor(const TRec_Poezd& p, int32_t v, int32_t a);
// The acceleration for the next second at speed v wanting speed vt; fits f_usk_torm.
int32_t VichUskTorm(const TRec_Poezd& p, int32_t v, int32_t vt, int32_t a);
// Mode 0: the braking distance from vs down to vt; mode 1: the speed that braking ends at.
int32_t VichTormPut(const TRec_Poezd& p, int32_t vs, int32_t vt, int32_t mode);
// Checks one restriction (speed L at distance D ahead) against the foreseen speed v and may
// change reason (1 brake, 2 hold), decision (+1, 0, -1) and target.
void ProvOgranichSkor(const TRec_Poezd& p, int32_t v, int32_t L, int32_t D, int32_t ind,
                      int32_t& reason, int32_t& decision, int32_t& target);
// The nearest other train ahead on one section; D is the distance from the head to the end of
// the section and becomes the distance to that train, ind its index.
void PoiskPoezdaVperedi(const TRec_Poezd& p, uint16_t section, int32_t& D, int32_t& ind);
// The obstacle scan from a start section; D enters as the distance to its end and leaves as the
// distance to the obstacle. ind is the train ahead (-1 when the obstacle is not a train).
void VichRasstDoPrepyat(const TRec_Poezd& p, uint16_t start_section, int32_t& D, int32_t& ind,
                        int32_t& approach_cap, int32_t& limit_speed, int32_t& distance_to_limit);

// While the movement walks the list it keeps, per section, the records whose head or tail is
// there, so that looking for the train ahead does not walk the whole list for every section.
// Outside the walk (no index active) the list itself is searched.
class TrainsBySection {
public:
    void build();
    void clear() { active_ = false; }
    bool active() const { return active_; }
    // Records 1..239 on the section, in list order.
    const std::vector<int32_t>& at(uint16_t section) const;
    // The record at index i now has its head and tail where the list says.
    void moved(int32_t i, uint16_t old_head, uint16_t old_tail);

    // VichSledSekz, remembered for the rest of the walk: no switch or group is thrown while
    // the trains move. A section without a next one is asked again each time.
    uint16_t next(uint16_t section, uint8_t direction);

private:
    void add(uint16_t s, int32_t i);
    void remove(uint16_t s, int32_t i);
    // Where each record stands as the buckets hold it (0, 0 for one not counted): the buckets are
    // made again only when the list differs from it.
    struct Place {
        uint16_t head = 0, tail = 0;
        bool counted = false;
        bool operator==(const Place&) const = default;
    };
    static Place placeOf(const TRec_Poezd& o);
    std::vector<Place> places_, now_;
    bool active_ = false;
    std::vector<std::vector<int32_t>> buckets_;
    std::vector<uint16_t> used_;  // sections with a non-empty bucket
    std::vector<uint16_t> next_[2];
    std::vector<uint32_t> next_stamp_[2];
    uint32_t stamp_ = 0;
};
// The next section in a direction, through the walk's memory while one is active.
uint16_t NextSectionOfMove(uint16_t section, uint8_t direction);
extern TrainsBySection Trains_By_Section;

// The obstacle scan as the movement keeps it for one second.
struct ObstacleScan {
    int32_t distance = 0;
    int32_t train = -1;        // index of the train ahead, -1 none
    int32_t approach_cap = 0;  // dm/s
    int32_t target_speed = 0;  // limit_speed
    int32_t target_distance = 0;
};
// VichRasstDoPrepyat from the head's section.
ObstacleScan ScanFromHead(const TRec_Poezd& p);

// The speed decision of one move second, after the move and the standing second.
struct SpeedDecision {
    enum class Fault {
        None,
        TailWalk,   // no way back from head to tail within ten sections
        Lookahead,  // the yellow look-ahead found no next section
    };
    Fault fault = Fault::None;
    uint16_t fault_section = 0;  // the section the walk could not leave
    int32_t permitted = 0;        // permitted speed under the train
    int32_t aspect = 0;          // VichSvetoforVperedi from the head section
};
// Decides f_treb_skor, the start-up delay, f_usk_torm and f_skorost. approach_cap is the cap of
// the scan made at the start of the second. On a fault the train is left as it was.
SpeedDecision DecideSpeed(TRec_Poezd& p, int32_t approach_cap);
// The distance margin after the speed-graph points: drawn anew when the train moves and either
// accelerates without a margin or runs steady under a changed limit; then f_pred_ogr := permitted.
void SetMarginToLimit(TRec_Poezd& p, int32_t permitted);

}  // namespace dnc
