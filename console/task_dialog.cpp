/*
 * Holds the state of the window in which a station's duty officer is given a task: the tracks, the
 * kinds of movement, the side at a junction and the text of current tasks. FormCreate() must run
 * first, because it sizes the track buttons for the largest station. Vid_Form() then fills the
 * window for one station, and the click methods keep choices, sides and tracks consistent. After a
 * change they notify platform::windows(), which does the showing. OK passes a snapshot of the
 * choice to the free ButtonOkClick(), while cancelling clears the station's tasks in Zadan_DSP
 * directly.
 */
#include "console/task_dialog.h"

#include <algorithm>

#include "console/driver_dialog.h"
#include "core/layout.h"
#include "core/text.h"
#include "platform/window_hooks.h"
#include "traffic/selektor.h"
#include "core/zadan_dsp.h"

namespace dnc {

TForm_Zadan_DSP Form_Zadan_DSP;
const char* const TForm_Zadan_DSP::ComboBoxDop_Items[2] = {"Выставить состав на",
                                                           "Прицепить локомотив к составу на"};

namespace {

constexpr const char* kEnd = "\n\r";  // each line of the task list ends so

// Tracks of kind 6 and above get no button and are not counted.
bool receiving(const TRec_Data_Put& p) { return p.f_vid < 6; }

// Recounts from zero, so it can be called again for the same station. Tracks 1, 2, 3 and 101 give
// counts of 3 and 1, and so two columns.
void countTracks(TRec_Stanz& s) {
    s.f_kol_put1 = s.f_kol_put2 = 0;
    for (const TRec_Data_Put& p : s.f_puti)
        if (receiving(p)) {
            if (p.f_nom_put < 100) ++s.f_kol_put1;
            else ++s.f_kol_put2;
        }
    s.f_kol_stolb_put = s.f_kol_put1 > 0 && s.f_kol_put2 > 0 ? 2 : 1;
}

// An index outside the table gives null, which the text builders read as no task. pairLines()
// relies on this when it is passed -1 for an end that has no record.
const TRec_Zadan_DSP* record(int i) {
    if (i < 0 || i >= Zadan_DSP.Count()) return nullptr;
    return &Zadan_DSP.GetItem(i);
}

// Accepts null, so callers need not check the record first.
bool route(const TRec_Zadan_DSP* z) { return z && z->f_vid == Kody_Vid_Zadan::Route; }
bool routeOn(const TRec_Zadan_DSP* z, uint8_t put) { return route(z) && z->f_put == put; }

std::string extraLines(const TRec_Zadan_DSP* z) {
    if (!z) return "";
    switch (z->f_vid) {
        case Kody_Vid_Zadan::SetOut: return "Выставить состав " + Put_Str(z->f_put, "на *-й") + kEnd;
        case Kody_Vid_Zadan::Attach:
            return "Прицепить локомотив к составу " + Put_Str(z->f_put, "на *-м") + kEnd;
        case Kody_Vid_Zadan::Detach:
            return "Отцепить локомотив от состава " + Put_Str(z->f_put, "на *-м") + kEnd;
        default: return "";
    }
}

// a is the throat where odd trains come in and even ones leave; b the other end.
std::string pairLines(int ia, int ib) {
    const TRec_Zadan_DSP* a = record(ia);
    const TRec_Zadan_DSP* b = record(ib);
    std::string r;
    // Routes at both ends over the same track in the same direction are one train passing through,
    // so they become a single line instead of a reception and a departure.
    if (route(a) && route(b) && a->f_put == b->f_put) {
        if (a->f_napr_poezd == b->f_napr_poezd)
            r += (a->f_napr_poezd == 1 ? "Напроход нечетный " : "Напроход четный ") + Put_Str(a->f_put, "по *-му") + kEnd;
    } else {
        // Direction 1 is odd. At end a an odd train arrives and an even one leaves; at end b the
        // same test gives the opposite wording.
        if (route(a))
            r += a->f_napr_poezd == 1 ? "Принять нечетный " + Put_Str(a->f_put, "на *-й") + kEnd
                                      : "Отправить четный " + Put_Str(a->f_put, "с *-го") + kEnd;
        if (route(b))
            r += b->f_napr_poezd == 1 ? "Отправить нечетный " + Put_Str(b->f_put, "с *-го") + kEnd
                                      : "Принять четный " + Put_Str(b->f_put, "на *-й") + kEnd;
    }
    // Locomotive and set-out tasks are added after the routes; for a route record extraLines()
    // returns nothing.
    return r + extraLines(a) + extraLines(b);
}

// This station has two branches at one end, records 11 and 10, each with its own wording, so they
// are written here instead of in pairLines().
std::string junction41() {
    std::string r;
    struct Side { int rec; const char* in; const char* out; };
    for (Side s : {Side{11, "Принять нечетный с севера ", "Отправить на север четный "},
                   Side{10, "Принять нечетный с речпорта ", "Отправить на речпорт четный "}}) {
        const TRec_Zadan_DSP* z = record(s.rec);
        if (route(z))
            r += z->f_napr_poezd == 1 ? s.in + Put_Str(z->f_put, "на *-й") + kEnd
                                      : s.out + Put_Str(z->f_put, "с *-го") + kEnd;
    }
    // With -1 for the first end, pairLines() writes only what record 12 holds.
    return r + pairLines(-1, 12);
}

// Two branches share the far end c. Lines are written in three steps: trains passing through, then
// branch routes that are not part of one, then the route at c if neither branch continues it.
std::string junction46() {
    const TRec_Zadan_DSP* a = record(7);  // towards Нижневартовск
    const TRec_Zadan_DSP* b = record(8);  // towards Ноябрьск
    const TRec_Zadan_DSP* c = record(9);  // the other end
    std::string r;
    auto through = [&](const TRec_Zadan_DSP* z) {
        // A branch and c form one passage only when both are routes with the same track and
        // direction.
        return route(c) && routeOn(z, c->f_put) && z->f_napr_poezd == c->f_napr_poezd;
    };
    struct Branch { const TRec_Zadan_DSP* z; const char* from; const char* to; const char* in; const char* out; };
    const Branch branches[] = {
        {a, " с Нижневартовска", " на Нижневартовск", "Принять с Нижневартовска нечетный ", "Отправить на Нижневартовск четный "},
        {b, " с Ноябрьска", " на Ноябрьск", "Принять с Ноябрьска нечетный ", "Отправить на Ноябрьск четный "}};
    for (const Branch& br : branches)
        if (through(br.z))
            r += (c->f_napr_poezd == 1 ? "Напроход нечетный " + Put_Str(c->f_put, "по *-му") + br.from
                                       : "Напроход четный " + Put_Str(c->f_put, "по *-му") + br.to) + kEnd;
    // The same through() test, negated, keeps a passage already printed above from appearing again
    // as a reception or departure.
    for (const Branch& br : branches)
        if (route(br.z) && !through(br.z))
            r += (br.z->f_napr_poezd == 1 ? br.in + Put_Str(br.z->f_put, "на *-й")
                                          : br.out + Put_Str(br.z->f_put, "с *-го")) + kEnd;
    if (route(c) && !through(a) && !through(b))
        r += c->f_napr_poezd == 1 ? "Отправить нечетный " + Put_Str(c->f_put, "с *-го")
                                  : "Принять четный " + Put_Str(c->f_put, "на *-й");
    return r;
}

}  // namespace

// Maps a choice to its button, so loops can run over TaskChoice values. Anything not named in the
// switch, Other included, falls to the extra button.
TRadioButton& TForm_Zadan_DSP::ChoiceButton(TaskChoice c) {
    switch (c) {
        case TaskChoice::ReceiveEven: return RadioButtonPriemCh;
        case TaskChoice::DepartEven: return RadioButtonOtprCh;
        case TaskChoice::PassEven: return RadioButtonProhCh;
        case TaskChoice::ReceiveOdd: return RadioButtonPriemNCh;
        case TaskChoice::DepartOdd: return RadioButtonOtprNCh;
        case TaskChoice::PassOdd: return RadioButtonProhNCh;
        default: return RadioButtonDop;
    }
}

// Finds the most tracks any station has in one column and whether any needs two columns, then
// makes one set of buttons for all stations.
void TForm_Zadan_DSP::FormCreate() {
    int32_t maxPut = 0;
    bool two = false;
    // Index 0 is skipped, and empty entries are passed over.
    for (int i = 1; i < Stanz.Count(); ++i) {
        TRec_Stanz* s = Stanz.GetItem(i);
        if (!s) continue;
        countTracks(*s);
        two = two || s->f_kol_stolb_put == 2;
        maxPut = std::max<int32_t>({maxPut, s->f_kol_put1, s->f_kol_put2});
    }
    ColumnsMade = two ? 2 : 1;
    Max_Kol_Put = maxPut;
    // The buttons are one flat array, column after column. With 9 rows and two columns there are
    // 18, and the second column starts at position 9.
    RB_Put.assign(size_t(ColumnsMade * Max_Kol_Put), TRadioButton{"", false});
}

// Accepts either a list index from 1 to 100 or a station code plus 100: 148 looks up code 48. Any
// other number, or a station not found, leaves the window as it was.
void TForm_Zadan_DSP::Vid_Form(int32_t n) {
    TRec_Stanz* s = nullptr;
    if (n >= 1 && n <= 100) {
        if (n < Stanz.Count()) s = Stanz.GetItem(n);
    } else if (n > 100 && n - 100 <= 255) {
        s = VichStanz(uint8_t(n - 100));
    }
    if (!s) return;
    if (s->f_upr == 0) {  // the drivers take the orders where no duty officer works
        Form_Zadan_Mash.Open(s->f_kod);
        return;
    }
    // Set before the rest, because the choice table, the side panel and sideRestriction() all
    // depend on Tag.
    Tag = s->f_kod;
    Caption = "Задание для ДСП " + NazvStanzPadezh(s->f_kod, 0);
    // A second-list station has no counts of its own yet.
    countTracks(*s);
    // Both must hold: the station has two groups of tracks, and FormCreate() made a second column.
    SecondColumnVisible = s->f_kol_stolb_put == 2 && ColumnsMade == 2;

    // Tracks in list order; a new hundreds group starts the second column.
    const size_t rows = size_t(Max_Kol_Put);
    // pos is the place in the flat button array and col the current column.
    size_t pos = 0, col = 0;
    int prevHundreds = -1;
    bool checked = false;
    for (const TRec_Data_Put& p : s->f_puti) {
        if (!receiving(p)) continue;
        const int h = p.f_nom_put / 100;
        if (prevHundreds >= 0 && h != prevHundreds) {
            if (++col >= size_t(ColumnsMade)) break;  // no column for a third group
            // Blanks the rest of the column so that the next group starts at its top. With 9 rows
            // and tracks 1, 2, 3, 101, positions 3 to 8 are blanked and 101 goes to position 9.
            for (; pos < col * rows; ++pos) RB_Put[pos] = TRadioButton{"", false, RB_Put[pos].Checked};
        }
        prevHundreds = h;
        // Tracks beyond the rows of their column are dropped, so they cannot spill into the next
        // column or past the array.
        if (pos >= (col + 1) * rows || pos >= RB_Put.size()) continue;
        TRadioButton& b = RB_Put[pos];
        b.Enabled = true;
        b.Tag = p.f_nom_put;
        b.Caption = Put_Str(p.f_nom_put, "");
        if (p.f_nom_put == 1 || p.f_nom_put == 101) {
            b.Caption = " " + b.Caption;
            // The first of tracks 1 and 101 in list order becomes the default; the flag keeps a
            // later one from taking the check away.
            if (!checked) checkTrack(pos);
            checked = true;
        }
        ++pos;
    }
    for (; pos < RB_Put.size(); ++pos) RB_Put[pos] = TRadioButton{"", false, RB_Put[pos].Checked};

    // Which choices the station has.
    struct Row { int var, tag; bool departEven, passEven, receiveOdd, departOdd, passOdd; int extra; };  // extra: 1 on, 0 off, -1 kept
    // Exceptions by data variant and station. In variant 1, station 41 offers even departure and
    // odd reception but no passing through, and has the extra task.
    static const Row rows_[] = {{1, 41, true, false, true, false, false, 1},
                                {1, 52, false, false, false, true, false, 1},
                                {1, 86, false, false, false, true, false, 1},
                                {2, 28, true, true, true, false, false, -1},
                                {2, 41, false, false, true, true, false, -1}};
    // A station not in the table has all the train movements and no extra task.
    Row r{0, 0, true, true, true, true, true, 0};
    for (const Row& x : rows_)
        if (x.var == Var_Dannyh && x.tag == Tag) r = x;
    RadioButtonOtprCh.Enabled = r.departEven;
    RadioButtonProhCh.Enabled = r.passEven;
    RadioButtonPriemNCh.Enabled = r.receiveOdd;
    RadioButtonOtprNCh.Enabled = r.departOdd;
    RadioButtonProhNCh.Enabled = r.passOdd;
    if (r.extra >= 0) RadioButtonDop.Enabled = ComboBoxDop_Enabled = r.extra == 1;
    ComboBoxDop_ItemIndex = 0;

    // The side of the two junctions.
    int32_t base = 302;
    Panel_Stor_Visible = false;
    // Only these two stations, in variant 1, have two branches to choose between; the window grows
    // from 302 to 477 to hold the panel.
    if (Var_Dannyh == 1 && (Tag == 41 || Tag == 46)) {
        Panel_Stor_Visible = true;
        base = 477;
        if (Tag == 41) {
            RadioButtonStor1.Caption = "на(с) речпорт(а)";
            RadioButtonStor2.Caption = "на(с) север(а)";
            RadioButtonStor1.Checked = false;
            RadioButtonStor2.Checked = true;
        } else {
            RadioButtonStor1.Caption = "на(с) Нижневартовск(а)";
            RadioButtonStor2.Caption = "на(с) Ноябрьск(а)";
            RadioButtonStor1.Checked = true;
            RadioButtonStor2.Checked = false;
        }
    }
    // Enabled before the call below, since ChoiceClick() ignores a disabled button.
    RadioButtonPriemCh.Enabled = true;
    // The initial choice goes through the click handler so that side buttons and track limits
    // start out consistent. Tracks, Tag and the side checks must already be set.
    ChoiceClick(TaskChoice::ReceiveEven);

    const bool twoCols = SecondColumnVisible;
    Panel_Put_Width = twoCols ? 147 : 97;
    Panel_Stor_Left = twoCols ? 354 : 304;
    // A second column adds 50: a junction with two columns is 477 + 50 = 527 wide.
    ClientWidth = twoCols ? base + 50 : base;
    FormShow();
    platform::windows().showTaskDialog();
}

// Returns the number of the chosen track, or 0 when there is none. Checked alone is not enough, as
// a blanked or disabled button may still carry its check.
uint8_t TForm_Zadan_DSP::Vspom() const {
    for (const TRadioButton& b : RB_Put)
        if (b.Enabled && b.Checked) return uint8_t(b.Tag);
    return 0;
}

// Sets one check and clears the others; an index outside the array clears them all.
void TForm_Zadan_DSP::checkTrack(size_t i) {
    for (size_t k = 0; k < RB_Put.size(); ++k) RB_Put[k].Checked = k == i;
}

void TForm_Zadan_DSP::check(TaskChoice c) {
    for (int k = 0; k < int(TaskChoice::Count); ++k) ChoiceButton(TaskChoice(k)).Checked = TaskChoice(k) == c;
}

// Track buttons from..to (array positions) on or off; a checked one switched off hands its check
// to the button at fallback. Only buttons in use come back on.
void TForm_Zadan_DSP::setTracks(size_t from, size_t to, bool on, size_t fallback) {
    bool moved = false;
    for (size_t k = from; k <= to && k < RB_Put.size(); ++k) {
        TRadioButton& b = RB_Put[k];
        if (on) {
            b.Enabled = !b.Caption.empty();
        } else {
            // Enabled is read before it is cleared, so a leftover check on a button already off
            // does not move the selection.
            moved = moved || (b.Checked && b.Enabled);
            b.Enabled = false;
        }
    }
    // Done after the loop, when the whole range has its final state.
    if (moved && fallback < RB_Put.size()) checkTrack(fallback);
}

// Limits the tracks by junction side. The ranges are button positions, not track numbers, and
// include both ends, so they depend on the order in which Vid_Form() placed the tracks.
void TForm_Zadan_DSP::sideRestriction(int side) {
    if (Var_Dannyh != 1) return;
    if (Tag == 41) {
        // At 41, side 1 turns off positions 6 to 9 and a lost check goes to 5; the other side
        // turns them on again. At 46 it is side 2 that turns off positions 0 to 3, with 4 taking
        // the check.
        if (side == 1) setTracks(6, 9, false, 5);  // towards the river port
        else setTracks(6, 9, true, 0);
    } else if (Tag == 46) {
        if (side == 2) setTracks(0, 3, false, 4);
        else setTracks(0, 3, true, 0);
    }
}

// Selects a kind of movement and then adjusts the side buttons and tracks to it. A choice the
// station does not offer is ignored.
void TForm_Zadan_DSP::ChoiceClick(TaskChoice c) {
    if (!ChoiceButton(c).Enabled) return;
    check(c);
    switch (c) {
        // These four movements involve a branch, so the side can be chosen and the side already
        // checked applies its track limit at once.
        case TaskChoice::DepartEven:
        case TaskChoice::ReceiveOdd:
        case TaskChoice::PassEven:
        case TaskChoice::PassOdd:
            ComboBoxDop_White = false;
            RadioButtonStor1.Enabled = RadioButtonStor2.Enabled = true;
            if (Tag == 41 && RadioButtonStor1.Checked) sideRestriction(1);
            if (Tag == 46 && RadioButtonStor2.Checked) sideRestriction(2);
            break;
        default:
            ComboBoxDop_White = c == TaskChoice::Other;
            RadioButtonStor1.Enabled = RadioButtonStor2.Enabled = false;
            // Here the side does not matter, so each junction is given the side that lifts its
            // limit: 2 at 41 and 1 at 46.
            if (Tag == 41) sideRestriction(2);
            if (Tag == 46) sideRestriction(1);
            break;
    }
    platform::windows().taskDialogChanged();
}

void TForm_Zadan_DSP::PutClick(size_t i) {
    // A click on a disabled track changes nothing.
    if (i < RB_Put.size() && RB_Put[i].Enabled) checkTrack(i);
    platform::windows().taskDialogChanged();
}

// The side clicks keep the two buttons exclusive and reapply the track limit, which may also move
// the checked track.
void TForm_Zadan_DSP::Stor1Click() {
    if (!RadioButtonStor1.Enabled) return;
    RadioButtonStor1.Checked = true;
    RadioButtonStor2.Checked = false;
    sideRestriction(1);
    platform::windows().taskDialogChanged();
}

void TForm_Zadan_DSP::Stor2Click() {
    if (!RadioButtonStor2.Enabled) return;
    RadioButtonStor2.Checked = true;
    RadioButtonStor1.Checked = false;
    sideRestriction(2);
    platform::windows().taskDialogChanged();
}

// Rebuilds the list of current tasks from Zadan_DSP and closes the driver's dialog, so the two are
// not open together.
void TForm_Zadan_DSP::FormShow() {
    platform::windows().hideDriverDialog();
    std::string r;
    if (Var_Dannyh == 1) {
        // Record positions in Zadan_DSP are fixed by station: 48 uses records 5 and 6, while 52
        // has record 0 besides its pair 1 and 2. Changing the order of that table would show other
        // stations' tasks here.
        switch (Tag) {
            case 48: r = pairLines(5, 6); break;
            case 50: r = pairLines(3, 4); break;
            case 52: r = extraLines(record(0)) + pairLines(1, 2); break;
            case 85: r = pairLines(14, 13); break;
            case 86: r = pairLines(-1, 15); break;
            case 41: r = junction41(); break;
            case 46: r = junction46(); break;
            default: break;
        }
    }
    Label2 = r.empty() ? "нет" : r;
    platform::windows().taskDialogChanged();
}

// Copies the window's state into a plain value. When no choice is both checked and enabled,
// c.choice keeps its default.
TaskDialogChoice TForm_Zadan_DSP::Choice() {
    TaskDialogChoice c;
    c.station = uint8_t(Tag);
    for (int k = 0; k < int(TaskChoice::Count); ++k)
        if (ChoiceButton(TaskChoice(k)).Checked && ChoiceButton(TaskChoice(k)).Enabled) c.choice = TaskChoice(k);
    // 0 means the station has no side panel; otherwise 1 is the first button and 2 the second.
    c.side = !Panel_Stor_Visible ? 0 : RadioButtonStor1.Checked ? 1 : 2;
    c.combo_item = uint8_t(ComboBoxDop_ItemIndex);
    c.track = Vspom();
    return c;
}

void TForm_Zadan_DSP::ButtonOkClick() {
    // The choice is read before the window is hidden.
    const TaskDialogChoice c = Choice();
    platform::windows().hideTaskDialog();
    // The dnc:: prefix is needed because this method hides the free function of the same name.
    dnc::ButtonOkClick(c);
}

// Clears all the station's tasks except shunting ones and frees the line sections they held.
void TForm_Zadan_DSP::ButtonOtmenaClick() {
    platform::windows().hideTaskDialog();
    int cancelled = 0;
    for (int i = 0; i < Zadan_DSP.Count(); ++i) {
        TRec_Zadan_DSP& z = Zadan_DSP.GetItem(i);
        if (z.f_kod_stanz != Tag || z.f_vid == Kody_Vid_Zadan::None || ShuntingTask(z.f_vid)) continue;
        z.f_vid = z.f_put = z.f_napr_poezd = z.f_vrem = z.f_metka = z.f_taimer = 0;
        z.f_vrem_zapros = 0;
        ++cancelled;
        // Section 0 means the task uses none, and numbers past the table are skipped too; the task
        // itself is already cleared by then.
        if (z.f_nom_per == 0 || z.f_nom_per >= Peregon.Count()) continue;
        TRec_Peregon* per = Peregon.GetItem(z.f_nom_per);
        if (!per) continue;
        // Only the lowest bit of f_napr is compared, so 3 matches a set direction of 1. A section
        // set the other way keeps its direction, but f_zanyat is cleared in both cases.
        if (per->f_napr_zad == (z.f_napr & 1)) {
            per->f_napr_zad = 2;
            per->f_vrem_smen = per->f_metka_smen = 0;
        }
        per->f_zanyat = 0;
    }
    // The count decides the message, so pressing the button with nothing to cancel still gets an
    // answer.
    Soobsh_Selektor(cancelled > 0 ? "Все задания отменены" : "Текущих заданий нет", 0, 0, 0);
}

void TForm_Zadan_DSP::ButtonCloseClick() { platform::windows().hideTaskDialog(); }

// Replaces the whole state with a new object. The buttons made by FormCreate() go with it, so that
// must run again before the next Vid_Form().
void ResetTaskDialog() { Form_Zadan_DSP = TForm_Zadan_DSP(); }

}  // namespace dnc
