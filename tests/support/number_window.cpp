/*
 * Appends the four limits to the shared number list, after noting their start index, and marks
 * their data block as present.
 */
#include "support/number_window.h"

#include "core/data_file.h"

namespace dnc::test {

void FreightNumberWindow(uint16_t even_first, uint16_t even_last, uint16_t odd_first, uint16_t odd_last) {
    Nach_Data_Num_Poezd = static_cast<uint16_t>(Mas_Chisel.size());
    for (uint16_t v : {even_first, even_last, odd_first, odd_last}) Mas_Chisel.push_back(v);
    BlockPresent[21] = true;  // Data_Num_Poezd
}

}  // namespace dnc::test
