#pragma once
// The model side of the program's window creation without windows: keypad, diagram, clock,
// speed graphs, executed graph(s) and normative graph, in the program's order. With them the
// bodies paint lamps and draw threads and speed points as they do in play.
#include "console/diagram.h"
#include "console/manipulator.h"
#include "core/clock.h"
#include "core/layout.h"
#include "graphs/gdp.h"
#include "graphs/gid.h"
#include "graphs/speed.h"

namespace dnc::bench {

// The diagram reads Kavo.bmp from the current folder; picture, when given, is used instead.
inline bool CreateModelPictures(const platform::Bitmap* picture = nullptr) {
    Screen screen;
    screen.monitors = {{1920, 1080}};
    CreateKeypad();
    if (picture) ProrisMnemoshemi(screen, *picture);
    else ProrisMnemoshemi(screen);
    RepaintLamps();
    PaintClock();
    setGraphFont();
    speedFormCreate();
    if (!Form_GID.FormCreate()) return false;
    if (Stanz2 && !Form_GID_dop.FormCreate()) return false;
    return Form_GDP.FormCreate();
}

}  // namespace dnc::bench
