#pragma once
// Train traffic and station staff as a whole.

namespace dnc {

// Returns every global of the traffic modules to its start value and lets the layout reader
// build the task list and the queues.
void SbrosTraffic();

}  // namespace dnc
