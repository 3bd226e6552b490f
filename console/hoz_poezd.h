#pragma once
// The maintenance train order as the model sees it: the two station lists, the checks of the
// entries in their order and the work plan they give.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/poezd.h"

namespace dnc {

// Most digits each edit takes: enough for every value its check can accept and for a typo to
// reach its message rather than overflow.
inline constexpr int MaxKmDigits = 5;
inline constexpr int MaxPkDigits = 2;
inline constexpr int MaxMinuteDigits = 3;
inline constexpr int MaxCountDigits = 3;

// Station codes of the forming list (41 and 52 of the built-in line, empty in other variants)
// and of the destination list (every main-list station), in list order.
std::vector<uint8_t> MaintenanceFormingStations();
std::vector<uint8_t> MaintenanceDestinations();

// After trimming spaces every character is a digit 0..9; an empty text passes.
bool ProvCifr(const std::string& text);

// What the dialog holds when "ОК" is pressed: the chosen list rows (-1 none) and the texts of
// the three work rows and of the two disabled count fields.
struct MaintenanceEntries {
    int forming = -1;
    int destination = -1;
    std::array<std::string, 3> km, pk, min;
    std::string wagons, platforms;
};

struct MaintenanceOrder {
    std::string error;  // the refusal's text; empty when the entries pass
    uint8_t forming = 0, destination = 0;
    TRec_Poezd_Hoz_Rab plan;
};

// Runs the checks in their order; the first that fails gives its text.
MaintenanceOrder CheckMaintenanceOrder(const MaintenanceEntries& e);

enum class MaintenanceResult { Refused, Formed, NotFormed };

// "ОК": a failed check shows its "Ошибка!" box (the dialog stays as it is); otherwise the dialog
// is hidden (before the formation's own boxes) and the formation is asked for the trolley with
// its plan.
MaintenanceResult Button_OkClick(const MaintenanceEntries& e, const std::function<void()>& hide);

}  // namespace dnc
