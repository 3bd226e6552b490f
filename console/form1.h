#pragma once
// The main window's shell as the model sees it: station clicks on the diagram, the wheel's
// routing and the About text.
#include <cstdint>
#include <string>
#include <vector>

namespace dnc {

// The station whose box on the diagram view given by kind (1..) holds the point; the lower number wins;
// 0 for none.
uint8_t StationAtPoint(int x, int y, int kind);

enum class DiagramButton { Left, Right, Middle };
enum class ClickAction { Nothing, Stanz, Popup_IYa_Pokach, Popup_Rechport };
struct DiagramClick {
    ClickAction d = ClickAction::Nothing;
    uint8_t station = 0;
};
// What a press on the diagram does (the popups of the built-in line first).
DiagramClick ClassifyClick(DiagramButton b, int x, int y, int kind);
// Runs a station click: a left or middle one selects the station through the keypad's key
// routine, a right one opens its duty-officer tasks (stations 13..16 included).
void Image_mnemMouseDown(DiagramButton b, int x, int y, int kind);
// The release on the diagram: the keypad's own release of a held key.
void Image_mnemMouseUp();

// The windows a wheel turn scrolls, in order: 0 the main window, 1 the normative graph, 2 the
// speed graphs, 3 the executed graph, 4 the second executed graph.
struct WheelWindows {
    bool mainActive = false, mainScrolls = false;
    bool gdp = false, speed = false, gid = false, secondGidActive = false;  // active
    bool hasSecondStations = false;
};
std::vector<int> WheelTargets(const WheelWindows& o);

std::string AboutText();

}  // namespace dnc
