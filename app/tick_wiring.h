#pragma once
// The tick's wiring: the one place where the step routines of the body are installed into the
// clock's slots (core/clock.h, TickStep), in the body's order.

namespace dnc {

// Installs every step; part of the model's reset (app/model_reset.h).
void WireTickSteps();

}  // namespace dnc
