#pragma once
// Train traffic and station staff as a whole.

namespace dnc {

// Returns every global of the traffic modules to its start value.
void ResetTraffic();

}  // namespace dnc
