#pragma once

namespace dnc {

// The program block: checks the required files, creates the windows in their order, starts the
// clock and runs the message loop. Returns the process's exit code.
int Start_Programmy(int argc, char** argv);

// The application's title "Дивел ДНЦ". Window captions stay exactly as each window gives them:
// no display name is set, as the platform would append it to every caption.
void setApplicationTitle();

}  // namespace dnc
