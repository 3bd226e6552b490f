/*
 * Turns the text of data.dat into the global layout tables: lamps, sections, hauls, stations,
 * routes and switches. LoadLayout calls load, which runs one reader per block; most of them open a
 * BlockReader at their block's start and finish with blockEnd, which compares the reading position
 * with the start of the next block. Because a reader finds its block by name, the call order
 * follows dependencies between the tables and not the order of the blocks in the file. Later steps
 * index tables that earlier ones filled, so the sequence in load must be kept. A failed check
 * throws, and LoadLayout turns the exception into a message, sets Osh_Dannyh and returns false.
 */
#include "core/layout_reader.h"

#include <exception>

#include "core/data_file.h"
#include "core/lamps.h"
#include "core/layout.h"
#include "core/program.h"
#include "core/text.h"
#include "core/topology.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "core/ochered.h"
#include "core/zadan_dsp.h"

namespace dnc {

// Both vectors are filled in file order by their readers below and emptied by ResetLayoutReader,
// so a repeated load does not append to old records.
std::vector<TRec_Gorl_Stanz> Gorl_Stanz;
std::vector<TRec_Podhod_Form> Podhod_Form;

namespace {

const std::string CR = "\r";
const std::string CRLF = "\r\n";

// Throws instead of showing anything: the box appears only after LoadLayout has caught the error.
// The code after a failed check can therefore rely on the condition having held.
[[noreturn]] void box(const std::string& caption, const std::string& text) {
    throw LoadError(LoadError::Vid::Box, caption, text);
}
// Same path as box, but the Vid value makes LoadLayout use showErrorDialog, which takes no
// caption; hence the empty one.
[[noreturn]] void dialog(const std::string& text) {
    throw LoadError(LoadError::Vid::Dialog, "", text);
}
[[noreturn]] void formatError(const std::string& block) {
    box("Ошибка!", "Неверный формат блока данных [" + block + "] в data.dat");
}
[[noreturn]] void dataError(const std::string& text) { throw EDataError(text); }

// The exception hook's box while the clock does not run: task-modal, the failure's text alone.
void showDataError(const std::string& text) {
    platform::showBox("Ошибка в data.dat", text, platform::BoxIcon::Error, platform::BoxButtons::Ok,
                      platform::BoxModality::Task);
}

// An unknown name gives 0 rather than an error, so names passed here must match DataBlocks
// exactly. The start index is read through a pointer at the moment of the call, which is why load
// runs ReadFirstPass before the readers.
uint16_t blockStart(const char* name) {
    for (const DataBlock& b : DataBlocks)
        if (std::string(b.name) == name) return *b.startIndex;
    return 0;
}

// Reads one block value after another.
struct BlockReader {
    // Index into the single number sequence behind NumberAt, not an offset within the block.
    size_t pos;
    std::string block;
    BlockReader(const char* name) : pos(blockStart(name)), block(name) {}
    // Lets 65535 through as an ordinary number. Suited to blocks whose record count is known
    // beforehand and which are therefore not read up to a terminator.
    uint16_t nextNumber() { return NumberAt(pos++); }
    // A value that may not be the terminator.
    uint16_t nextValue() {
        uint16_t v = nextNumber();
        // A terminator in the middle of a record means the record is cut short, so the block is
        // refused instead of reading on into its neighbour.
        if (v == 65535) formatError(block);
        return v;
    }
    // Consumes the terminator when the next record would begin with it.
    bool atEnd() {
        // Only looks ahead unless the terminator is there, so it can stand as the loop condition
        // before a record. Once it returns true, the position is already past the terminator,
        // which is where blockEnd expects it.
        if (NumberAt(pos) != 65535) return false;
        ++pos;
        return true;
    }
    uint8_t byteOf(uint16_t v) const {
        // Refuses a large value instead of truncating it: 300 cast to a byte would silently become
        // 44.
        if (v > 255)
            dataError("Значение " + std::to_string(v) + " в блоке [" + block +
                      "] data.dat больше 255");
        return static_cast<uint8_t>(v);
    }
    // The block must end where the one after it in the file begins.
    void blockEnd(const char* nextBlock, const std::string& nameInMessage = "") const {
        // Catches a record count that disagrees with the data, since too few or too many numbers
        // read leave the position off the next block's start. A non-empty nameInMessage only
        // replaces the name in the message.
        if (pos != blockStart(nextBlock)) formatError(nameInMessage.empty() ? block : nameInMessage);
    }
};

// Entry 0 is an empty placeholder, so the highest valid section number is one less than the
// table's size.
int sectionCount() { return Sekziya.Count() - 1; }

void checkSection(unsigned s, bool zeroAllowed, const std::string& where) {
    // Section 0 means "none" and passes only where the caller allows it. With 5 entries in the
    // table, numbers 1 to 4 are real sections.
    if ((s == 0 && !zeroAllowed) || static_cast<int>(s) > sectionCount())
        dataError("В блоке [" + where + "] data.dat указана несуществующая секция " + HexSection(s) + "h");
}

// Lamp 0 stands for "none" wherever a record names a lamp.
void checkLamp(unsigned l, const std::string& where) {
    if (l != 0 && static_cast<int>(l) >= Lamp.Count())
        dataError("В блоке [" + where + "] data.dat указана несуществующая лампа " + std::to_string(l));
}

// Unlike the checks above, the text in where is put into the message as it stands, so the caller
// must name the block or variant in full.
TRec_Peregon& haulAt(unsigned n, const std::string& where) {
    if (n == 0 || static_cast<int>(n) >= Peregon.Count())
        dataError("В " + where + " указан несуществующий перегон " + std::to_string(n));
    return Peregon.Rec(static_cast<long>(n));
}

TRec_Sekziya& sectionAt(unsigned s, const std::string& where) {
    checkSection(s, false, where);
    return Sekziya.Rec(static_cast<long>(s));
}

// Searches by station code, not by index in Stanz, and turns a failed search into a data error so
// that callers can use the reference without a null test.
TRec_Stanz& stationByCode(uint8_t code, const std::string& block) {
    TRec_Stanz* s = VichStanz(code);
    if (!s)
        dataError("В блоке [" + block + "] data.dat указан код несуществующей станции " +
                  std::to_string(code));
    return *s;
}

// ---- the blocks ----

void readLamps() {
    size_t n = blockStart("Data_Graph_Lamp");
    // The lamp count is the sum of the block's first two numbers, added in 32 bits so that two
    // large 16-bit values cannot wrap. Only the lamps themselves are created here; checkLamp needs
    // them to exist before other blocks are read.
    uint32_t count = static_cast<uint32_t>(NumberAt(n)) + NumberAt(n + 1);
    for (uint32_t i = 0; i < count; ++i) Lamp.Add();
}

void readFollowingSections() {
    BlockReader c("Data_Sl_Sekz");
    // Takes up index 0, so that a section number from the file can be used directly as an index.
    Sekziya.AddEmpty();
    int count = static_cast<int>(Mas_Chisel[LayoutHeader::SectionCountPlusOne]) - 1;
    for (int i = 1; i <= count; ++i) {
        uint16_t v[13];
        // The whole record is read before it is judged. Values 0 to 2 describe direction 0 and 3
        // to 5 direction 1 (switch, straight next section, diverging next section); then come two
        // lengths, two lamps and three speeds.
        for (uint16_t& x : v) x = c.nextNumber();
        const std::string hex = HexSection(static_cast<unsigned>(i));
        // The lengths are stored multiplied by ten in 16 bits. 6500 becomes 65000 and fits, while
        // 6554 would become 65540 and wrap to 4.
        if (v[6] > 6500 || v[7] > 6500)
            dialog("Ошибка в data.dat в блоке [Data_Sl_Sekz]" + CR + CR + "длина секции " + hex +
                   "h больше 6500 м");
        if ((v[1] != 0 || v[4] != 0) && v[6] == 0)
            box("Ошибка!", "В data.dat у секции " + hex + "h нет длины прямо");
        // A diverging length needs a switch field of 1 to 99 or from 251 up in at least one
        // direction; values from 100 to 250 do not satisfy it.
        auto single = [](uint16_t f) { return (f >= 1 && f <= 99) || f >= 251; };
        if (v[7] > 0 && !single(v[0]) && !single(v[3]))
            box("Ошибка!", "В data.dat у секции " + hex + "h есть длина набок, но не указана стрелка");
        // The reverse rule is narrower: only a plain switch number, 1 to 99, demands a diverging
        // length.
        auto sw = [](uint16_t f) { return f >= 1 && f <= 99; };
        if ((sw(v[0]) || sw(v[3])) && v[7] == 0)
            box("Ошибка!", "В data.dat у секции " + hex + "h указана стрелка, но нет длины набок");
        // Here any non-zero switch field counts, groups included, so a section with a group needs
        // a diverging speed even when it has no diverging length.
        if ((v[0] != 0 || v[3] != 0) && v[12] == 0)
            box("Ошибка!", "В data.dat у секции " + hex + "h указана стрелка, но нет скорости набок");
        if (v[6] > 0 && (v[10] == 0 || v[11] == 0))
            box("Ошибка!",
                "В data.dat у секции " + hex + "h указана длина прямо, но нет скорости прямо");
        TRec_Sekziya& s = Sekziya.Add();
        s.f_po_napr[0].f_str = v[0];
        s.f_po_napr[0].f_sl_sekz_pr = v[1];
        s.f_po_napr[0].f_sl_sekz_nab = v[2];
        s.f_po_napr[1].f_str = v[3];
        s.f_po_napr[1].f_sl_sekz_pr = v[4];
        s.f_po_napr[1].f_sl_sekz_nab = v[5];
        s.f_dlina_pr = static_cast<uint16_t>(v[6] * 10);
        s.f_dlina_nab = static_cast<uint16_t>(v[7] * 10);
        s.f_po_napr[0].f_lamp_svet = v[8];
        s.f_po_napr[1].f_lamp_svet = v[9];
        s.f_skor_pr = c.byteOf(v[10]);
        s.f_skor_pr_gruz = c.byteOf(v[11]);
        s.f_skor_nab = c.byteOf(v[12]);
    }
    c.blockEnd("Data_Marsh_P");
    // References are checked in a second pass because a section may name one with a higher number.
    // During the first pass that section is not yet in the table and checkSection would refuse it.
    for (int i = 1; i <= count; ++i) {
        const TRec_Sekziya& s = Sekziya.Rec(i);
        for (const SectionDirection& n : s.f_po_napr) {
            checkSection(n.f_sl_sekz_pr, true, "Data_Sl_Sekz");
            checkSection(n.f_sl_sekz_nab, true, "Data_Sl_Sekz");
            checkLamp(n.f_lamp_svet, "Data_Sl_Sekz");
        }
    }
}

void readGraphHaul() {
    BlockReader c("Data_Graph_Peregon");
    Peregon.AddEmpty();
    unsigned k = 0;
    while (!c.atEnd()) {
        const HaulDrawingRecord v = HaulDrawingRecord::Read([&] { return c.nextValue(); });
        // Such a record is skipped before k is raised, so haul numbers count only the kept records
        // and stay equal to their index in Peregon.
        if (v.first_section == 0) continue;
        ++k;
        // Sections keep their haul number in one byte, so haul 256 would turn into 0, which means
        // "no haul".
        if (k > 255) dataError("В блоке [Data_Graph_Peregon] data.dat больше 255 перегонов");
        // Sections and lamps of a haul run in parallel, and the last section is worked out from
        // the lamps: first section 100 with lamps 40 to 45 ends at section 105. The check keeps
        // that result from going below the first section or beyond 16 bits.
        if (v.last_lamp < v.first_lamp || static_cast<uint32_t>(v.first_section) + v.last_lamp - v.first_lamp > 65535)
            dataError("В блоке [Data_Graph_Peregon] data.dat у перегона " + std::to_string(k) +
                      " неверные лампы первой и последней секции");
        TRec_Peregon& p = Peregon.Add();
        p.f_lamp_napr_ch = v.arrow_lamp_0;
        p.f_lamp_napr_n = v.arrow_lamp_1;
        p.f_lamp_perv = v.first_lamp;
        p.f_lamp_posl = v.last_lamp;
        p.f_sekz_perv = v.first_section;
        p.f_sekz_posl = static_cast<uint16_t>(v.first_section + v.last_lamp - v.first_lamp);
        // 0 means there is no arrow lamp. Otherwise the lamp following the named one must exist as
        // well, hence the added 1.
        if (p.f_lamp_napr_ch) checkLamp(p.f_lamp_napr_ch + 1u, "Data_Graph_Peregon");
        if (p.f_lamp_napr_n) checkLamp(p.f_lamp_napr_n + 1u, "Data_Graph_Peregon");
        // A first section of 65534 or more names no real sections: nothing is looked up, no length
        // is added and no section receives the haul's number.
        if (v.first_section < 65534) {
            checkLamp(p.f_lamp_posl, "Data_Graph_Peregon");
            for (unsigned s = p.f_sekz_perv; s <= p.f_sekz_posl; ++s) {
                TRec_Sekziya& sk = sectionAt(s, "Data_Graph_Peregon");
                // The haul's length is the sum of the straight lengths of its sections, in the
                // same tenfold units.
                p.f_dlina += sk.f_dlina_pr;
                // From here on a non-zero number marks the section as part of a haul; walkRoute
                // and derivedData use it to avoid giving such sections a station code.
                sk.f_nom_per = static_cast<uint8_t>(k);
            }
        }
    }
    c.blockEnd("Data_Graph_Lamp");
}

void readDataHaul() {
    BlockReader c("Data_Peregon");
    // The number of records comes from Peregon and not from the file, so readGraphHaul must have
    // run first.
    for (int i = 1; i < Peregon.Count(); ++i) {
        uint16_t v[11];
        for (uint16_t& x : v) x = c.nextNumber();
        // These values are only checked to fit a byte and then dropped. Of the eleven, only v[6]
        // is stored.
        for (int b : {0, 1, 2, 8, 3, 4, 5, 10}) c.byteOf(v[b]);
        Peregon.Rec(i).f_vrem_hoda = c.byteOf(v[6]);
    }
    c.blockEnd("Data_Graf_Pass_Ch");
}

void readFragments(int count) {
    BlockReader c("Data_Graph_Fragm");
    Stanz.AddEmpty();
    for (int i = 1; i <= count; ++i) {
        TRec_Stanz& s = Stanz.Add();
        s.f_fragm_x1 = c.nextNumber();
        s.f_fragm_y1 = c.nextNumber();
        s.f_fragm_x2 = c.nextNumber();
        s.f_fragm_y2 = c.nextNumber();
        s.f_baza_x = c.nextNumber();
        s.f_baza_y = c.nextNumber();
        s.f_tip = c.nextNumber();
        s.f_nomer = c.nextNumber();
        s.f_lamp_sogl1 = c.nextNumber();
        s.f_lamp_sogl2 = c.nextNumber();
        s.f_smesh_sprait = c.nextNumber();
        checkLamp(s.f_lamp_sogl1, "Data_Graph_Fragm");
        checkLamp(s.f_lamp_sogl2, "Data_Graph_Fragm");
    }
    c.blockEnd("Data_Graph_Vid");
    // Station i has its lamp at 8 * i - 1, as used in readStations, so checking the last station
    // covers the others: 3 stations need lamp 23. With no stations the unsigned expression would
    // wrap, hence the condition.
    if (count > 0) checkLamp(8u * static_cast<unsigned>(count) - 1, "Data_Graph_Lamp");
}

void readViews() {
    BlockReader c("Data_Graph_Vid");
    unsigned v = c.nextNumber();
    for (unsigned i = 0; i < v; ++i) {
        ViewResolution r;
        r.f_shirina = c.nextNumber();
        r.f_vysota = c.nextNumber();
        r.f_x_chasov = c.nextNumber();
        Vid_Res.push_back(r);
    }
    // The views are stored station by station, one per resolution in the order just read, so entry
    // j of f_vidy belongs to the j-th resolution of this block.
    for (int i = 1; i < Stanz.Count(); ++i)
        for (unsigned j = 0; j < v; ++j) {
            StationView e;
            e.f_x = c.nextNumber();
            e.f_y = c.nextNumber();
            e.f_vysota = c.nextNumber();
            e.f_razdel = c.byteOf(c.nextNumber());
            Stanz.Rec(i).f_vidy.push_back(e);
        }
    c.blockEnd("Data_Graph_Peregon", "Data_Graph_Vid (res)");
}

void readStations(bool est_save) {
    BlockReader c("Data_Stanz");
    for (int i = 1; i < Stanz.Count(); ++i) {
        TRec_Stanz& s = Stanz.Rec(i);
        s.f_kod = c.byteOf(c.nextNumber());
        s.f_golos = c.byteOf(c.nextNumber());
        unsigned k = c.nextNumber();
        if (s.f_tip == 1) s.f_upr = 1;
        for (unsigned j = 0; j < k; ++j) {
            StationHaul p;
            p.f_per = c.byteOf(c.nextNumber());
            p.f_storona = c.byteOf(c.nextNumber());
            TRec_Peregon& per = haulAt(p.f_per, "блоке [Data_Stanz] data.dat");
            // The station writes its own code into the haul, on side 0 as the ch code and on any
            // other side as the n code. This overwrites a code that ApplyVariantPatches put there
            // earlier.
            if (p.f_storona == 0) per.f_kod_stanz_ch = s.f_kod;
            else per.f_kod_stanz_n = s.f_kod;
            s.f_peregony.push_back(p);
        }
        s.f_zad_marsh1 = std::make_unique<TRec_ZadMarshr>();
        s.f_zad_marsh2 = std::make_unique<TRec_ZadMarshr>();
    }
    c.blockEnd("Data_Gorl_Stanz");
    // Starting state for variant 2, set only when there is no save file. The first station with
    // code 37 gets it, and its lamp follows from its index: at index 3 it is lamp 23.
    if (Var_Dannyh == 2 && !est_save)
        for (int i = 1; i < Stanz.Count(); ++i) {
            TRec_Stanz& s = Stanz.Rec(i);
            if (s.f_kod != 37) continue;
            UstZvetLamp(static_cast<uint32_t>(8 * i - 1), 3);
            s.f_priznak = 1;
            s.f_upr = 1;
            break;
        }
}

void readStationTracks(BlockReader& c, TRec_Stanz& s, unsigned count) {
    for (unsigned j = 0; j < count; ++j) {
        TRec_Data_Put p;
        // Only the first track refuses 65535. In later tracks it can pass as a lamp number when
        // the lamp count is 0, while checkSection still refuses it as a section.
        p.f_sekz = j == 0 ? c.nextValue() : c.nextNumber();
        p.f_lamp = j == 0 ? c.nextValue() : c.nextNumber();
        p.f_kol_lamp = c.byteOf(c.nextNumber());
        p.f_nom_put = c.byteOf(c.nextNumber());
        p.f_vid = c.byteOf(c.nextNumber());
        checkSection(p.f_sekz, true, "Data_Put");
        // The lamps of a track are consecutive, so checking the last is enough: first lamp 40 with
        // 5 lamps ends at 44. A track without lamps leaves f_lamp unchecked.
        if (p.f_kol_lamp) checkLamp(p.f_lamp + p.f_kol_lamp - 1u, "Data_Put");
        s.f_puti.push_back(p);
    }
}

void readTracks() {
    BlockReader c("Data_Put");
    for (int i = 1; i < Stanz.Count(); ++i) {
        TRec_Stanz& s = Stanz.Rec(i);
        // This is where the records for Stanz2 below hold the station code. Here the value is read
        // past, as readStations has already set the code and the records are matched to Stanz by
        // position.
        c.nextValue();
        unsigned t = c.nextValue();
        s.f_rasst_graf = c.byteOf(c.nextValue());
        s.f_est_puti = 1;
        readStationTracks(c, s, t);
    }
    while (!c.atEnd()) {
        // Created at the first record left over after the stations of Stanz, so a null Stanz2
        // means there were none, and its users test for that.
        if (!Stanz2) {
            Stanz2 = std::make_unique<TStanz>();
            Stanz2->AddEmpty();
        }
        TRec_Stanz& s = Stanz2->Add();
        s.f_kod = c.byteOf(c.nextValue());
        unsigned t = c.nextValue();
        s.f_rasst_graf = c.byteOf(c.nextValue());
        s.f_est_puti = 0;
        readStationTracks(c, s, t);
        s.f_zad_marsh1 = std::make_unique<TRec_ZadMarshr>();
        s.f_zad_marsh2 = std::make_unique<TRec_ZadMarshr>();
        if (Var_Dannyh == 1 && (s.f_kod == 85 || s.f_kod == 86)) s.f_upr = 1;
    }
    c.blockEnd("Data_Str");
}

void readRoutes(const char* block, const char* nextBlock, bool trainRoutes) {
    BlockReader c(block);
    while (!c.atEnd()) {
        // A station's group of routes begins with its code, the number of routes and the number of
        // switch bytes per route. The station must already be in the tables, or stationByCode
        // throws.
        uint8_t code = c.byteOf(c.nextValue());
        unsigned m = c.nextValue();
        unsigned k = c.nextValue();
        TRec_Stanz& st = stationByCode(code, block);
        std::vector<TRec_Marshr>& routes = trainRoutes ? st.f_marsh_p : st.f_marsh_m;
        // If a station code occurs twice in the block, the later group replaces the earlier one.
        routes.clear();
        routes.reserve(m);
        for (unsigned j = 0; j < m; ++j) {
            TRec_Marshr r;
            r.f_kl_nach = c.byteOf(c.nextValue());
            r.f_kl_kon = c.byteOf(c.nextValue());
            r.f_lamp_nach = c.nextValue();
            r.f_lamp_kon = c.nextValue();
            r.f_sekz_nach = c.nextValue();
            r.f_sekz_kon = c.nextValue();
            // The number of switch bytes is the same for the whole group, so a route with fewer
            // switches is filled up with zeros; walkRoute and checkReferences stop at the first
            // zero.
            for (unsigned b = 0; b < k; ++b) r.f_strelki.push_back(c.byteOf(c.nextValue()));
            if (r.f_kl_nach < 11 || r.f_kl_nach > 49 || r.f_kl_kon < 11 || r.f_kl_kon > 49)
                dialog("Ошибка в data.dat в блоке " + std::string(block) + "," + CR +
                       "номер начала или конца маршрута не" + CR +
                       "должен быть меньше 11 или больше 49");
            checkLamp(r.f_lamp_nach, block);
            checkLamp(r.f_lamp_kon, block);
            checkSection(r.f_sekz_nach, false, block);
            checkSection(r.f_sekz_kon, false, block);
            routes.push_back(std::move(r));
        }
    }
    c.blockEnd(nextBlock);
}

// Whether the next section from s is chosen by a paired group (s is a track of a station that
// has one for this direction).
bool needsGroup(uint16_t s, uint8_t direction) {
    // Gives the code of the first station with a track on section s, passing over tracks of kind
    // 6, or -1 if none has one.
    auto trackCode = [&](const TStanz& list) -> int {
        for (int i = 1; i < list.Count(); ++i)
            for (const TRec_Data_Put& p : list.Rec(i).f_puti)
                if (p.f_sekz == s && p.f_vid != 6) return list.Rec(i).f_kod;
        return -1;
    };
    int code = trackCode(Stanz);
    if (code < 0 && Stanz2) code = trackCode(*Stanz2);
    if (code < 0) return false;
    // Sees only the groups stored so far. While readPairedSwitchGroups works on a record, that
    // record is not in the list yet.
    for (const TRec_Data_Spar_Gr_Str& r : Spar_Gr_Str)
        if (r.f_kod_stanz == code && r.f_napr == direction) return true;
    return false;
}

// The departure haul reached from an exit section within two steps. Nothing of the switches and
// group positions exists yet, so a step that would need one is not valid data.
uint8_t departureHaul(uint16_t section, uint8_t direction) {
    uint16_t s = section;
    for (int shag = 0; shag < 2; ++shag) {
        // In variant 1 these sections depend on a switch group in direction 1 although the tables
        // do not show it, so they are refused by number.
        if (Var_Dannyh == 1 && direction == 1 && (s == 310 || (s >= 304 && s <= 308) || s == 315 || s == 316))
            dataError("Перегон отправления от секции " + HexSection(section) +
                      "h зависит от положения группы стрелок");
        if (needsGroup(s, direction))
            dataError("Перегон отправления от секции " + HexSection(section) +
                      "h зависит от положения группы стрелок");
        const TRec_Sekziya& sk = Sekziya.Rec(s);
        uint16_t f = sk.f_po_napr[direction].f_str;
        if (f != 0)
            dataError("Перегон отправления от секции " + HexSection(section) +
                      "h зависит от положения стрелки");
        // Only the section reached is tested for a haul, not the starting one. If 50 leads to 51
        // without a haul and 51 leads to 52 on haul 3, the result is 3; a haul one section further
        // away gives 0, which the caller reports.
        s = sk.f_po_napr[direction].f_sl_sekz_pr;
        if (s == 0) return 0;
        const TRec_Sekziya& sl = Sekziya.Rec(s);
        if (sl.f_nom_per != 0) return sl.f_nom_per;
    }
    return 0;
}

void readPairedSwitchGroups() {
    BlockReader c("Data_Spar_Gr_Str");
    while (!c.atEnd()) {
        TRec_Data_Spar_Gr_Str r;
        r.f_kod_stanz = c.byteOf(c.nextValue());
        r.f_napr = c.byteOf(c.nextValue());
        r.f_sekz1 = c.nextValue();
        r.f_sekz2 = c.nextValue();
        r.f_lamp1 = c.nextValue();
        r.f_lamp2 = c.nextValue();
        unsigned n = c.nextValue();
        for (unsigned j = 0; j < n; ++j) {
            TrackPair p;
            p.f_put1 = c.byteOf(c.nextValue());
            p.f_put2 = c.byteOf(c.nextValue());
            r.f_pary_put.push_back(p);
        }
        // Must come before the switch lookups below, where the direction is used as an array
        // index.
        if (r.f_napr > 1)
            dataError("В блоке [Data_Spar_Gr_Str] data.dat направление " +
                      std::to_string(r.f_napr) + " не равно 0 или 1");
        // Called only for its check that the station exists; the result is not needed.
        stationByCode(r.f_kod_stanz, "Data_Spar_Gr_Str");
        const TRec_Sekziya& s1 = sectionAt(r.f_sekz1, "Data_Spar_Gr_Str");
        const TRec_Sekziya& s2 = sectionAt(r.f_sekz2, "Data_Spar_Gr_Str");
        checkLamp(r.f_lamp1, "Data_Spar_Gr_Str");
        checkLamp(r.f_lamp2, "Data_Spar_Gr_Str");
        // The group is written in the section's switch field for the opposite direction. Only 100
        // to 199 is accepted there, and the group number is the rest: 107 means group 7.
        uint16_t g1 = s1.f_po_napr[1 - r.f_napr].f_str;
        uint16_t g2 = s2.f_po_napr[1 - r.f_napr].f_str;
        if (g1 < 100 || g1 > 199 || g2 < 100 || g2 > 199)
            box("Ошибка!", "Не указана группа стрелок для секции " + HexSection(r.f_sekz1) + "h или " +
                               HexSection(r.f_sekz2) + "h в блоке [Data_Sl_Sekz] data.dat");
        r.f_gr1 = static_cast<uint8_t>(g1 - 100);
        r.f_gr2 = static_cast<uint8_t>(g2 - 100);
        // Runs before the record is stored, so needsGroup judges by the earlier groups only.
        r.f_per1 = departureHaul(r.f_sekz1, r.f_napr);
        if (r.f_per1 == 0)
            box("Ошибка!", "Не вычислен перегон отправления для группы стрелок " +
                               HexSection(r.f_sekz1) + "h");
        r.f_per2 = departureHaul(r.f_sekz2, r.f_napr);
        if (r.f_per2 == 0)
            box("Ошибка!", "Не вычислен перегон отправления для группы стрелок " +
                               HexSection(r.f_sekz2) + "h");
        Spar_Gr_Str.push_back(std::move(r));
    }
    c.blockEnd("Data_Ost_Lok");
}

void readEngineStops() {
    BlockReader c("Data_Ost_Lok");
    for (int i = 1; i < Stanz.Count(); ++i) {
        TRec_Stanz& s = Stanz.Rec(i);
        // The distance is split into thousands and remainder because one number holds 16 bits at
        // most: 12 and 345 give 12345. Reading the first part in its own statement fixes the order
        // of the two reads.
        uint32_t a = c.nextNumber();
        s.f_ost_ch = a * 1000 + c.nextNumber();
        uint32_t b = c.nextNumber();
        s.f_ost_n = b * 1000 + c.nextNumber();
        s.f_min_stoyan_pass = c.byteOf(c.nextNumber());
        s.f_min_stoyan_gruz = c.byteOf(c.nextNumber());
    }
    c.blockEnd("Data_Peregon");
}

void walkRoute(const TRec_Stanz& st, const TRec_Marshr& r, bool trainRoute) {
    // The tens digit of the starting key gives the direction, odd for 1 and even for 0: key 11
    // gives 1, key 23 gives 0.
    const uint8_t d = static_cast<uint8_t>((r.f_kl_nach / 10) % 2);
    uint16_t cur = r.f_sekz_nach;
    int steps = 0;
    while (cur != r.f_sekz_kon) {
        TRec_Sekziya& s = Sekziya.Rec(cur);
        // Sections passed on the way take the station's code unless they lie on a haul. The loop
        // ends on reaching the last section, so that one is not marked here.
        if (s.f_nom_per == 0) s.f_kod_stanz = st.f_kod;
        const SectionDirection& n = s.f_po_napr[d];
        uint16_t next = 0;
        if (n.f_str == 0) {
            next = n.f_sl_sekz_pr;
        } else if (n.f_str <= 99) {
            // If the route does not list this switch, the walk stays where it is until the step
            // limit reports the route. A switch field above 99 leaves next at 0 and fails at once.
            next = cur;
            for (uint8_t b : r.f_strelki) {
                if (b == 0) break;
                if (b % 100 == n.f_str) {
                    // One byte holds both switch and position: 5 leads straight over switch 5, 105
                    // takes its diverging branch.
                    next = b < 100 ? n.f_sl_sekz_pr : n.f_sl_sekz_nab;
                    break;
                }
            }
        }
        ++steps;
        // At most ten steps are allowed, which also ends a walk that goes round in a circle.
        if (next == 0 || steps > 10)
            box("Ошибка данных", std::string("Невозможно вычислить конец ") +
                                     (trainRoute ? "поездного" : "маневрового") +
                                     " маршрута по станции " + NazvStanzPadezh(st.f_kod, 0) + CR + CR +
                                     "Начало маршрута - " + std::to_string(r.f_kl_nach) +
                                     ", конец маршрута - " + std::to_string(r.f_kl_kon));
        cur = next;
    }
}

void stationTracks(const TRec_Stanz& st) {
    for (const TRec_Data_Put& p : st.f_puti) {
        if (p.f_sekz == 0) continue;
        TRec_Sekziya& s = Sekziya.Rec(p.f_sekz);
        s.f_kod_stanz = st.f_kod;
        // A track of kind 6 gives its section the station code but no track number.
        if (p.f_vid != 6) s.f_nom_put = p.f_nom_put;
    }
}

void derivedData() {
    for (int i = 1; i < Stanz.Count(); ++i) {
        const TRec_Stanz& st = Stanz.Rec(i);
        for (const TRec_Marshr& r : st.f_marsh_p) walkRoute(st, r, true);
        for (const TRec_Marshr& r : st.f_marsh_m) walkRoute(st, r, false);
        // Comes after the station's routes, so the code of the station owning a track replaces one
        // left by a route passing over it.
        stationTracks(st);
    }
    if (Stanz2)
        for (int i = 1; i < Stanz2->Count(); ++i) stationTracks(Stanz2->Rec(i));

    // Picks sections that lead straight on in at least one direction but belong to neither a
    // station nor a haul. Serves both for filling the gaps and for reporting what remains.
    auto withoutCode = [](const TRec_Sekziya& s) {
        return (s.f_po_napr[0].f_sl_sekz_pr != 0 || s.f_po_napr[1].f_sl_sekz_pr != 0) &&
               s.f_kod_stanz == 0 && s.f_nom_per == 0;
    };
    for (int i = 1; i < Sekziya.Count(); ++i) {
        TRec_Sekziya& s = Sekziya.Rec(i);
        if (!withoutCode(s)) continue;
        uint16_t p0 = s.f_po_napr[0].f_sl_sekz_pr, p1 = s.f_po_napr[1].f_sl_sekz_pr;
        // Immediate neighbours come first, direction 0 before 1. Sections are filled in ascending
        // order, so a code derived a moment ago can be passed on to a later section.
        if (p0 && Sekziya.Rec(p0).f_kod_stanz) {
            s.f_kod_stanz = Sekziya.Rec(p0).f_kod_stanz;
            continue;
        }
        if (p1 && Sekziya.Rec(p1).f_kod_stanz) {
            s.f_kod_stanz = Sekziya.Rec(p1).f_kod_stanz;
            continue;
        }
        for (int d = 0; d < 2 && s.f_kod_stanz == 0; ++d) {
            // From the straight next section on, at most 11 steps further.
            uint16_t cur = s.f_po_napr[d].f_sl_sekz_pr;
            for (int shag = 0; cur != 0; ++shag) {
                const TRec_Sekziya& c = Sekziya.Rec(cur);
                if (c.f_kod_stanz != 0) {
                    s.f_kod_stanz = c.f_kod_stanz;
                    break;
                }
                // A haul ends the search, as what lies beyond it belongs to another station. The
                // step limit ends it on circular track.
                if (c.f_nom_per != 0 || shag >= 11) break;
                cur = c.f_po_napr[d].f_sl_sekz_pr;
            }
        }
    }
    // Remaining gaps are only shown, without throwing, so the load goes on. The same holds for
    // hauls without a neighbouring station below.
    for (int i = 1; i < Sekziya.Count(); ++i)
        if (withoutCode(Sekziya.Rec(i)))
            platform::showBox("Ошибка данных",
                              "Не вычислен код станции у секции " + HexSection(static_cast<unsigned>(i)) + "h",
                              platform::BoxIcon::Error);
    for (int i = 1; i < Peregon.Count(); ++i) {
        const TRec_Peregon& p = Peregon.Rec(i);
        const std::string t = "Не прописан код следующей станции у перегона " + std::to_string(i);
        if (p.f_kod_stanz_ch == 0)
            platform::showBox("Ошибка данных", t + " в четном направлении", platform::BoxIcon::Error);
        if (p.f_kod_stanz_n == 0)
            platform::showBox("Ошибка данных", t + " в нечетном направлении", platform::BoxIcon::Error);
    }
}

void readThroats() {
    BlockReader c("Data_Gorl_Stanz");
    while (!c.atEnd()) {
        TRec_Gorl_Stanz r;
        r.f_kod_stanz = c.byteOf(c.nextValue());
        r.f_napr = c.byteOf(c.nextValue());
        r.f_nom_per = c.byteOf(c.nextValue());
        r.f_stanz_min = c.byteOf(c.nextValue());
        r.f_stanz_max = c.byteOf(c.nextValue());
        if (r.f_nom_per != 0) haulAt(r.f_nom_per, "блоке [Data_Gorl_Stanz] data.dat");
        Gorl_Stanz.push_back(r);
    }
    c.blockEnd("Data_Put");
    // Called once the whole block has been read and its end checked, so it works from the full
    // list.
    BuildTaskList();
}

void addSectionSwitch(unsigned index, TRec_Data_Str&& e) {
    TRec_Strelka& s = Strelka.Rec(static_cast<long>(index));
    // A switch may consist of two sections at most. The index is not checked here: both callers
    // make sure it lies between 1 and the switch count.
    if (s.f_sekz.size() >= 2)
        box("Ошибка данных", "Ошибка в data.dat в блоке Data_Sl_Sekz" + CR + "к одной стрелке №" +
                                 std::to_string(index) + " относится более 2-х секций");
    s.f_sekz.push_back(std::move(e));
}

void readSwitches() {
    const unsigned count = Mas_Chisel[LayoutHeader::SwitchCount];
    Strelka.AddEmpty();
    // The switches are created empty beforehand, since records name them by number in any order
    // and two records may belong to the same one.
    for (unsigned i = 0; i < count; ++i) Strelka.Add();
    BlockReader c("Data_Str");
    // These three lamp counts (common, plus, minus) stand once at the head of the block and set
    // the length of every record after it.
    unsigned a = c.nextNumber(), b = c.nextNumber(), cc = c.nextNumber();
    while (!c.atEnd()) {
        TRec_Data_Str e;
        e.f_sekz = c.nextValue();
        unsigned index = c.nextValue();
        e.f_priznak = c.byteOf(c.nextValue());
        auto lamps = [&](unsigned n, std::vector<uint16_t>& v) {
            for (unsigned j = 0; j < n; ++j) {
                uint16_t l = c.nextValue();
                // Zeros only fill a record up to its fixed length, so they are dropped and the
                // lists hold real lamps.
                if (l == 0) continue;
                checkLamp(l, "Data_Str");
                v.push_back(l);
            }
        };
        lamps(a, e.f_lamp_obsh);
        lamps(b, e.f_lamp_plus);
        lamps(cc, e.f_lamp_minus);
        if (index > count)
            box("Ошибка данных",
                "Ошибка в data.dat в блоке Data_Str" + CR + "номер стрелки больше количества стрелок");
        if (index == 0) dataError("В блоке [Data_Str] data.dat указана стрелка №0");
        checkSection(e.f_sekz, false, "Data_Str");
        addSectionSwitch(index, std::move(e));
    }
    c.blockEnd("Data_Gr_Str");
    // Switches outside the stations in Stanz are added from the section table, with nothing but
    // their section filled in. This needs the station codes from derivedData, so that must run
    // before this function.
    for (int i = 1; i < Sekziya.Count(); ++i) {
        const TRec_Sekziya& s = Sekziya.Rec(i);
        uint16_t f = s.f_po_napr[0].f_str;
        if (f == 0) f = s.f_po_napr[1].f_str;
        if (f < 1 || f > 99) continue;
        if (VichIndStanz(s.f_kod_stanz) < Stanz.Count()) continue;
        if (f > count) dataError("У секции " + HexSection(static_cast<unsigned>(i)) +
                               "h указана несуществующая стрелка " + std::to_string(f));
        TRec_Data_Str e;
        e.f_sekz = static_cast<uint16_t>(i);
        addSectionSwitch(f, std::move(e));
    }
}

void readSwitchGroups() {
    BlockReader c("Data_Gr_Str");
    while (!c.atEnd()) {
        TRec_Data_Gr_Str r;
        r.f_vid = c.byteOf(c.nextValue());
        r.f_sekz1 = c.nextValue();
        r.f_sekz2 = c.nextValue();
        r.f_sekz3 = c.nextValue();
        checkSection(r.f_sekz1, false, "Data_Gr_Str");
        checkSection(r.f_sekz2, false, "Data_Gr_Str");
        // Only the third section is optional; 0 means the group has two.
        checkSection(r.f_sekz3, true, "Data_Gr_Str");
        Gr_Str.push_back(r);
    }
    c.blockEnd("Data_Sl_Sekz");
}

void readApproachFormations() {
    Podhod_Form.clear();
    BlockReader c("Data_Podhod_Form");
    while (!c.atEnd()) {
        TRec_Podhod_Form r;
        r.f_kod_stanz = c.byteOf(c.nextValue());
        r.f_napr = c.byteOf(c.nextValue());
        r.f_stranica = c.byteOf(c.nextValue());
        Podhod_Form.push_back(r);
    }
    c.blockEnd("Data_Num_Poezd");
    BuildQueues();
}

// References that the running model follows without further checks.
void checkReferences() {
    const unsigned switchCount = static_cast<unsigned>(Strelka.Count() - 1);
    for (int i = 1; i < Sekziya.Count(); ++i)
        for (const SectionDirection& n : Sekziya.Rec(i).f_po_napr) {
            unsigned f = n.f_str;
            // Accepts 0, an existing switch from 1 to 99, or a value from 100 to 299 whose last
            // two digits are below the number of group positions. With 19 positions, 118 and 218
            // pass and 119 does not.
            bool ok = f == 0 || (f <= 99 && f <= switchCount) ||
                      (f >= 100 && f <= 299 && static_cast<int32_t>(f % 100) < Kol_Pol_Gr_Str);
            if (!ok)
                dataError("У секции " + HexSection(static_cast<unsigned>(i)) +
                          "h в блоке [Data_Sl_Sekz] data.dat указана несуществующая стрелка, группа "
                          "стрелок или признак " + std::to_string(f));
        }
    for (int i = 1; i < Stanz.Count(); ++i)
        for (const auto* routes : {&Stanz.Rec(i).f_marsh_p, &Stanz.Rec(i).f_marsh_m})
            for (const TRec_Marshr& r : *routes)
                for (uint8_t b : r.f_strelki) {
                    if (b == 0) break;
                    // The remainder is the switch number, so 100 and 200 are refused as switch 0
                    // with a position.
                    if (b % 100 == 0 || b % 100 > switchCount)
                        dataError("В маршруте " + std::to_string(r.f_kl_nach) + "-" +
                                  std::to_string(r.f_kl_kon) +
                                  " data.dat указана несуществующая стрелка " + std::to_string(b % 100));
                }
    // Data_Sekz: pairs (section, lamp) up to the terminator.
    for (size_t p = Nach_Data_Sekz; NumberAt(p) != 65535; p += SectionLamp::Values) {
        checkSection(NumberAt(p), true, "Data_Sekz");
        checkLamp(NumberAt(p + 1), "Data_Sekz");
    }
}

void load(const std::string& content, bool est_save) {
    ResetLayout();
    ResetLayoutReader();
    ReadFirstPass(content);
    readLamps();
    readFollowingSections();
    readGraphHaul();
    // Needs the sections and hauls already in place, because it looks them up by number and throws
    // when one is absent.
    ApplyVariantPatches(est_save);
    readDataHaul();
    if (Mas_Chisel[LayoutHeader::StationCount] > 16)
        box("Ошибка!", "Ошибка в data.dat - в кол-во контролируемых" + CR +
                           "станций и разъездов не должно быть больше 16");
    readFragments(Mas_Chisel[LayoutHeader::StationCount]);
    readViews();
    readStations(est_save);
    readTracks();
    readRoutes("Data_Marsh_P", "Data_Marsh_M", true);
    readRoutes("Data_Marsh_M", "Data_Spar_Gr_Str", false);
    readPairedSwitchGroups();
    readEngineStops();
    // Placed between its sources and its user: it needs the routes and tracks, and readSwitches
    // needs the codes it works out.
    derivedData();
    readThroats();
    readSwitches();
    readSwitchGroups();
    readApproachFormations();
    checkReferences();
    // Sized last, when the number of group positions is settled; the groups start in position 0.
    Pol_Gr_Str.assign(static_cast<size_t>(Kol_Pol_Gr_Str), 0);
}

}  // namespace

// Adds what the chosen variant needs beyond the file: the number of group positions and fixed
// station codes. Variants other than 1 and 2 change nothing here.
void ApplyVariantPatches(bool est_save) {
    struct HaulCodes {
        unsigned per;
        int ch, n;  // -1: left as it is
    };
    auto haulCodes = [](std::initializer_list<HaulCodes> l) {
        for (const HaulCodes& k : l) {
            TRec_Peregon& p = haulAt(k.per, "варианте данных " + std::to_string(Var_Dannyh));
            if (k.ch >= 0) p.f_kod_stanz_ch = static_cast<uint8_t>(k.ch);
            if (k.n >= 0) p.f_kod_stanz_n = static_cast<uint8_t>(k.n);
        }
    };
    const std::string where = "варианте данных " + std::to_string(Var_Dannyh);
    if (Var_Dannyh == 1) {
        Kol_Pol_Gr_Str = 19;
        haulCodes({{12, 53, 46}, {13, 54, 53}, {14, 85, 41}, {15, 86, 85}});
    } else if (Var_Dannyh == 2) {
        Kol_Pol_Gr_Str = 20;
        haulCodes({{16, -1, 27}, {17, 42, -1}, {18, 43, 42}, {19, 85, -1}});
        for (unsigned s = 336; s <= 342; ++s) sectionAt(s, where).f_kod_stanz = 27;
        sectionAt(18, where).f_kod_stanz = 37;
        // Set only for a fresh start; with a save file present the hauls are left as they are.
        if (!est_save)
            for (unsigned h : {2u, 8u, 10u, 15u}) haulAt(h, where).f_napr_zad = 1;
    }
}

void ResetLayoutReader() {
    Gorl_Stanz.clear();
    Podhod_Form.clear();
}

// A failure leaves the tables filled up to the point of the error, so they may be used only after
// a true result. The next call empties them before reading.
bool LoadLayout(const std::string& content, bool est_save) {
    try {
        load(content, est_save);
        ForgetTrackIndex();  // the reader may have looked sections up before every track was in
        return true;
    } catch (const LoadError& e) {
        Osh_Dannyh = 1;
        // LoadError is handled apart from other exceptions because it carries a caption and a
        // choice of window, which the general handler does not use.
        if (e.vid == LoadError::Vid::Dialog) platform::showErrorDialog(e.what());
        else platform::showBox(e.caption, e.what(), platform::BoxIcon::Error);
    } catch (const std::exception& e) {
        Osh_Dannyh = 1;
        showDataError(e.what());
    }
    return false;
}

bool LoadLayout() {
    std::string content;
    try {
        content = platform::readFile("Data.dat");
    } catch (const std::exception& e) {
        Osh_Dannyh = 1;
        showDataError(e.what());
        return false;
    }
    // Only the presence of the save file matters here: it switches off the starting states that
    // readStations and ApplyVariantPatches would set.
    return LoadLayout(content, platform::fileExists("Save.sav"));
}

}  // namespace dnc
