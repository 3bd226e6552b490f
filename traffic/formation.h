#pragma once
// Train formation: the one place where trains are made and put on their forming section.
#include <cstdint>
#include <functional>
#include <memory>

#include "traffic/ochered.h"
#include "core/poezd.h"

namespace dnc {

// How Formir_sostav is called.
namespace FormationCall {
inline constexpr int32_t Record = 0;     // make a queue record, or place the record given
inline constexpr int32_t Order = 1;    // the trainee's order
inline constexpr int32_t Check = 2;  // may the record given be placed now?
}  // namespace FormationCall

// The forming point of the river port.
inline constexpr int32_t RechportPoint = 0xF0C9;

// What a formation gives: a new queue record (call 0 without a record), the placed train (call
// 0 with a record, call 1), or the record checked (call 2); nothing on a refusal.
struct FormationResult {
    std::unique_ptr<TRec_Poezd_Ochered> record;
    TRec_Poezd* train = nullptr;
    const TRec_Poezd_Ochered* check = nullptr;
    explicit operator bool() const { return record || train || check; }
};

FormationResult Formir_sostav(int32_t code, int32_t kind, int32_t category, int32_t origin, int32_t destination,
                              int32_t number, int32_t features, int32_t type,
                              std::unique_ptr<TRec_Poezd_Hoz_Rab> plan, const TRec_Poezd_Ochered* queued);

// The train list can take one more record: below its limit, or with a departed copy to evict.
bool TrainListHasRoom();

}  // namespace dnc
