/*
 * Brings the model back to its start state by running the subsystems' resets in turn and then
 * filling the tick's slots. It loads nothing: CreateModel does that afterwards, on the emptied
 * model.
 */
#include "app/model_reset.h"

#include "app/tick_wiring.h"
#include "core/clock_picture.h"
#include "core/keypad_lamps.h"
#include "console/diagram.h"
#include "console/driver_dialog.h"
#include "console/keyboard_map.h"
#include "console/manipulator.h"
#include "core/palette.h"
#include "core/settings.h"
#include "console/task_dialog.h"
#include "core/clock.h"
#include "core/data_file.h"
#include "core/errors.h"
#include "core/lamps.h"
#include "core/layout.h"
#include "core/layout_reader.h"
#include "core/program.h"
#include "core/route_processing.h"
#include "core/routes.h"
#include "app/startup.h"
#include "app/state_file.h"
#include "graphs/gid.h"
#include "graphs/speed.h"
#include "traffic/traffic.h"

namespace dnc {

void ResetModel() {
    // Subsystem 1.
    ResetProgram();
    ResetClock();
    ResetLayout();
    ResetDataFile();
    ResetLayoutReader();
    ResetLamps();
    ResetRoutes();
    ResetRouteProcessing();
    // Leaves Sohr_Razresh at 0, so no state file can be written until CreateModel has finished and
    // set it to 1.
    ResetStateFile();
    ResetErrors();
    ResetStartup();
    // Subsystem 2.
    ResetTraffic();
    // Subsystem 3.
    ResetSettings();
    ResetPalette();
    ResetClockPicture();
    ResetDiagram();
    ResetKeypadLamps();
    ResetKeypad();
    ResetKeyboardMap();
    ResetTaskDialog();
    ResetDriverDialog();
    // Subsystem 4.
    ResetGraphs();
    ResetSpeedGraphs();
    // Empties the slots before filling them, so a repeated reset keeps no step from an earlier
    // run.
    WireTickSteps();
}

}  // namespace dnc
