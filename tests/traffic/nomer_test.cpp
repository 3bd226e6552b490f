#include "traffic/nomer.h"

#include <gtest/gtest.h>

namespace dnc {
namespace {

TEST(FormNomerStr, LettersFollowTheFlagBits) {
    struct Case { uint16_t nomer, osob; const char* want; };
    for (Case c : {Case{2001, 5, "2001ТВМ"}, Case{2001, 0, "2001"}, Case{12, 15, "12ТДВМН"},
                   Case{7, 8, "7Н"}, Case{65535, 2, "65535Д"}, Case{0, 15, "----"},
                   Case{0, 0, "----"}})
        EXPECT_EQ(FormNomerStr(c.nomer, c.osob), c.want) << c.nomer << "/" << c.osob;
}

}  // namespace
}  // namespace dnc
