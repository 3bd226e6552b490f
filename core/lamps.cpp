/*
 * Keeps section states and lamp colours in step and paints the lamps on the diagram. UstSekz works
 * out a section's new state, closes signals that no longer hold, stores the state and then looks
 * for the lamps: a plain lamp, a station track, a haul or a switch. The colour code ends in
 * UstZvetLamp, which stores it and recolours pixels of Canvas_mnem by palette index. Blinking
 * lamps keep their real code aside in f_zvet_mig while BlinkStep alternates the phases, and
 * PodsvetStanz repaints the free parts of the selected station.
 */
#include "core/lamps.h"

#include "core/clock.h"
#include "core/errors.h"
#include "core/data_file.h"
#include "core/hauls.h"
#include "core/layout.h"
#include "core/program.h"
#include "core/topology.h"
#include "platform/bitmap.h"
#include "platform/messages.h"
#include "platform/window_hooks.h"

namespace dnc {

// Not owned here. While it is null, or its bitmap has no palette, lamp codes are still stored but
// nothing is painted.
platform::Bitmap* Canvas_mnem = nullptr;
// The blink phase: 1 while blinking lamps show yellow, 0 while they show their resting colour.
uint8_t Migan = 0;
// Index of the selected station in Stanz; 0 when none is selected.
uint8_t Tek_Stanz = 0;


// Gives the base slot of a colour. paintLamp adds 1 or 2 to it for edge pixels, so both edge slots
// must follow each base slot in the palette. Codes outside 1 to 3 give grey.
int LampColourSlot(uint8_t code) {
    switch (code) {
        case 1: return slot::Red;
        case 2: return slot::Yellow;
        case 3: return slot::Green;
        default: return slot::Grey;
    }
}

namespace {

// All four colours are tested because the pixel still has the lamp's former colour; its slot tells
// what part of the lamp it is, whichever colour that was.
bool edgeBesideShade(int i) {
    return i == Slot_GreyShade || i == Slot_YellowShade || i == Slot_RedShade || i == Slot_GreenShade;
}
bool edgeBesideBackground(int i) {
    return i == Slot_GreyBackground || i == Slot_YellowBackground || i == Slot_RedBackground || i == Slot_GreenBackground;
}

TRec_Lamp* lampAt(uint32_t n) { return Lamp.GetItem(static_cast<long>(n)); }

void paintLamp(const TRec_Lamp& l) {
    platform::Bitmap* c = Canvas_mnem;
    if (!c || !c->indexed()) return;
    const int x = l.f_x, y = l.f_y, f = l.f_forma;
    const int B = LampColourSlot(l.f_zvet);
    // Edge pixels take the slot beside the shade, unless a thin lamp has plain background at its
    // left, when they take the slot beside the background. Forms 45 to 200 keep the first choice.
    int E = B + 1;
    if ((f <= 44 || f >= 201) && c->index(x - 1, y) == slot::Background) E = B + 2;

    // These lamps are 5 pixels wide and f - 100 high: form 110 covers rows 0 to 9. Pixels on an
    // edge beside the background are left as they are, unlike in the other forms.
    if (f >= 100 && f <= 200) {
        for (int i = 0; i <= 4; ++i)
            for (int j = 0; j <= f - 101; ++j) {
                int p = c->index(x + i, y + j);
                if (p < 0 || p == slot::Black || p == slot::Background || p == slot::BackgroundShade || edgeBesideBackground(p))
                    continue;
                c->setValue(x + i, y + j, edgeBesideShade(p) ? E : B);
            }
        return;
    }
    int W, H;
    // The form number holds the size: 20 is 20 by 3 pixels, 60 is 60 by 9, and 210 is 3 wide by 10
    // high.
    if (f <= 45) W = f, H = 3;
    else if (f <= 99) W = f, H = 9;
    else W = 3, H = f - 200;
    for (int i = 0; i < W; ++i)
        for (int j = 0; j < H; ++j) {
            int p = c->index(x + i, y + j);
            // Black, background and background shade do not belong to the lamp and must survive,
            // or later repaints could no longer tell the lamp from its surroundings.
            if (p < 0 || p == slot::Black || p == slot::Background || p == slot::BackgroundShade) continue;
            c->setValue(x + i, y + j, edgeBesideShade(p) || edgeBesideBackground(p) ? E : B);
        }
    // Rounded ends lie outside the nominal width, three columns on each side, so form 60 spans x -
    // 3 to x + 62. They are written without looking at the old pixels, because their shape is
    // fixed.
    if (f >= 46 && f <= 99) {
        for (int k = 1; k <= 7; ++k) {
            c->setValue(x - 1, y + k, B);
            c->setValue(x + W, y + k, B);
        }
        for (int k : {1, 7}) {
            c->setValue(x - 2, y + k, E);
            c->setValue(x + W + 1, y + k, E);
        }
        for (int k = 2; k <= 6; ++k) {
            c->setValue(x - 2, y + k, B);
            c->setValue(x + W + 1, y + k, B);
        }
        for (int k = 3; k <= 5; ++k) {
            c->setValue(x - 3, y + k, E);
            c->setValue(x + W + 2, y + k, E);
        }
    }
}

// In the resting phase of a blink only red is kept; yellow and green both show as grey.
uint8_t offCode(uint8_t stored) { return stored == 1 ? 1 : 0; }

TRec_Sekziya& sectionAt(uint16_t s) { return Sekziya.Rec(s); }
uint8_t stateOf(uint16_t s) { return sectionAt(s).f_sost; }

const TRec_Stanz* currentStation() {
    if (Tek_Stanz == 0 || Tek_Stanz >= Stanz.Count()) return nullptr;
    return Stanz.GetItem(Tek_Stanz);
}

// The section lies in the selected station while its highlight is on.
bool highlighted(uint16_t s) {
    if (Podsvet != 1) return false;
    const TRec_Stanz* st = currentStation();
    return st && sectionAt(s).f_kod_stanz == st->f_kod;
}

// The lowest-numbered switch with the section, without the lookup's box; null when none.
const TRec_Data_Str* dataStr(uint16_t s, const TRec_Strelka** sw) {
    for (int i = 1; i < Strelka.Count(); ++i) {
        const TRec_Strelka* t = Strelka.GetItem(i);
        if (!t) continue;
        for (const TRec_Data_Str& d : t->f_sekz)
            if (d.f_sekz == s) {
                *sw = t;
                return &d;
            }
    }
    return nullptr;
}

void closeShunting(uint16_t s, uint8_t direction) {
    // Kind 1 asks for the shunting signal of s in that direction. Only one showing yellow is put
    // out, so a lamp with another code is not disturbed.
    uint16_t l = NomLampSvetofor(s, 1, direction);
    if (l != 0 && lampAt(l)->f_zvet == 2) UstZvetLamp(l, 0);
}

// Closes the train signal of the route whose first section the train entering s has passed.
void closeStartSignal(uint16_t s, uint8_t lockDirection) {
    // Walks back against the locked direction, over sections locked that way and not marked first,
    // to the route's first section; the signal stands on the section before it. If the walk ends
    // on a section without the mark, nothing is closed.
    const uint8_t back = static_cast<uint8_t>(1 - lockDirection);
    auto flag = [lockDirection](const TRec_Sekziya& r) { return lockDirection == 0 ? r.f_zamk_ch : r.f_zamk_n; };
    uint16_t e = s;
    // A ring of sections would never end the walk: no route is longer than the section list.
    for (int shag = 0; shag < Sekziya.Count(); ++shag) {
        const TRec_Sekziya& r = sectionAt(e);
        if (!(flag(r) == 1 && r.f_perv_sekz == 0)) break;
        e = VichSledSekz(e, back);
        if (e == 0) return;
    }
    if (sectionAt(e).f_perv_sekz != 1) return;
    uint16_t previous = VichSledSekz(e, back);
    if (previous == 0) return;
    // This must come before the colour test. A blinking start lamp holds only its phase colour in
    // f_zvet; ending the blink puts its stored code back, so that a green 3 is recognised below
    // and put out.
    SbrosOtmenMarsh(previous);
    uint16_t l = NomLampSvetofor(previous, 0, lockDirection);
    if (l != 0 && lampAt(l)->f_zvet == 3) UstZvetLamp(l, 0);
}

void paintSwitch(uint16_t x, uint8_t k) { UstLampStrelok(x, k, SwitchLampMode::Plain); }

// The switch lamps of s through its switch group; false when no group holds s.
bool groupLamps(uint16_t s, uint8_t R, uint8_t K) {
    // The first group that holds s decides. True means that the group has dealt with the section,
    // even where it paints nothing, and keeps switchLamps from painting the section by itself.
    for (const TRec_Data_Gr_Str& g : Gr_Str) {
        const bool threeWay = g.f_vid >= 4;
        if (!(g.f_sekz1 == s || g.f_sekz2 == s || (threeWay && g.f_sekz3 == s))) continue;
        const bool hl = highlighted(s);
        auto isFree = [](uint16_t x) { return stateOf(x) == SectionState::Free; };
        auto freeOrLocked = [](uint16_t x) { return stateOf(x) != SectionState::Occupied; };
        if (!threeWay) {
            const uint16_t P = g.f_sekz1 == s ? g.f_sekz2 : g.f_sekz1;
            // The sections of a group share their picture, so the partner's state counts too. When
            // s becomes free beside an occupied partner, the lamps stay as they are; beside a
            // locked partner, or in a highlighted station, they take the highlight code, which
            // serves as a lamp code here.
            if (R == SectionState::Free) {
                if (stateOf(P) == SectionState::Occupied) return true;
                if (stateOf(P) == SectionState::Locked || hl) K = HighlightMode::On;
            } else if (R == SectionState::Locked) {
                if (!freeOrLocked(P)) return true;
            } else if (R == SectionRequest::RepaintHighlighted || R == SectionRequest::RepaintPlain) {
                // A highlight repaint touches the group only when both sections are free, so it
                // never covers the colours of a locked or occupied one.
                if (!(isFree(g.f_sekz1) && isFree(g.f_sekz2))) return true;
            } else if (R != SectionState::Occupied) {
                return true;
            }
        } else {
            uint16_t o1, o2;
            if (g.f_sekz1 == s) o1 = g.f_sekz2, o2 = g.f_sekz3;
            else if (g.f_sekz2 == s) o1 = g.f_sekz1, o2 = g.f_sekz3;
            else o1 = g.f_sekz1, o2 = g.f_sekz2;
            // The same rules as for two sections, with both others asked: one occupied section
            // stops the repaint, one locked section is enough for the highlight code.
            if (R == SectionState::Free) {
                if (!(freeOrLocked(o1) && freeOrLocked(o2))) return true;
                if (stateOf(o1) == SectionState::Locked || stateOf(o2) == SectionState::Locked || hl) K = HighlightMode::On;
            } else if (R == SectionState::Locked) {
                if (!(freeOrLocked(o1) && freeOrLocked(o2))) return true;
            } else if (R == SectionRequest::RepaintHighlighted || R == SectionRequest::RepaintPlain) {
                if (!(isFree(g.f_sekz1) && isFree(g.f_sekz2) && isFree(g.f_sekz3))) return true;
            } else if (R != SectionState::Occupied) {
                return true;
            }
        }
        uint16_t S[3] = {g.f_sekz1, g.f_sekz2, g.f_sekz3};
        bool minus[3] = {false, false, false};
        for (int i = 0; i < (threeWay ? 3 : 2); ++i) {
            // The position of each section's switch decides which lamps belong to the path. A
            // section without a switch is reported as a data error and ends the work before any
            // lamp of the group is painted.
            uint8_t t = Strelka.VichNomStr(S[i]);
            if (t == 0) {
                DataError(CaptionDataError, "В блоке Data_Gr_Str секция №" + HexSection(S[i]) +
                                                  "h не относится к стрелке");
                return true;
            }
            minus[i] = Strelka.Rec(t).f_pol != 0;
        }
        // p1 and p2 are true when the switch of the first or second section has f_pol 0. The cases
        // below use them to paint only the sections that the set path runs through.
        const bool p1 = !minus[0], p2 = !minus[1];
        switch (g.f_vid) {
            case 1:
                paintSwitch(S[0], K);
                paintSwitch(S[1], K);
                break;
            case 2:
                if (p1 && p2) {
                    paintSwitch(S[0], K);
                    paintSwitch(S[1], K);
                } else if (!p1 && p2) {
                    paintSwitch(S[0], K);
                } else if (p1 && !p2) {
                    paintSwitch(S[1], K);
                } else {
                    // With both switches in minus, each section has a path of its own. Only s
                    // takes the code; Q is put out if s is in use under the highlight, or if s was
                    // just released and both are now free.
                    paintSwitch(s, K);
                    const uint16_t Q = s == S[0] ? S[1] : S[0];
                    if ((!isFree(s) && hl) || (R == SectionState::Free && isFree(S[0]) && isFree(S[1]))) paintSwitch(Q, 0);
                }
                break;
            case 3:
                paintSwitch(S[0], K);
                if (p1) paintSwitch(S[1], K);
                break;
            case 4:
                if (p2) paintSwitch(S[0], K);
                paintSwitch(S[1], K);
                paintSwitch(S[2], K);
                break;
            case 5: {
                // UstSekz stores the new state before it paints, so this already counts s itself
                // as free when it has just been released.
                const bool allFree = isFree(S[0]) && isFree(S[1]) && isFree(S[2]);
                if (p1 && p2) {
                    paintSwitch(S[0], K);
                    paintSwitch(S[1], K);
                    paintSwitch(S[2], K);
                } else if (!p1 && p2) {
                    paintSwitch(S[0], K);
                } else if (p1 && !p2) {
                    paintSwitch(S[1], K);
                    paintSwitch(S[2], K);
                } else if (s == S[0]) {
                    // With both switches in minus, the first section and the other two form
                    // separate paths: one side takes the code, and the other is put out under the
                    // same kind of condition as in case 2.
                    paintSwitch(S[0], K);
                    if ((!isFree(S[0]) && hl) || (R == SectionState::Free && allFree)) {
                        paintSwitch(S[1], 0);
                        paintSwitch(S[2], 0);
                    }
                } else {
                    paintSwitch(S[1], K);
                    paintSwitch(S[2], K);
                    if (((!isFree(S[1]) || !isFree(S[2])) && hl) || (R == SectionState::Free && allFree)) paintSwitch(S[0], 0);
                }
                break;
            }
            case 6:
                paintSwitch(S[0], K);
                // The lamps depend on each other in a chain: the second section is painted only if
                // the first switch is in plus, the third only if both are.
                if (p1) {
                    paintSwitch(S[1], K);
                    if (p2) paintSwitch(S[2], K);
                }
                break;
            default:
                break;
        }
        return true;
    }
    return false;
}

void switchLamps(uint16_t s, uint8_t R, uint8_t K) {
    if (groupLamps(s, R, K)) return;
    // Only a section that becomes free needs the highlight test; for a repaint request the caller
    // has already put the highlight into K.
    UstLampStrelok(s, K, R == SectionState::Free ? SwitchLampMode::WithHighlight : SwitchLampMode::Plain);
}

// The lamps of a station track; false when no track has the section.
bool trackLamps(const TStanz& list, uint16_t s, uint8_t N, uint8_t direction, uint8_t shunting) {
    for (int i = 1; i < list.Count(); ++i) {
        const TRec_Stanz* st = list.GetItem(i);
        if (!st) continue;
        for (const TRec_Data_Put& p : st->f_puti) {
            if (p.f_sekz != s) continue;
            const uint32_t L = p.f_lamp;
            const uint32_t n = p.f_kol_lamp;
            // A track without lamps still counts as found, which ends the search for other lamps
            // of this section.
            if (n == 0) return true;
            auto paintAll = [&](uint8_t k) {
                for (uint32_t j = 0; j < n; ++j) UstZvetLamp(L + j, k);
            };
            if (N == SectionState::Free) paintAll(0);
            else if (N == SectionState::Locked) paintAll(2);
            else if (shunting == 1) paintAll(1);
            else if (n == 1) UstZvetLamp(L, 1);
            else if (direction == 1) {
                UstZvetLamp(L, 0);
                for (uint32_t j = 1; j < n; ++j) UstZvetLamp(L + j, 1);
            } else {
                for (uint32_t j = 0; j + 1 < n; ++j) UstZvetLamp(L + j, 1);
                UstZvetLamp(L + n - 1, 0);
            }
            return true;
        }
    }
    return false;
}

}  // namespace

void UstZvetLamp(uint32_t lamp, uint8_t code) {
    TRec_Lamp* l = lampAt(lamp);
    if (!l) return;
    // The code is stored even for a lamp without a place on the diagram, since other code reads
    // the signal's state from it. Codes above 3 are stored but not painted.
    l->f_zvet = code;
    if (code > 3 || l->f_x == 0 || l->f_y == 0 || l->f_forma == 0) return;
    paintLamp(*l);
    platform::windows().diagramChanged();  // the window repaints once per event, however many lamps
}

void UstZvetLampStr(uint32_t lamp, uint8_t code) {
    TRec_Lamp* l = lampAt(lamp);
    if (!l) return;
    if (l->f_mig != 1) {
        UstZvetLamp(lamp, code);
        return;
    }
    // A blinking lamp takes the new code into f_zvet_mig only. In the yellow phase nothing changes
    // on the screen until the phase ends; in the resting phase the new resting colour is shown at
    // once.
    l->f_zvet_mig = code;
    if (Migan == 1) return;
    UstZvetLamp(lamp, offCode(code));
}

void MigLamp(uint8_t phase) {
    Migan = phase == 1 ? 1 : 0;
    for (int i = 0; i < Lamp.Count(); ++i) {
        TRec_Lamp* l = Lamp.GetItem(i);
        if (!l || l->f_mig != 1) continue;
        // The painting overwrites f_zvet in both phases, so the real code of a blinking lamp has
        // to be read from f_zvet_mig.
        UstZvetLamp(static_cast<uint32_t>(i), Migan == 1 ? 2 : offCode(l->f_zvet_mig));
    }
}

void UstMigLamp(uint32_t lamp, uint8_t on) {
    TRec_Lamp* l = lampAt(lamp);
    if (!l) return;
    // Starting saves the present code as the one to return to and joins the phase already running,
    // so that all blinking lamps stay in step. Stopping writes the saved code back.
    if (on == 1) {
        l->f_mig = 1;
        l->f_zvet_mig = l->f_zvet;
        UstZvetLamp(lamp, Migan == 1 ? 2 : offCode(l->f_zvet_mig));
    } else {
        UstZvetLamp(lamp, l->f_zvet_mig);
        l->f_mig = 0;
    }
}

void BlinkStep() {
    ++Sch_Mig;
    // A cycle has nine steps. Sch_Mig goes from 8 to 0 and starts the yellow phase, which lasts
    // for 0 and 1; from 2 to 8 the lamps rest.
    if (Sch_Mig > 8) {
        Sch_Mig = 0;
        MigLamp(1);
    }
    if (Sch_Mig == 2) MigLamp(0);
}

void UstLampStrelok(uint16_t section, uint8_t code, uint8_t mode) {
    const TRec_Strelka* sw = nullptr;
    const TRec_Data_Str* d = dataStr(section, &sw);
    if (!d) return;
    if (mode == SwitchLampMode::WithHighlight && highlighted(section)) code = HighlightMode::On;
    // The common lamps take the code in either position, then only the leg that the switch is set
    // to. The lamps of the other leg keep the colour they had.
    for (uint16_t l : d->f_lamp_obsh) UstZvetLampStr(l, code);
    for (uint16_t l : sw->f_pol != 0 ? d->f_lamp_minus : d->f_lamp_plus) UstZvetLampStr(l, code);
}

void UstLampNaprPer(uint8_t haul, uint8_t code) {
    // Grey and yellow are refused while a section of the haul is occupied, so the release of one
    // section cannot put out the red arrow that another one still needs. Red passes without a
    // check.
    if ((code == 0 || code == 2) && !ProvSvobPer(haul, HaulCheck::NoneOccupied)) return;
    const TRec_Peregon& p = Peregon.Rec(haul);
    const uint16_t l = p.f_napr != 0 ? p.f_lamp_napr_n : p.f_lamp_napr_ch;
    if (l == 0) return;
    UstZvetLamp(l, code);
    UstZvetLamp(l + 1u, code);
}

void PodsvetStanz(uint8_t mode, uint8_t keep) {
    if (Tek_Stanz == 0) return;
    // With RepaintOnly the flag keeps its value, which lets SmenaNapr take the highlight off for a
    // moment and put it back.
    if (keep == HighlightMemory::Remember) Podsvet = mode != HighlightMode::Off ? 1 : 0;
    const TRec_Stanz* st = currentStation();
    if (!st) return;
    const uint8_t code = st->f_kod;
    // Index walks: the repaint may open a box, during which nested ticks run.
    for (size_t i = 0; i < st->f_peregony.size(); ++i) {
        const uint8_t h = st->f_peregony[i].f_per;
        UstLampNaprPer(h, mode);
        // Noted even when the arrow was not repainted because the haul is occupied; UstSekz reads
        // it when a section becomes free and then restores the highlight.
        Peregon.Rec(h).f_podsvet = mode != HighlightMode::Off ? 1 : 0;
    }
    for (int i = 1; i < Strelka.Count(); ++i) {
        const TRec_Strelka* t = Strelka.GetItem(i);
        if (!t) continue;
        for (size_t j = 0; j < t->f_sekz.size(); ++j) {
            const uint16_t s = t->f_sekz[j].f_sekz;
            const TRec_Sekziya& r = sectionAt(s);
            // Locked and occupied sections are passed over, because their own colour outranks the
            // highlight.
            if (r.f_kod_stanz == code && r.f_sost == SectionState::Free)
                UstSekz(s, mode == HighlightMode::On ? SectionRequest::RepaintHighlighted : SectionRequest::RepaintPlain, 0, 0, 0);
        }
    }
}

void SbrosOtmenMarsh(uint16_t section) {
    for (int i = 1; i < Stanz.Count(); ++i) {
        TRec_Stanz* st = Stanz.GetItem(i);
        if (!st) continue;
        for (const TRec_Marshr& m : st->f_marsh_p) {
            if (m.f_sekz_nach != section) continue;
            // A station has two slots for routes being set, and start keys above 29 belong to the
            // second. The slot must hold this very pair of keys and be in Cancel or Release, so a
            // route in another state is not touched.
            TRec_ZadMarshr* z = m.f_kl_nach > 29 ? st->f_zad_marsh2.get() : st->f_zad_marsh1.get();
            if (!z || z->f_kl_nach != m.f_kl_nach || z->f_kl_kon != m.f_kl_kon) continue;
            if (z->f_sost != SlotState::Cancel && z->f_sost != SlotState::Release) continue;
            // The blinking ends before the slot is emptied, which gives both lamps back their
            // saved codes.
            if (m.f_lamp_nach != 0) UstMigLamp(m.f_lamp_nach, 0);
            if (m.f_lamp_kon != 0) UstMigLamp(m.f_lamp_kon, 0);
            *z = TRec_ZadMarshr{};
            return;
        }
    }
}

void UstSekz(uint16_t section, uint8_t request, uint8_t direction, uint8_t shunting, uint8_t first) {
    if (section == 0) {
        InternalError("п/п UstSekz - секция №0");
        return;
    }
    // Repaint requests leave the state, the locks and the signals alone.
    if (request == SectionRequest::RepaintHighlighted || request == SectionRequest::RepaintPlain) {
        switchLamps(section, request, request == SectionRequest::RepaintHighlighted ? HighlightMode::On : 0);
        return;
    }
    direction = direction != 0 ? 1 : 0;
    TRec_Sekziya& sk = sectionAt(section);
    const uint8_t S = sk.f_sost;
    // This needs the lock flags as they are before the entry: the walk back starts at this section
    // and would stop at once if its flag were already cleared below.
    if (request == SectionRequest::Occupy && S == SectionState::Locked && sk.f_manevr == 0) {
        if (sk.f_zamk_ch == 1) closeStartSignal(section, 0);
        if (sk.f_zamk_n == 1) closeStartSignal(section, 1);
    }
    uint8_t& lockHere = direction == 0 ? sk.f_zamk_ch : sk.f_zamk_n;
    const uint8_t& lockOther = direction == 0 ? sk.f_zamk_n : sk.f_zamk_ch;
    uint8_t N;
    switch (request) {
        case SectionRequest::Release:
            // A lock may have been set while the section was occupied, so it falls back to locked
            // if either flag is set. A locked section loses only the lock of the given direction:
            // locked both ways and released in direction 0, it stays locked for direction 1.
            if (S == SectionState::Occupied) N = (sk.f_zamk_ch || sk.f_zamk_n) ? SectionState::Locked : SectionState::Free;
            else if (S == SectionState::Locked) {
                lockHere = 0;
                N = lockOther ? SectionState::Locked : SectionState::Free;
            } else N = SectionState::Free;
            break;
        case SectionRequest::Occupy:
            // Two trains in one section are an internal error, and the state is left unchanged.
            // Shunting may enter an occupied section.
            if (shunting == 0 && S == SectionState::Occupied) {
                InternalError("Повторное замыкание секции №" + HexSection(section) + "h при поездном движении",
                            ReportForm::Box, "Ошибка");
                return;
            }
            lockHere = 0;
            N = SectionState::Occupied;
            break;
        case SectionRequest::Lock:
            lockHere = 1;
            // An occupied section stays occupied and only remembers the lock in its flag, which
            // takes effect on release.
            N = S == SectionState::Occupied ? SectionState::Occupied : SectionState::Locked;
            break;
        default:
            N = request;
            break;
    }
    // The lock flags may have changed by now, but direction, shunting mark, first mark and lamps
    // stay as they were.
    if (N == S) return;

    const uint8_t back = static_cast<uint8_t>(1 - direction);
    // A shunting signal must not stay open between a free section and an occupied one. On entry,
    // free neighbours close their signals towards this section; on release, this section closes
    // its own towards occupied neighbours.
    if (N == SectionState::Occupied) {
        uint16_t b = VichSledSekz(section, back);
        if (b != 0 && stateOf(b) == SectionState::Free) closeShunting(b, direction);
        uint16_t a = VichSledSekz(section, direction);
        if (a != 0 && stateOf(a) == SectionState::Free) closeShunting(a, back);
    } else if (N == SectionState::Free) {
        uint16_t a = VichSledSekz(section, direction);
        if (a != 0 && stateOf(a) == SectionState::Occupied) closeShunting(section, direction);
        uint16_t b = VichSledSekz(section, back);
        if (b != 0 && stateOf(b) == SectionState::Occupied) closeShunting(section, back);
    }

    // Stored before any lamp is painted, because the painting reads it back. With the old state,
    // the release of a haul's last occupied section would still look occupied to UstLampNaprPer,
    // and the arrow would stay red.
    sk.f_sost = N;
    sk.f_napr_sost = direction;
    sk.f_manevr = shunting;
    sk.f_perv_sekz = first;
    // The lamp code: red occupied, yellow locked, grey free.
    uint8_t K = N == SectionState::Occupied ? 1 : N == SectionState::Locked ? 2 : 0;

    // A plain section: its lamp in Data_Sekz.
    if (const std::optional<SectionLamp> plain = FindSectionLamp(section)) {
        UstZvetLampStr(plain->lamp, K);
        return;
    }
    if (trackLamps(Stanz, section, N, direction, shunting)) return;
    if (Stanz2 && trackLamps(*Stanz2, section, N, direction, shunting)) return;

    if (sk.f_nom_per != 0) {
        // Locking a section of a haul changes no lamp; only occupied and free are shown there.
        if (K == 2) return;
        const uint8_t h = sk.f_nom_per;
        const TRec_Peregon& per = Peregon.Rec(h);
        // The lamps of a haul run in step with its sections: with first section 120 and first lamp
        // 300, section 123 has lamp 303.
        if (!HaulWithoutSections(per) && section >= per.f_sekz_perv && section <= per.f_sekz_posl)
            UstZvetLamp(static_cast<uint32_t>(per.f_lamp_perv) + (section - per.f_sekz_perv), K);
        // Changed only after the section's own lamp is painted, so that one turns grey while the
        // arrow takes the highlight.
        if (N == SectionState::Free && per.f_podsvet == 1) K = HighlightMode::On;
        UstLampNaprPer(h, K);
        return;
    }
    switchLamps(section, N, K);
}

void ResetLamps() {
    Canvas_mnem = nullptr;
    Migan = 0;
    Tek_Stanz = 0;
}

}  // namespace dnc
