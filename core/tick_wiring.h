#pragma once
// Hooks every module's per-tick routine into its step of the clock body, and the modules' hooks
// into each other. Each module that owns a step adds its line here.

namespace dnc {

void PodklShagovTakta();

}  // namespace dnc
