#include "graphs/graphs_window.h"

#include "graphs/gdp_window.h"
#include "graphs/gid_window.h"
#include "graphs/speed_window.h"

namespace dnc {

void GraphWheel(int okno, bool vverh) {
    const int d = vverh ? -50 : 50;
    if (okno == 1 && Okno_GDP) Okno_GDP->Scrolling(d, 1);
    if (okno == 2 && Form_Speed) Form_Speed->scrollBy(d);
    ExecutedGraphWindow* w = okno == 3 ? Okno_GID : okno == 4 ? Okno_GID_dop : nullptr;
    if (w) w->Scrolling(d, 1);
}

void RedrawGraphTimeLines() {
    if (Okno_GID) Okno_GID->view()->update();
    if (Okno_GID_dop) Okno_GID_dop->view()->update();
    if (Okno_GDP) Okno_GDP->view()->update();
}

}  // namespace dnc
