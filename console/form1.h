#pragma once
// The main window's shell as the model sees it: station clicks on the diagram, the wheel's
// routing and the About text.
#include <cstdint>
#include <string>
#include <vector>

namespace dnc {

// The station whose box on the diagram view vid (1..) holds the point; the lower number wins;
// 0 for none.
uint8_t NomStanzPoTochke(int x, int y, int vid);

enum class KnopkaMyshi { Levaya, Pravaya, Srednyaya };
enum class DejstvieKlika { Nichego, Stanz, Popup_IYa_Pokach, Popup_Rechport };
struct KlikNaSheme {
    DejstvieKlika d = DejstvieKlika::Nichego;
    uint8_t stanz = 0;
};
// What a press on the diagram does (the popups of the built-in line first).
KlikNaSheme RazborKlika(KnopkaMyshi b, int x, int y, int vid);
// Runs a station click: a left or middle one selects the station through the keypad's key
// routine, a right one opens its duty-officer tasks (stations 13..16 included).
void Image_mnemMouseDown(KnopkaMyshi b, int x, int y, int vid);
// The release on the diagram: the keypad's own release of a held key.
void Image_mnemMouseUp();

// The windows a wheel turn scrolls, in order: 0 the main window, 1 the normative graph, 2 the
// speed graphs, 3 the executed graph, 4 the second executed graph.
struct OknaKolesa {
    bool glavnoe_aktivno = false, glavnoe_prokrutka = false;
    bool gdp = false, speed = false, gid = false, gid_dop = false;  // active
    bool est_stanz2 = false;
};
std::vector<int> KudaKoleso(const OknaKolesa& o);

std::string TekstOProgramme();

}  // namespace dnc
