#pragma once
// The small test layout made ready for route work: its route start lamps, the consent lamps of
// station 1 and a shunting signal get lamps of their own, the tick is wired and the clock runs.
#include <string>

#include "platform/messages.h"

namespace dnc::test {

// Lamps given by the route fixture.
constexpr int kLampConsent1 = 9, kLampConsent2 = 10;   // consent lamps of station 1
constexpr int kLampStartA1 = 12;                  // start lamp of route 21-41
constexpr int kLampStartA2 = 13;                  // start lamp of route 11-31
constexpr int kLampShuntSignal = 15;              // shunting signal of section 3, direction 1

// The fixture text with those lamps; extra changes can follow with Replaced.
std::string RouteText();
// Loads text, wires the tick and starts the clock; messages stay with msgs until TearDown.
bool LoadRoutes(platform::ScriptedMessages& msgs, const std::string& text = RouteText());
// Runs n bodies of the tick.
void Ticks(int n);
// Presses console keys through the key routine, in order.
void PressKeys(std::initializer_list<int> codes);

}  // namespace dnc::test
