#pragma once
// The formation menu "Сформировать...": each item orders one train of the built-in line.
#include <cstdint>
#include <vector>

namespace dnc {

struct FormationItem {
    const char* name;  // object name of the item
    const char* caption;
    int32_t code, kind, category, formStation, destStation;  // Formir_sostav's first five arguments
};

// The 23 order items in menu order (the maintenance train item opens its dialog instead).
const std::vector<FormationItem>& FormationItems();

// Runs the order of an item: number computed, no flags, the trainee's call, no plan or record.
void RunFormationItem(const FormationItem& p);

}  // namespace dnc
