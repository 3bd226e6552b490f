#pragma once
// The one reset of the whole model.

namespace dnc {

// Returns every global of every subsystem to its start value, each subsystem's own reset in
// turn, and wires the tick's steps again. The program calls it before every start; every test
// that builds a model starts from it. A new module adds its reset routine here, at its
// subsystem's place; nothing a module keeps may outlive this call.
void ResetModel();

}  // namespace dnc
