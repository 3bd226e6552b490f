/*
 * Turns the model's changing state into one byte image of ten numbered sections, and fills the
 * model from such an image. Both directions share the section numbers and the field tables, so a
 * change to one side needs the same change on the other. SohrSost fills the header, builds the
 * image in Potok_Sost and, when files are wanted and allowed, replaces Save.sav; StateImageStep
 * calls it from the tick. RestoreState goes the other way and needs the layout built first,
 * because lamps, switches, sections, hauls, stations and queues are read by walking the model's
 * own lists.
 */
#include "app/state_file.h"

#include <map>
#include <stdexcept>

#include "console/driver_dialog.h"
#include "core/settings.h"
#include "core/clock.h"
#include "core/lamps.h"
#include "core/layout.h"
#include "core/program.h"
#include "core/text.h"
#include "graphs/gid.h"
#include "graphs/speed.h"
#include "traffic/avtom_formir.h"
#include "traffic/dispatch_checks.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "traffic/ochered.h"
#include "core/poezd.h"
#include "core/zadan_dsp.h"

namespace dnc {

namespace {

// A getter for a header field and the bytes the field takes, one or two, high byte first.
struct HeaderSource {
    int width;
    std::function<uint32_t()> value;
};
// Keyed by the field's first byte and run in rising order: if a two-byte field at 16 overlaps a
// one-byte field at 17, the one at 17 wins.
std::map<int, HeaderSource> g_headerSources;

// Callers rely on this not returning. RestoreState turns the exception into a message and
// Osh_Dannyh = 1.
void formatError() { throw StateFormatError(FormatErrorText); }

// The clock and date of the header as the model can hold them; a day or month of 0 is taken as
// the first at start-up.
void checkTime() {
    const uint8_t hour = Mas_Sost[2], minute = Mas_Sost[3], second = Mas_Sost[4],
                  tenth = Mas_Sost[5], day = Mas_Sost[6], month = Mas_Sost[7];
    // The limits come first, so SledData is never asked about a month above 12. For day 31 of
    // month 4, the day after the 30th falls in month 5, and 5 differs from 4, so the header is
    // refused.
    if (hour > 23 || minute > 59 || second > 59 || tenth > 9 || month > 12) formatError();
    // A day is in its month when the day before it does not end the month.
    if (day > 1 && SledData(day - 1, month ? month : 1) % 100 != (month ? month : 1))
        formatError();
}

// ---- Section bodies ----

// A byte field of a record as the image holds it, and the highest value the model can hold
// there; one table per record serves the writer and the reader alike.
template <class R>
struct ByteField {
    uint8_t R::*field;
    // The default accepts whatever a byte can hold; only rows with a lower limit can cause a
    // format error.
    uint8_t most = 255;
};

// N comes from the table, and b must have room for that many bytes. The order of the rows is the
// byte order in the file, so moving a row makes existing saves unreadable or wrong.
template <class R, size_t N>
void toBytes(const R& r, const ByteField<R> (&fields)[N], uint8_t* b) {
    for (size_t k = 0; k < N; ++k) b[k] = r.*fields[k].field;
}

// A value above what its field can hold is a format error.
template <class R, size_t N>
void checkBytes(const uint8_t* b, const ByteField<R> (&fields)[N]) {
    for (size_t k = 0; k < N; ++k)
        if (b[k] > fields[k].most) formatError();
}

// A record the layout lacks (null) is checked all the same.
template <class R, size_t N>
void fromBytes(const uint8_t* b, const ByteField<R> (&fields)[N], R* r) {
    // The whole record is checked before any field is stored, so a refused record keeps its old
    // values.
    checkBytes(b, fields);
    if (r)
        for (size_t k = 0; k < N; ++k) r->*fields[k].field = b[k];
}

// The fields in table order, then pad zero bytes.
template <class R, size_t N>
void writeFields(StateWriter& z, const R& r, const ByteField<R> (&fields)[N], size_t pad) {
    uint8_t b[N];
    toBytes(r, fields, b);
    for (uint8_t x : b) z.u8(x);
    z.fill(pad, 0);
}

// Takes N + pad bytes even when r is null, so the records after a gap are still read from their
// own place.
template <class R, size_t N>
void readFields(StateReader& c, R* r, const ByteField<R> (&fields)[N], size_t pad) {
    uint8_t b[N];
    for (uint8_t& x : b) x = c.u8();
    c.skip(pad);
    fromBytes(b, fields, r);
}

const ByteField<TRec_Strelka> kSwitchBytes[] = {
    {&TRec_Strelka::f_pol, 1}, {&TRec_Strelka::f_pol_zad, 2}, {&TRec_Strelka::f_vrem_perev},
    {&TRec_Strelka::f_metka}};

// No such direction above 2.
const ByteField<TRec_Peregon> kHaulBytes[] = {
    {&TRec_Peregon::f_napr, 2},      {&TRec_Peregon::f_napr_zad, 2},
    {&TRec_Peregon::f_vrem_smen},    {&TRec_Peregon::f_metka_smen},
    {&TRec_Peregon::f_vrem_zvon},    {&TRec_Peregon::f_metka_zvon},
    {&TRec_Peregon::f_zanyat}};

// Bytes 0 to 7 of a station's block; bytes 8 to 14 hold 0xFF and byte 15 the station code.
const ByteField<TRec_Stanz> kStationBytes[] = {
    {&TRec_Stanz::f_vrem_sogl1},   {&TRec_Stanz::f_metka_sogl1},  {&TRec_Stanz::f_vrem_sogl2},
    {&TRec_Stanz::f_metka_sogl2},  {&TRec_Stanz::f_taimer_rejim}, {&TRec_Stanz::f_taimer_vrem},
    {&TRec_Stanz::f_taimer_metka}, {&TRec_Stanz::f_priznak}};

// Six of the eight bytes a slot takes. A limit cannot exclude a value in the middle, so readSlot
// tests for state 2 itself.
const ByteField<TRec_ZadMarshr> kRouteSlotBytes[] = {
    {&TRec_ZadMarshr::f_kl_nach}, {&TRec_ZadMarshr::f_kl_kon},
    {&TRec_ZadMarshr::f_sost, SlotState::ConsentWithdrawn2}, {&TRec_ZadMarshr::f_vid},
    {&TRec_ZadMarshr::f_vrem}, {&TRec_ZadMarshr::f_metka}};

// A missing lamp still takes a zero byte, because loadLamps reads one byte for each index.
void saveLamps(StateWriter& z) {
    for (int i = 0; i < Lamp.Count(); ++i) {
        const TRec_Lamp* l = Lamp.GetItem(i);
        // The sum as the file has always held it: a kept code 4 lands in bit 6, which the
        // reader does not look at.
        z.u8(l ? static_cast<uint8_t>((128u * l->f_mig + 16u * l->f_zvet_mig + l->f_zvet) & 0xFF)
               : 0);
    }
}

void loadLamps(StateReader& c) {
    for (int i = 0; i < Lamp.Count(); ++i) {
        uint8_t b = c.u8();
        TRec_Lamp* l = Lamp.GetItem(i);
        if (!l) continue;
        // Undoes the sum of saveLamps: 165 = 128 + 32 + 5 gives f_mig 1, f_zvet_mig 2 and f_zvet
        // 5.
        l->f_mig = b >> 7;
        l->f_zvet_mig = (b >> 4) & 3;
        l->f_zvet = b & 7;
    }
}

void saveSwitches(StateWriter& z) {
    // Written in place of a missing switch, so the records behind it do not shift. Index 0 has no
    // record here, unlike the lamps and sections.
    const TRec_Strelka none;
    for (int i = 1; i < Strelka.Count(); ++i) {
        const TRec_Strelka* s = Strelka.GetItem(i);
        writeFields(z, s ? *s : none, kSwitchBytes, 4);
    }
}

void loadSwitches(StateReader& c) {
    for (int i = 1; i < Strelka.Count(); ++i) readFields(c, Strelka.GetItem(i), kSwitchBytes, 4);
}

void saveSections(StateWriter& z) {
    for (int i = 0; i < Sekziya.Count(); ++i) {
        const TRec_Sekziya* s = i == 0 ? nullptr : Sekziya.GetItem(i);
        if (!s) {
            z.u8(0);
            continue;
        }
        // Two bits of state, then one flag per bit: state 2 with f_napr_sost and f_zamk_n set
        // gives 2 + 4 + 16 = 22. A flag holding anything but 1 is saved as 0.
        uint8_t b = s->f_sost & 3;
        if (s->f_napr_sost == 1) b |= 4;
        if (s->f_manevr == 1) b |= 8;
        if (s->f_zamk_n == 1) b |= 16;
        if (s->f_zamk_ch == 1) b |= 32;
        if (s->f_perv_sekz == 1) b |= 64;
        z.u8(b);
    }
}

void loadSections(StateReader& c) {
    for (int i = 0; i < Sekziya.Count(); ++i) {
        uint8_t b = c.u8();
        TRec_Sekziya* s = i == 0 ? nullptr : Sekziya.GetItem(i);
        // The byte has been taken by now, which keeps the reading in step; for a missing section
        // its value is not checked.
        if (!s) continue;
        if ((b & 3) > 2) formatError();  // no such section state
        s->f_sost = b & 3;
        s->f_napr_sost = (b >> 2) & 1;
        s->f_manevr = (b >> 3) & 1;
        s->f_zamk_n = (b >> 4) & 1;
        s->f_zamk_ch = (b >> 5) & 1;
        s->f_perv_sekz = (b >> 6) & 1;
    }
}

// Eight bytes a haul: the seven table fields and one zero.
void saveHauls(StateWriter& z) {
    const TRec_Peregon none;
    for (int i = 1; i < Peregon.Count(); ++i) {
        const TRec_Peregon* p = Peregon.GetItem(i);
        writeFields(z, p ? *p : none, kHaulBytes, 1);
    }
}

void loadHauls(StateReader& c) {
    for (int i = 1; i < Peregon.Count(); ++i) readFields(c, Peregon.GetItem(i), kHaulBytes, 1);
}

// A station whose state is kept: every station with tracks, and the stations without tracks
// that the lookup places beyond the main list (variant 1: codes 53 and 54).
bool keepsStation(const TRec_Stanz& s) {
    // The writer and the reader both ask this, so the answer must depend on nothing that differs
    // between save and load; otherwise every later block is read from the wrong place.
    if (s.f_est_puti == 1) return true;
    if (s.f_est_puti != 0 || s.f_kod == 85 || s.f_kod == 86) return false;
    // With 40 stations in the main list the last index is 39, so a code placed at 40 or above is
    // kept.
    return VichIndStanz(s.f_kod) > Stanz.Count() - 1;
}

// Code 53 becomes 5 * 16 + 3 = 83, which is 0x53, so a hex view of the file shows the decimal
// code.
uint8_t toBcd(uint8_t code) { return static_cast<uint8_t>((code / 10) * 16 + code % 10); }

// A missing slot is written with default values, which keeps the block's length fixed.
void slot(const std::unique_ptr<TRec_ZadMarshr>& m, uint8_t* b) {
    const TRec_ZadMarshr none;
    toBytes(m ? *m : none, kRouteSlotBytes, b);
}

void saveStations(const TStanz& list, StateWriter& z) {
    // Filled once: the bytes no field covers (8 to 14, 22, 23 and 30) stay 0xFF from station to
    // station.
    uint8_t buf[32];
    for (uint8_t& b : buf) b = 0xFF;
    for (int i = 1; i < list.Count(); ++i) {
        const TRec_Stanz* s = list.GetItem(i);
        if (!s || !keepsStation(*s)) continue;
        toBytes(*s, kStationBytes, buf);
        buf[15] = toBcd(s->f_kod);
        size_t n = 16;
        // Type 1 takes 16 bytes and has no route slots in the file; other types take 32, with the
        // slots at 16 and 24.
        if (s->f_tip != 1) {
            slot(s->f_zad_marsh1, buf + 16);
            slot(s->f_zad_marsh2, buf + 24);
            buf[31] = toBcd(s->f_kod);
            n = 32;
        }
        for (size_t k = 0; k < n; ++k) z.u8(buf[k]);
    }
}

void readSlot(std::unique_ptr<TRec_ZadMarshr>& m, const uint8_t* b) {
    if (b[2] == 2) formatError();  // 2 is no state
    // Checked before the slot is made, so bad bytes do not leave an empty slot behind. A slot that
    // was missing at the save is created here all the same.
    checkBytes(b, kRouteSlotBytes);
    if (!m) m = std::make_unique<TRec_ZadMarshr>();
    fromBytes(b, kRouteSlotBytes, m.get());
}

void loadStations(TStanz& list, StateReader& c) {
    for (int i = 1; i < list.Count(); ++i) {
        TRec_Stanz* s = list.GetItem(i);
        if (!s || !keepsStation(*s)) continue;
        uint8_t b[16];
        for (uint8_t& x : b) x = c.u8();
        fromBytes(b, kStationBytes, s);
        // f_upr is not in the file; a nonzero f_priznak brings it back.
        if (s->f_priznak != 0) s->f_upr = 1;
        if (s->f_tip != 1) {
            // The second half of the block reuses the buffer, so slot 2 is at 8 here. The station
            // codes that close the halves are not compared.
            for (uint8_t& x : b) x = c.u8();
            readSlot(s->f_zad_marsh1, b);
            readSlot(s->f_zad_marsh2, b + 8);
        }
    }
}

void saveQueues(StateWriter& z) {
    // 256 queues pass; 257 throw before any queue is written.
    if (Ochered_Form.size() > 256)
        throw std::length_error("Очередей больше, чем вмещает файл состояния (" +
                                std::to_string(Ochered_Form.size()) + ")");
    for (size_t i = 0; i < Ochered_Form.size(); ++i)
        Ochered_Form[i].Sohr(static_cast<int32_t>(i), z);
}

void loadQueues(StateReader& c) {
    // Fills queues that already exist and creates none, so their number and order must be as they
    // were at the save.
    for (size_t i = 0; i < Ochered_Form.size(); ++i)
        if (!Ochered_Form[i].Zagr(static_cast<int32_t>(i), c)) formatError();
}

void loadTrains(StateReader& c) {
    // Only the trains added by this read are checked below. Their count is header byte 15, so
    // section 1 must be loaded before this one.
    int32_t first = Poezd.Count();
    Poezd.Zagr(Mas_Sost[15], c);
    // A train standing on a section that this layout lacks would break every lookup.
    auto noSection = [](uint16_t n) {
        // With 50 sections, number 50 is refused; 0 passes without a lookup.
        return n >= Sekziya.Count() || (n != 0 && Sekziya.GetItem(n) == nullptr);
    };
    for (int32_t i = first; i < Poezd.Count(); ++i) {
        const TRec_Poezd& p = Poezd.GetItem(i);
        if (noSection(p.f_sek_gol) || noSection(p.f_sek_hv)) formatError();
    }
}

void saveBody(int n, StateWriter& z) {
    switch (n) {
        case 1: for (uint8_t b : Mas_Sost) z.u8(b); break;
        case 2: saveLamps(z); break;
        case 3: saveSwitches(z); break;
        case 4: saveSections(z); break;
        case 5: saveHauls(z); break;
        case 6:
            saveStations(Stanz, z);
            if (Stanz2) saveStations(*Stanz2, z);
            break;
        case 7: Zadan_DSP.Sohr(z); break;
        case 8: for (uint8_t b : Pol_Gr_Str) z.u8(b); break;
        case 9: saveQueues(z); break;
        case 10: Poezd.Sohr(z); break;
        default: break;
    }
}

// The numbers must match those in saveBody. Values go straight into the model, so an error in a
// later section leaves the earlier ones already changed.
void loadBody(int n, StateReader& c) {
    switch (n) {
        case 1:
            for (uint8_t& b : Mas_Sost) b = c.u8();
            // the selected station must be one of the list
            if (Mas_Sost[8] != 0 && Mas_Sost[8] >= Stanz.Count()) formatError();
            checkTime();
            break;
        case 2: loadLamps(c); break;
        case 3: loadSwitches(c); break;
        case 4: loadSections(c); break;
        case 5: loadHauls(c); break;
        case 6:
            loadStations(Stanz, c);
            if (Stanz2) loadStations(*Stanz2, c);
            break;
        case 7: Zadan_DSP.Zagr(c); break;
        case 8: for (uint8_t& b : Pol_Gr_Str) b = c.u8(); break;
        case 9: loadQueues(c); break;
        case 10: loadTrains(c); break;
        default: break;
    }
}

// 7 gives "07" and 12 gives "12". Nothing is cut above 99, so callers keep to two digits.
std::string twoDigits(int k) {
    std::string s = std::to_string(k);
    return s.size() < 2 ? "0" + s : s;
}

}  // namespace

void UstIstochnikSost(int byteIndex, int width, std::function<uint32_t()> value) {
    // The field must end by byte 30: two bytes fit at 29 but not at 30.
    if (byteIndex < 0 || width < 1 || width > 2 || byteIndex + width > 31)
        throw std::out_of_range("UstIstochnikSost: байт " + std::to_string(byteIndex));
    if (value)
        g_headerSources[byteIndex] = {width, std::move(value)};
    else
        g_headerSources.erase(byteIndex);
}

void FillStateHeader() {
    Mas_Sost[0] = static_cast<uint8_t>(Versiya >> 8);
    Mas_Sost[1] = static_cast<uint8_t>(Versiya);
    Mas_Sost[2] = Chas;
    Mas_Sost[3] = Minuta;
    Mas_Sost[4] = Sekunda;
    Mas_Sost[5] = Sek_Des;
    Mas_Sost[6] = Den;
    Mas_Sost[7] = Mesyaz;
    Mas_Sost[8] = Tek_Stanz;
    Mas_Sost[9] = Vrem_Vybora;
    Mas_Sost[10] = Metka_Vybora;
    Mas_Sost[11] = Migan;
    Mas_Sost[12] = Sch_Mig;
    // High byte first: 700 is stored as 2 and 188.
    Mas_Sost[13] = static_cast<uint8_t>(X_Graf_Skor >> 8);
    Mas_Sost[14] = static_cast<uint8_t>(X_Graf_Skor);
    WriteOptionsToHeader(Mas_Sost.data());
    for (int b = 26; b <= 29; ++b) Mas_Sost[b] = Kol_Avt_Form[b - 26];
    Mas_Sost[30] = Zapret_Pok;
    Mas_Sost[16] = 0;  // the order number, two bytes
    Mas_Sost[17] = Nom_Prikaza;
    // Runs after the direct writes above, so a source overrides them on the same byte; the train
    // count is written later still and cannot be overridden.
    for (const auto& [byteIndex, ist] : g_headerSources) {
        uint32_t v = ist.value();
        if (ist.width == 2) {
            Mas_Sost[byteIndex] = static_cast<uint8_t>(v >> 8);
            Mas_Sost[byteIndex + 1] = static_cast<uint8_t>(v);
        } else {
            Mas_Sost[byteIndex] = static_cast<uint8_t>(v);
        }
    }
    // Without this limit a count of 256 would be stored as 0 and the trains' section could not be
    // read back.
    if (Poezd.Count() > MaxTrains)
        throw std::length_error("Поездов больше, чем вмещает файл состояния (" +
                                std::to_string(Poezd.Count()) + ")");
    Mas_Sost[15] = static_cast<uint8_t>(Poezd.Count());
}

void BuildStateImage() {
    // Comes before the clearing, so a header that throws leaves the previous image whole.
    FillStateHeader();
    Potok_Sost.clear();
    StateWriter z(Potok_Sost, StateWriter::Mode::Building);
    for (int n = 1; n <= 10; ++n) {
        z.fill(14, '-');
        std::string num = twoDigits(n);
        z.u8(static_cast<uint8_t>(num[0]));
        z.u8(static_cast<uint8_t>(num[1]));
        saveBody(n, z);
        // Brings the next section's mark to a multiple of 16: at size 70 the remainder is 6, so 10
        // bytes are added. The reader works out the same gap from its own position.
        if (z.size() % 16) z.fill(16 - z.size() % 16, 0xFF);
    }
    z.finish();
}

void RotateSaves(int n) {
    if (n > 0) {
        // Runs from the oldest down, so no copy is overwritten before it has moved. With n = 3,
        // Save03 is dropped, 02 becomes 03, 01 becomes 02, and Save.sav then becomes Save01.
        for (int k = n; k >= 2; --k) {
            platform::deleteFile("Save" + twoDigits(k) + ".sav");
            platform::renameFile("Save" + twoDigits(k - 1) + ".sav", "Save" + twoDigits(k) + ".sav");
        }
        platform::deleteFile("Save01.sav");
        platform::renameFile(StateFileName, "Save01.sav");
    } else {
        platform::deleteFile("Save.bak");
        platform::renameFile(StateFileName, "Save.bak");
    }
}

void SohrSost(uint8_t files) {
    // The image is rebuilt even when no file follows, so Potok_Sost is current after each
    // successful call.
    BuildStateImage();
    if (files != 1 || Sohr_Razresh != 1 || Osh_Dannyh != 0) return;
    // The new image is on disk whole before the old copies move, so a failing write leaves the
    // previous state where it was.
    const std::string newName = "Save.sav.new";
    platform::writeFileAtomic(newName, Potok_Sost);
    const int32_t v = Nastr.SpinEdit_Vsego_Zagr;
    // Keeps the number within the two digits of the file names: 0 gives 1 and 150 gives 99.
    const int n = v < 1 ? 1 : v > 99 ? 99 : v;
    RotateSaves(Nastr.CheckBox_Sohr_Kajd ? n : 0);
    // By this point the former Save.sav already carries its rotated name, Save01.sav or Save.bak.
    if (!platform::renameFile(newName, StateFileName))
        throw platform::FileError("cannot write Save.sav");
    saveSheetsWithState();
}

void StateImageStep() {
    SohrSost(0);
    ++Sek_Posle_Sohr;
    // An interval of 5 minutes is due at 300 calls. The counter is cleared after the save returns,
    // so one that throws is tried again on the next call.
    if (Nastr.CheckBox_Sohr_Kajd && Sek_Posle_Sohr >= 60 * Nastr.SpinEdit_Sohr_Kajd_Min) {
        SohrSost(1);
        Sek_Posle_Sohr = 0;
    }
}

bool ReadStateImage(const std::string& data) {
    StateReader c(data);
    for (int n = 1; n <= 10; ++n) {
        for (int k = 0; k < 14; ++k)
            if (c.u8() != '-') formatError();
        uint8_t d1 = c.u8(), d2 = c.u8();
        if (d1 < '0' || d1 > '9' || d2 < '0' || d2 > '9' || (d1 - '0') * 10 + (d2 - '0') != n)
            formatError();
        loadBody(n, c);
        // Gaps are skipped between sections only; the trains' section has to be read to the last
        // byte, or the leftover is a format error.
        if (n < 10 && c.pos() % 16) {
            size_t skip = 16 - c.pos() % 16;
            if (skip > c.remaining()) formatError();
            c.skip(skip);
        }
    }
    if (c.remaining() != 0) formatError();
    // Tested after the sections are loaded, so damage is reported before a wrong version. With
    // Versiya 2203, 2202 to 2204 are accepted; 2203 is stored as 8 and 155.
    unsigned v = Mas_Sost[0] * 256u + Mas_Sost[1];
    if (v < 2202 || v > Versiya + 1u) return false;
    // Version 2202 kept in byte 25 what is now in byte 30, so the value moves before 25 is
    // overwritten; bytes 26 to 29 start at zero.
    if (v == 2202) {
        Mas_Sost[30] = Mas_Sost[25];
        Mas_Sost[25] = 1;
        Mas_Sost[26] = Mas_Sost[27] = Mas_Sost[28] = Mas_Sost[29] = 0;
    }
    return true;
}

RestoreResult RestoreState() {
    if (!platform::fileExists(StateFileName)) {
        for (int i = 1; i < Strelka.Count(); ++i)
            if (TRec_Strelka* s = Strelka.GetItem(i)) s->f_pol_zad = 2;
        // These pictures belong to a state that is gone. GDP.bmp stays, since the normative graph
        // does not depend on the trains' past.
        for (const char* f : {"GID.bmp", "GID_dop.bmp", "PGD.bmp", "Speed.bmp"})
            platform::deleteFile(f);
        return RestoreResult::NoFile;
    }
    Potok_Sost = platform::readFile(StateFileName);
    bool ok;
    try {
        ok = ReadStateImage(Potok_Sost);
    } catch (const StateFormatError&) {
        Osh_Dannyh = 1;
        platform::showBox("Ошибка!", FormatErrorText, platform::BoxIcon::Error);
        return RestoreResult::Failed;
    }
    if (!ok) {
        Osh_Dannyh = 1;
        platform::showBox("Ошибка!", VersionErrorText, platform::BoxIcon::Error);
        return RestoreResult::Failed;
    }
    return RestoreResult::Restored;
}

void ResetStateFile() {
    Potok_Sost.clear();
    Mas_Sost.fill(0);
    // Keeps SohrSost from writing files while a model is still being built.
    Sohr_Razresh = 0;
    g_headerSources.clear();
}

}  // namespace dnc
