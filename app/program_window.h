#pragma once

namespace dnc {

// The program block: checks the required files, creates the windows in their order, starts the
// clock and runs the message loop. Returns the process's exit code.
int Start_Programmy(int argc, char** argv);

}  // namespace dnc
