/*
 * Passes wheel steps and time line redraws on to the graph windows, reaching each through a global
 * pointer that is tested first.
 */
#include "graphs/graphs_window.h"

#include "graphs/gdp_window.h"
#include "graphs/gid_window.h"
#include "graphs/speed_window.h"

namespace dnc {

void GraphWheel(int window, bool up) {
    const int d = up ? -50 : 50;
    if (window == 1 && NormativeWindow) NormativeWindow->Scrolling(d, 1);
    if (window == 2 && Form_Speed) Form_Speed->scrollBy(d);
    ExecutedGraphWindow* w = window == 3 ? ExecutedWindow : window == 4 ? SecondExecutedWindow : nullptr;
    if (w) w->Scrolling(d, 1);
}

void RedrawGraphTimeLines() {
    // The speed window is absent here because its view is refreshed with -1 and so shows no time
    // line.
    if (ExecutedWindow) ExecutedWindow->view()->update();
    if (SecondExecutedWindow) SecondExecutedWindow->view()->update();
    if (NormativeWindow) NormativeWindow->view()->update();
}

}  // namespace dnc
