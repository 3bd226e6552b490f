/*
 * Keeps the settings in the global Nastr and moves them between it, Kavo.ini and the state header.
 * Two tables of member pointers drive the copying, SettingsKeys for the ini file and OptionBytes
 * for header bytes 18..25, and no field is in both. CreateSettings fills the header options first,
 * then opens Ini_Nastr and calls ReadSettings; the layout and, when Save.sav exists, Mas_Sost must
 * be loaded before it. The click and change handlers alter Nastr and the values tied to it but
 * leave the file alone; WriteSettings copies the keys out.
 */
#include "core/settings.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <unistd.h>

#include "core/clock.h"
#include "core/data_file.h"
#include "core/lamps.h"
#include "core/layout.h"
#include "core/state.h"
#include "platform/files.h"
#include "platform/system.h"

namespace dnc {

SettingsRecord Nastr;
std::unique_ptr<platform::SettingsFile> Ini_Nastr;
uint32_t Zvet_Fona_Graf = 0xFFFFFF;

// Blue goes into the high byte and red into the low one: the defaults 250, 250 and 0 give
// 0xFAFA00. A field above 255 would spill into the next colour.
uint32_t TimeLineColour() {
    return uint32_t(Nastr.SpinEdit_Line_Vrem_Col_Blue) << 16 |
           uint32_t(Nastr.SpinEdit_Line_Vrem_Col_Green) << 8 |
           uint32_t(Nastr.SpinEdit_Line_Vrem_Col_Red);
}

bool OnTimeLine(int x, int y) {
    // A dotted pen: every other pixel; the second column only for a width of 2.
    if (x == 0) return y % 2 == 0;
    // The same row test as column 0, so a width of 2 draws pairs on rows 0, 2, 4 and leaves the
    // odd rows clear.
    if (x == 1) return Nastr.SpinEdit_Line_Vrem_Shir == 2 && y % 2 == 0;
    return false;
}

// The key name is also the tail of the field name, so renaming a field here renames its key in
// Kavo.ini and old files lose that value. Exactly one of the two member pointers is set, and that
// tells the loops below the type. Yarkost is spelled out because its field begins with TrackBar_.
#define B(sek, k) {sek, #k, &SettingsRecord::CheckBox_##k, nullptr, 0, 1}
#define I(sek, k, lo, hi) {sek, #k, nullptr, &SettingsRecord::SpinEdit_##k, lo, hi}

const SettingsKey SettingsKeys[29] = {
    B("Setting", Sohr_Kajd),
    B("Setting", Sohr_GID),
    B("Setting", Ne_skrivat_menu),
    B("Setting", Bez_Zagol),
    B("Setting", Dokl),
    B("Setting", Golos),
    B("Setting", Vse_Blok_Uch),
    B("Setting", Use_Lamp_ZM),
    B("Setting", Vosstan_Usk),
    B("Setting", Zakr_Soobsh),
    I("Setting", Sohr_Kajd_Min, 1, 240),
    I("Setting", Vsego_Zagr, 1, 99),
    I("Setting", Vsego_File, 1, 99),
    I("Setting", Vid, 1, 0),
    I("Setting", Fon_Blue, 0, 255),
    I("Setting", Fon_Green, 0, 255),
    I("Setting", Fon_Red, 0, 255),
    I("Setting", Sbros_Usk, 1, 10),
    I("Setting", Nach_Usk, 1, 100),
    I("Setting", Zakr_Soobsh_Sek, 1, 10),
    {"Setting", "Yarkost", nullptr, &SettingsRecord::TrackBar_Yarkost, 50, 150},
    B("Manip", Not_Hide_Manip),
    B("Manip", Hide_Manip),
    B("Manip", Podskazki),
    I("Graf", Line_Vrem_Shir, 1, 2),
    I("Graf", Line_Vrem_Col_Blue, 0, 250),
    I("Graf", Line_Vrem_Col_Green, 0, 250),
    I("Graf", Line_Vrem_Col_Red, 0, 250),
    B("Graf", Ne_Zakr_GID),
};

#undef B
#undef I

int32_t SettingMax(const SettingsKey& k) {
    // With no views loaded the answer is 1, not 0, so the range never turns into 1..0. Vid_Res has
    // to be filled before the keys are read, or a stored view 3 is held to 1.
    if (k.max == 0) return Vid_Res.empty() ? 1 : int32_t(Vid_Res.size());
    return k.max;
}

int32_t ClampSetting(const SettingsKey& k, int32_t v) {
    int32_t hi = SettingMax(k);
    if (v < k.min) return k.min;
    if (v > hi) return hi;
    return v;
}

SettingsPaths settingsPaths(const std::string& programDir, const std::string& userDir,
                            const std::function<bool(const std::string&)>& writable) {
    namespace fs = std::filesystem;
    // Passing ec makes a path that cannot be examined count as "no file" instead of throwing.
    std::error_code ec;
    const std::string beside = (fs::path(programDir) / "Kavo.ini").string();
    const std::string user = (fs::path(userDir) / "Kavo.ini").string();
    if (fs::is_regular_file(user, ec)) return {user, user};
    const bool besideExists = fs::is_regular_file(beside, ec);
    // An existing file is asked about itself, but a file still to be created needs write access to
    // its folder.
    if (writable(besideExists ? beside : programDir)) return {beside, beside};
    return {besideExists ? beside : user, user};
}

SettingsPaths SettingsFilePaths() {
    namespace fs = std::filesystem;
    std::error_code ec;
    // When the link cannot be read, programDir stays empty, writable answers false and both paths
    // end up in the user's folder.
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    const std::string programDir = ec ? std::string() : exe.parent_path().string();
    fs::path conf;
    // A variable that is set but empty counts as unset. The order is XDG_CONFIG_HOME, then .config
    // under HOME, then the temporary folder.
    if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x) conf = x;
    else if (const char* h = std::getenv("HOME"); h && *h) conf = fs::path(h) / ".config";
    else conf = fs::temp_directory_path(ec);
    conf /= "dnc";
    // Without the program's own place every file goes to the user's folder.
    auto writable = [&](const std::string& f) {
        return !programDir.empty() && access(f.c_str(), W_OK) == 0;
    };
    SettingsPaths p = settingsPaths(programDir.empty() ? conf.string() : programDir, conf.string(), writable);
    // rfind with position 0 is a "starts with" test: the folder is created only when the write
    // path lies in it.
    if (p.write.rfind(conf.string(), 0) == 0) fs::create_directories(conf, ec);
    return p;
}

void ReadSettings(const platform::SettingsFile& f) {
    SettingsRecord def;  // the controls' initial values are the defaults
    for (const SettingsKey& k : SettingsKeys) {
        if (k.flag) {
            // Nastr.*k.flag reads as Nastr.*(k.flag): the table row picks the field.
            Nastr.*k.flag = f.ReadBool(k.section, k.key, def.*k.flag);
        } else {
            int32_t v = f.ReadInteger(k.section, k.key, def.*k.number);
            // The clamp comes after the default is applied, so a hand-edited Sohr_Kajd_Min of 500
            // becomes 240 and 0 becomes 1.
            Nastr.*k.number = ClampSetting(k, v);
        }
    }
    // Both manipulator boxes ticked in a hand-edited file: the later one wins, as its click
    // clears the other.
    if (Nastr.CheckBox_Hide_Manip) Nastr.CheckBox_Not_Hide_Manip = false;
    // Usk_Posl is the initial speed-up counted from 0, so 1 gives 0. SpinEdit_Nach_UskChange keeps
    // the same relation.
    Usk_Posl = Nastr.SpinEdit_Nach_Usk - 1;
}

// Values go out as they stand, without a clamp; ReadSettings applies the ranges when they are next
// read.
void WriteSettings(platform::SettingsFile& f) {
    for (const SettingsKey& k : SettingsKeys) {
        if (k.flag) f.WriteBool(k.section, k.key, Nastr.*k.flag);
        else f.WriteInteger(k.section, k.key, Nastr.*k.number);
    }
}

namespace {
struct OptionByte {
    bool SettingsRecord::*flag;
    int32_t SettingsRecord::*number;
    int32_t min, max;
};
// Row i belongs to header byte 18 + i, so the order is part of the saved format: moving a row
// would give old states the wrong options. The upper limits also serve Button_SluchClick.
const OptionByte OptionBytes[8] = {
    {&SettingsRecord::CheckBox_Avtom_Formir, nullptr, 0, 1},
    {nullptr, &SettingsRecord::SpinEdit_Max_Opozd_Pass, 1, 12},
    {nullptr, &SettingsRecord::SpinEdit_Max_Opozd_Gruz, 1, 12},
    {nullptr, &SettingsRecord::SpinEdit_Sr_Opozd_Pass, 0, 10},
    {nullptr, &SettingsRecord::SpinEdit_Sr_Opozd_Gruz, 0, 10},
    {nullptr, &SettingsRecord::SpinEdit_Avt_Form_Nij, 0, 10},
    {nullptr, &SettingsRecord::SpinEdit_Avt_Form_Sever, 0, 10},
    {&SettingsRecord::CheckBox_Avt_Form_Sredn, nullptr, 0, 1},
};
int32_t clampByte(const OptionByte& b, int32_t v) { return v < b.min ? b.min : v > b.max ? b.max : v; }
}  // namespace

void WriteOptionsToHeader(uint8_t* header) {
    for (int i = 0; i < 8; ++i) {
        const OptionByte& b = OptionBytes[i];
        // The ranges end at 12 at most, so a number held in its range fits the byte without loss.
        header[18 + i] = b.flag ? uint8_t(Nastr.*b.flag ? 1 : 0) : uint8_t(Nastr.*b.number);
    }
}

void ReadOptionsFromHeader(const uint8_t* header) {
    // A byte of a saved state is held in its control's range, as the spin edit would hold it.
    for (int i = 0; i < 8; ++i) {
        // For Max_Opozd_Pass, with range 1..12, a stored 0 becomes 1 and a stored 200 becomes 12.
        // For a check box any nonzero byte means ticked.
        const OptionByte& b = OptionBytes[i];
        if (b.flag) Nastr.*b.flag = header[18 + i] != 0;
        else Nastr.*b.number = clampByte(b, header[18 + i]);
    }
}

void CreateSettings(const std::string& path, const std::string& writePath) {
    // The size is tested before the index, so a layout header too short to hold the flag gives
    // white.
    Zvet_Fona_Graf = Mas_Chisel.size() > LayoutHeader::GraphBackground && Mas_Chisel[LayoutHeader::GraphBackground] == 1 ? 0xC0C0C0 : 0xFFFFFF;
    // A restored state brings its own simulation options in its header.
    if (platform::fileExists("Save.sav")) {
        ReadOptionsFromHeader(Mas_Sost.data());
    } else {
        // These eight fields are not in SettingsKeys, so ReadSettings never touches them. Without
        // this branch a fresh start would keep the values of the session before.
        SettingsRecord def;
        Nastr.CheckBox_Avtom_Formir = def.CheckBox_Avtom_Formir;
        Nastr.SpinEdit_Max_Opozd_Pass = def.SpinEdit_Max_Opozd_Pass;
        Nastr.SpinEdit_Max_Opozd_Gruz = def.SpinEdit_Max_Opozd_Gruz;
        Nastr.SpinEdit_Sr_Opozd_Pass = def.SpinEdit_Sr_Opozd_Pass;
        Nastr.SpinEdit_Sr_Opozd_Gruz = def.SpinEdit_Sr_Opozd_Gruz;
        Nastr.SpinEdit_Avt_Form_Nij = def.SpinEdit_Avt_Form_Nij;
        Nastr.SpinEdit_Avt_Form_Sever = def.SpinEdit_Avt_Form_Sever;
        Nastr.CheckBox_Avt_Form_Sredn = def.CheckBox_Avt_Form_Sredn;
    }
    Ini_Nastr = std::make_unique<platform::SettingsFile>(path, writePath);
    ReadSettings(*Ini_Nastr);
}

// The same four values as the defaults in SettingsRecord, so a new default has to be entered in
// both places.
void Button_SbrosClick() {
    Nastr.TrackBar_Yarkost = 100;
    Nastr.SpinEdit_Fon_Blue = 80;
    Nastr.SpinEdit_Fon_Green = 128;
    Nastr.SpinEdit_Fon_Red = 80;
}

void Button_SluchClick() {
    // In this order: each takes 0..its maximum, then is held in its range.
    int32_t SettingsRecord::*const order[6] = {
        &SettingsRecord::SpinEdit_Sr_Opozd_Pass,  &SettingsRecord::SpinEdit_Sr_Opozd_Gruz,
        &SettingsRecord::SpinEdit_Max_Opozd_Pass, &SettingsRecord::SpinEdit_Max_Opozd_Gruz,
        &SettingsRecord::SpinEdit_Avt_Form_Nij,   &SettingsRecord::SpinEdit_Avt_Form_Sever};
    // The outer loop follows order, not OptionBytes, which fixes which field gets which random
    // number. For Max_Opozd_Pass R is called with 13, and a draw of 0 is raised to 1. The two
    // check boxes have a null number, match nothing and keep their state.
    for (auto p : order) {
        for (const OptionByte& b : OptionBytes)
            if (b.number == p) Nastr.*p = clampByte(b, int32_t(platform::R(uint32_t(b.max + 1))));
    }
}

void SpinEdit_Nach_UskChange(int32_t v) {
    if (v < 1) v = 1;
    if (v > 100) v = 100;
    Nastr.SpinEdit_Nach_Usk = v;
    Usk_Posl = v - 1;
}

// Any call, even with the value already set, puts Sek_Posle_Sohr back to 0.
void SpinEdit_Sohr_Kajd_MinChange(int32_t v) {
    Nastr.SpinEdit_Sohr_Kajd_Min = v < 1 ? 1 : v > 240 ? 240 : v;
    Sek_Posle_Sohr = 0;
}

// Ticking clears the other box, but unticking does not tick it, so both can be off.
bool CheckBox_Not_Hide_ManipClick(bool ticked) {
    Nastr.CheckBox_Not_Hide_Manip = ticked;
    if (ticked) Nastr.CheckBox_Hide_Manip = false;
    return ticked;
}

void CheckBox_Hide_ManipClick(bool ticked) {
    Nastr.CheckBox_Hide_Manip = ticked;
    if (ticked) Nastr.CheckBox_Not_Hide_Manip = false;
}

void CheckBox_Use_Lamp_ZMClick(bool ticked) {
    Nastr.CheckBox_Use_Lamp_ZM = ticked;
    auto lamp = [](uint16_t l, uint8_t z) { UstZvetLamp(l, z); };
    // The index starts at 1 and the lamps come in blocks of 8: i = 1 has lamps 3 and 6, i = 2 has
    // 11 and 14.
    for (int i = 1; i < Stanz.Count(); ++i) {
        TRec_Stanz* st = Stanz.GetItem(i);
        if (!st) continue;
        uint16_t l3 = uint16_t(8 * (i - 1) + 3), l6 = uint16_t(8 * (i - 1) + 6);
        if (!ticked) {
            lamp(l3, 0);
            lamp(l6, 0);
            continue;
        }
        // Lamp 3: column 1 in slot 1 or column 3 in slot 2; lamp 6: columns 2 and 4.
        auto colourAt = [&](int column1, int column2) -> int {
            // -1 means that no slot matched; the lamp is then not set at all and keeps its colour.
            int z = -1;
            const TRec_ZadMarshr* sl[2] = {st->f_zad_marsh1.get(), st->f_zad_marsh2.get()};
            int columns[2] = {column1, column2};
            for (int k = 0; k < 2; ++k) {
                // The tens digit of f_kl_nach is the column: 34 / 10 gives 3, which counts for
                // lamp 3 when it is in the second slot.
                const TRec_ZadMarshr* m = sl[k];
                // 2 is no slot state; the rule names it all the same.
                if (!m || m->f_kl_nach / 10 != columns[k] || (m->f_sost != SlotState::Request && m->f_sost != 2))
                    continue;
                // A train slot settles the colour at once, while a shunting slot is only noted, so
                // a train in slot 2 still outranks shunting in slot 1.
                if (m->f_vid == SlotKind::Train) return 3;
                if (m->f_vid == SlotKind::Shunting) z = 2;
            }
            return z;
        };
        int z3 = colourAt(1, 3), z6 = colourAt(2, 4);
        if (z3 >= 0) lamp(l3, uint8_t(z3));
        if (z6 >= 0) lamp(l6, uint8_t(z6));
    }
}

// Ini_Nastr is null afterwards and must not be used until CreateSettings has run again.
void ResetSettings() {
    Nastr = SettingsRecord{};
    Ini_Nastr.reset();
    Zvet_Fona_Graf = 0xFFFFFF;
}

}  // namespace dnc
