/*
 * Holds the list of trains and moves its records between memory and the saved image. trainFields
 * and planFields name the stored fields once for both directions; ZapisPoezda and ChtenPoezda run
 * them, and Sohr, Zagr and KopiyaPoezda are built on that pair. Dobav makes room at the limit by
 * removing a departed copy, which shifts the later records, so an index kept elsewhere may need
 * correcting. The lookups scan in list order and take the first match.
 */
#include "core/poezd.h"

#include "core/errors.h"
#include "platform/messages.h"

namespace dnc {


TPoezd Poezd;

const char* const NoRoomForTrainText =
    "Число поездов достигло предела (255). Новый поезд не может быть создан.";

namespace {

bool isKind1To6(uint8_t v) { return v >= 1 && v <= 6; }
bool isMainline(const TRec_Poezd& p) { return p.f_tip_lok1 < 50; }
bool isShuntingLoco(const TRec_Poezd& p) { return p.f_tip_lok1 >= 50 && p.f_tip_lok1 <= 59; }

}  // namespace

bool FreeLocomotive(const TRec_Poezd& p) {
    return p.f_vid == Kody_Vid_Poezd::Shunting && p.f_kol_pe == 0 && p.f_st_form == 0 &&
           p.f_st_nazn == 0;
}

namespace {

// The 96 bytes of a train in the image.
template <class P, class Io>
void trainFields(P& p, Io& io) {
    // The order and widths here are the image format itself: a field added, moved or widened
    // shifts all that follow, and the pads keep the later fields at their offsets.
    io(p.f_vid);
    io(p.f_napr);
    io(p.f_dlina);
    io(p.f_ves);
    io(p.f_kol_pe);
    io(p.f_kateg);
    io(p.f_nomer);
    io(p.f_osob);
    io(p.f_tip_lok1);
    io(p.f_nom_lok1);
    io(p.f_st_form);
    io(p.f_st_nazn);
    io.pad(4);  // 16-19
    io(p.f_tip_lok2);
    io(p.f_nom_lok2);
    io(p.f_faza);
    io(p.f_sek_gol);
    io(p.f_sek_hv);
    io(p.f_rasst_gol);
    io(p.f_rasst_hv);
    io(p.f_koord);
    io(p.f_skorost);
    io(p.f_dop_skor);
    io(p.f_treb_skor);
    io(p.f_usk_torm);
    io(p.f_max_usk);
    io(p.f_max_torm);
    io(p.f_shag_usk);
    io(p.f_shag_torm);
    io(p.f_zapas_do_ogr);
    io(p.f_rejim_din);
    io(p.f_zapas_skor);
    io(p.f_zaderjka);
    io(p.f_podgot);
    io(p.f_pred_ogr);
    io(p.f_stoyanka);
    io(p.f_treb_stoyanka);
    io(p.f_rasst_ostan);
    io.pad(3);  // 60-62
    io(p.f_st_dop_ost);
    io(p.f_gid1_x);
    io(p.f_gid1_y);
    io(p.f_gid2_x);
    io(p.f_gid2_y);
    for (auto& b : p.f_gid1_sost) io(b);
    for (auto& b : p.f_gid2_sost) io(b);
    io.pad(2);  // 78-79
    io(p.f_dokl_sek);
    io(p.f_dokl_min);
    io(p.f_dokl_tip);
    io(p.f_dokl_st);
    io(p.f_minut);
    io(p.f_rezerv1);
    io(p.f_rezerv2);
    io(p.f_rezerv3);
    io.low24(p.f_rezerv4);
    io(p.f_rezerv5);
}

// The 16 bytes of a maintenance train's work plan.
template <class H, class Io>
void planFields(H& h, Io& io) {
    io(h.f_kod_stanz);
    io(h.f_mesto1);
    io(h.f_vrem1);
    io(h.f_mesto2);
    io(h.f_vrem2);
    io(h.f_mesto3);
    io(h.f_vrem3);
    io.pad(6);
}

}  // namespace

void ZapisPoezda(const TRec_Poezd& p, StateWriter& z) {
    // Put together on the stack and appended at once: the image holds every train and is
    // rebuilt every model second.
    StateRecord<128> r;
    // The largest record is 96 bytes plus a 16-byte plan, 112 in all, within the 128 reserved.
    ImageOutTo<StateRecord<128>> io{r};
    trainFields(p, io);
    if (p.f_vid == Kody_Vid_Poezd::Maintenance) {
        // A maintenance train without a plan is written with an empty one, so the record
        // keeps its size.
        const TRec_Poezd_Hoz_Rab none;
        planFields(p.f_hoz_rab ? *p.f_hoz_rab : none, io);
    }
    z.bytes(r.data(), r.size());
}

void ChtenPoezda(TRec_Poezd& p, StateReader& c) {
    ImageIn io{c};
    trainFields(p, io);
    p.f_hoz_rab.reset();
    // The kind just read decides whether a plan follows, matching the test in ZapisPoezda. If the
    // two differed, every later train would be read from the wrong offset.
    if (p.f_vid == Kody_Vid_Poezd::Maintenance) {
        auto h = std::make_unique<TRec_Poezd_Hoz_Rab>();
        planFields(*h, io);
        p.f_hoz_rab = std::move(h);
    }
    p.f_nomer_str = FormNomerStr(p.f_nomer, p.f_osob);
}

TRec_Poezd* TPoezd::Dobav(int32_t* removed) {
    if (removed) *removed = -1;
    if (Count() >= MaxTrains) {
        // The image numbers at most 255 trains: the oldest departed copy, kept only for the
        // graphs, gives way to a train on the line.
        int32_t copy = -1;
        // Records are appended, so the first copy met is the oldest one.
        for (int32_t i = 0; i < Count(); ++i)
            if (GetItem(i).f_vid > Kody_Vid_Poezd::Departed) {
                copy = i;
                break;
            }
        if (copy < 0) {
            platform::showBox(CaptionError, NoRoomForTrainText, platform::BoxIcon::Error);
            return nullptr;
        }
        Remove(copy);
        // Records behind the removed one move down by one: with 3 removed, the train at 10 is now
        // at 9. The caller needs this index to correct those it holds.
        if (removed) *removed = copy;
    }
    return &Add();
}

void TPoezd::Remove(long i) {
    // Throws on a bad index before erase is given an iterator outside the list.
    GetItem(i);  // checked
    items.erase(items.begin() + i);
}

int32_t TPoezd::KolPoezdov(int32_t flag) const {
    int32_t n = 0;
    for (int32_t i = 0; i < Count(); ++i) {
        uint8_t v = GetItem(i).f_vid;
        // Flag 1 leaves out kind 5 and adds 17, a freight consist without its locomotive (16 + 1).
        if (flag == 0 ? isKind1To6(v) : ((v >= 1 && v <= 4) || v == 6 || v == 17)) ++n;
    }
    return n;
}

int32_t TPoezd::Find_index_sekz(uint16_t section, uint16_t type) const {
    for (int32_t i = 0; i < Count(); ++i) {
        const TRec_Poezd& p = GetItem(i);
        if (p.f_sek_gol != section) continue;
        bool ok = false;
        switch (type) {
            case 0: ok = isKind1To6(p.f_vid); break;
            case 1: ok = p.f_vid >= 17 && p.f_vid <= 22; break;
            case 2: ok = FreeLocomotive(p) && isMainline(p); break;
            case 3: ok = FreeLocomotive(p) && isShuntingLoco(p); break;
            default: break;
        }
        if (ok) return i;
    }
    return -1;
}

// Departed copies keep their number and are not skipped, so one standing earlier in the list is
// returned before a live train. Number 0 finds the first train not yet numbered. A miss is
// reported as an internal error, so this does not serve as a test for existence.
int32_t TPoezd::Find_index_nom_poezd(uint16_t number) const {
    for (int32_t i = 0; i < Count(); ++i) {
        const TRec_Poezd& p = GetItem(i);
        if (p.f_vid != Kody_Vid_Poezd::None && p.f_nomer == number) return i;
    }
    InternalError("п/п Poezd.Find_index_nom_poezd - не найден номер поезда " + std::to_string(number),
                ReportForm::Dialog);
    return -1;
}

int32_t TPoezd::Find_svob_lok(uint8_t stationCode, uint8_t mode, int32_t start) const {
    bool findFirst;
    switch (mode) {
        case 0: case 1: findFirst = false; break;
        case 10: case 11: findFirst = true; break;
        default: return -1;
    }
    // The last digit of the mode picks the locomotive type and the tens digit picks search or
    // count: 11 finds a shunting one, 1 counts them. Counting ignores start.
    bool shunt = mode % 10 == 1;
    int32_t n = 0;
    for (int32_t i = findFirst ? (start < 0 ? 0 : start) : 0; i < Count(); ++i) {
        const TRec_Poezd& p = GetItem(i);
        if (!FreeLocomotive(p) || !(shunt ? isShuntingLoco(p) : isMainline(p))) continue;
        const TRec_Sekziya* s = Sekziya.GetItem(p.f_sek_gol);
        if (!s || s->f_kod_stanz != stationCode) continue;
        if (findFirst) return i;
        ++n;
    }
    return findFirst ? -1 : n;
}

// The copy goes through the image form, so it receives just the stored fields and a number text
// rebuilt from them. The source's kind is raised for the write and put back at once. Kinds up to
// 15 fit, as 15 + 240 = 255, while 16 would wrap to 0. A maintenance train becomes 246, which is
// not kind 6, so its copy carries no plan.
void TPoezd::KopiyaPoezda(TRec_Poezd& source, TRec_Poezd& target) const {
    if (source.f_vid > 15) {
        // Only a train on the line leaves a copy; a raised kind would not fit the byte.
        InternalError("п/п Poezd.KopiyaPoezda - неверный вид поезда " + std::to_string(source.f_vid));
        return;
    }
    std::string buf;
    StateWriter z(buf);
    uint8_t kind = source.f_vid;
    source.f_vid = static_cast<uint8_t>(kind + Kody_Vid_Poezd::Departed);
    ZapisPoezda(source, z);
    source.f_vid = kind;
    StateReader c(buf);
    ChtenPoezda(target, c);
}

void TPoezd::Sohr(StateWriter& z) const {
    for (int32_t i = 0; i < Count(); ++i) ZapisPoezda(GetItem(i), z);
}

// After each read a stored f_dokl_sek of 0 becomes 1 for report types 5, 6, 8, 9 and 16; type 7
// and the others keep their 0.
void TPoezd::Zagr(int32_t count, StateReader& c) {
    for (int32_t i = 0; i < count; ++i) {
        TRec_Poezd& p = Add();
        ChtenPoezda(p, c);
        // A departure offer whose question was on screen is asked again, as an acceptance
        // request that was on screen is.
        if (p.f_dokl_tip == 16 && p.f_dokl_sek == 0) p.f_dokl_sek = 1;
        // So are a number request and a readiness question.
        if ((p.f_dokl_tip == 5 || (p.f_dokl_tip >= 6 && p.f_dokl_tip <= 9 && p.f_dokl_tip != 7)) &&
            p.f_dokl_sek == 0)
            p.f_dokl_sek = 1;
    }
}

// Bit b selects letters[b], so the array must keep the order of the TrainFeature bits: 2001 with
// flags 5 gives "2001ТВМ". Higher bits are ignored, and number 0 gives the dashes whatever the
// flags.
std::string FormNomerStr(uint16_t number, uint16_t flags) {
    if (number == 0) return "----";
    static const char* const letters[4] = {"Т", "Д", "ВМ", "Н"};
    std::string s = std::to_string(number);
    for (int b = 0; b < 4; ++b)
        if (flags & (1u << b)) s += letters[b];
    return s;
}

// Widened to 32 bits before subtracting, so the sign holds over the whole range: 1 against 65535
// gives -65534. Equal numbers give 0.
int32_t SravnNomPoezd(const TRec_Poezd& a, const TRec_Poezd& b) {
    return static_cast<int32_t>(a.f_nomer) - static_cast<int32_t>(b.f_nomer);
}

void ResetTrains() { Poezd.Clear(); }

}  // namespace dnc
