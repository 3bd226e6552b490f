#pragma once
// The freight numbers of Data_Num_Poezd set by a test: first and last even number, first and last
// odd number (all 0: no window).
#include <cstdint>

namespace dnc::test {

void FreightNumberWindow(uint16_t even_first, uint16_t even_last, uint16_t odd_first, uint16_t odd_last);

}  // namespace dnc::test
