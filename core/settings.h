#pragma once
// The settings of the system, one field per control of the settings window, which edits them;
// every part reads the value it needs when it needs it. Most are kept in Kavo.ini; the
// simulation options travel in bytes 18..25 of the state header.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/settings_file.h"

namespace dnc {

struct SettingsRecord {
    // Kavo.ini, section Setting
    bool CheckBox_Sohr_Kajd = true;
    bool CheckBox_Sohr_GID = true;
    bool CheckBox_Ne_skrivat_menu = true;
    bool CheckBox_Bez_Zagol = false;
    bool CheckBox_Dokl = true;
    bool CheckBox_Golos = true;
    bool CheckBox_Vse_Blok_Uch = false;
    bool CheckBox_Use_Lamp_ZM = true;
    bool CheckBox_Vosstan_Usk = false;
    bool CheckBox_Zakr_Soobsh = false;
    int32_t SpinEdit_Sohr_Kajd_Min = 10;
    int32_t SpinEdit_Vsego_Zagr = 10;
    int32_t SpinEdit_Vsego_File = 10;
    int32_t SpinEdit_Vid = 1;
    int32_t SpinEdit_Fon_Blue = 80;
    int32_t SpinEdit_Fon_Green = 128;
    int32_t SpinEdit_Fon_Red = 80;
    int32_t SpinEdit_Sbros_Usk = 1;
    int32_t SpinEdit_Nach_Usk = 1;
    int32_t SpinEdit_Zakr_Soobsh_Sek = 3;
    int32_t TrackBar_Yarkost = 100;
    // section Manip
    bool CheckBox_Not_Hide_Manip = true;
    bool CheckBox_Hide_Manip = false;
    bool CheckBox_Podskazki = true;
    // section Graf
    int32_t SpinEdit_Line_Vrem_Shir = 1;
    int32_t SpinEdit_Line_Vrem_Col_Blue = 250;
    int32_t SpinEdit_Line_Vrem_Col_Green = 250;
    int32_t SpinEdit_Line_Vrem_Col_Red = 0;
    bool CheckBox_Ne_Zakr_GID = false;
    // The simulation tab: state header bytes 18..25
    bool CheckBox_Avtom_Formir = true;
    int32_t SpinEdit_Max_Opozd_Pass = 2;
    int32_t SpinEdit_Max_Opozd_Gruz = 5;
    int32_t SpinEdit_Sr_Opozd_Pass = 2;
    int32_t SpinEdit_Sr_Opozd_Gruz = 5;
    int32_t SpinEdit_Avt_Form_Nij = 2;
    int32_t SpinEdit_Avt_Form_Sever = 5;
    bool CheckBox_Avt_Form_Sredn = true;
};

extern SettingsRecord Nastr;

// One key of Kavo.ini: its section, its name and the field it fills, with the field's range.
struct SettingsKey {
    const char* section;
    const char* key;
    bool SettingsRecord::*flag;     // a check box, or nullptr
    int32_t SettingsRecord::*number; // a spin edit or the track bar, or nullptr
    int32_t min, max;        // max 0 for SpinEdit_Vid: the number of views
};
extern const SettingsKey SettingsKeys[29];  // in the order they are read and written

// The range of an integer setting; SpinEdit_Vid runs 1..the number of diagram views (at least 1).
int32_t SettingMax(const SettingsKey& k);
// Holds v within the key's range.
int32_t ClampSetting(const SettingsKey& k, int32_t v);

// The settings file object, from the settings window's creation until the main window closes.
extern std::unique_ptr<platform::SettingsFile> Ini_Nastr;
// Where Kavo.ini is read and where it is written.
struct SettingsPaths {
    std::string read, write;
};
// Kavo.ini lies beside the program (in programDir) and is read and written there. What cannot
// be written there (the file or, without a file, the folder is not writable) is written to
// userDir instead, the file beside the program still read; once a file is in userDir it is read
// in preference from then on.
SettingsPaths settingsPaths(const std::string& programDir, const std::string& userDir,
                            const std::function<bool(const std::string&)>& writable);
// The same for this program and this user; creates the user's folder when it is to be written.
SettingsPaths SettingsFilePaths();
// Reads the 29 keys into Nastr (defaults for what is missing or not a number, values held in
// their ranges); Usk_Posl from the default speed-up.
void ReadSettings(const platform::SettingsFile& f);
// Writes the 29 keys in order.
void WriteSettings(platform::SettingsFile& f);

// The simulation options in the state header (31 bytes).
void WriteOptionsToHeader(uint8_t* header);
void ReadOptionsFromHeader(const uint8_t* header);

// The background of the graph sheets: silver when the layout's graph flag is 1, else white.
extern uint32_t Zvet_Fona_Graf;

// The model's part of the settings window's creation: the graph background, the simulation
// options (from the restored state header when Save.sav exists), Ini_Nastr on path (written to
// writePath when one is given) and its keys.
void CreateSettings(const std::string& path, const std::string& writePath = {});

// Handlers of the settings window that work on the model.
void Button_SbrosClick();   // standard background
void Button_SluchClick();   // random delays and automatic trains
void SpinEdit_Nach_UskChange(int32_t v);
void SpinEdit_Sohr_Kajd_MinChange(int32_t v);
// The two manipulator boxes never stay both ticked; returns whether the keypad is to be shown
// (true), hidden (false). The window acts on it.
bool CheckBox_Not_Hide_ManipClick(bool ticked);
void CheckBox_Hide_ManipClick(bool ticked);
// The ЗМ lamps of every station brought up to date (ticked) or grey (cleared).
void CheckBox_Use_Lamp_ZMClick(bool ticked);

// The time line of the graphs: its colour (0xBBGGRR) from the three spin edits, and whether the
// point (column x of 0..1, row y) of a time-line image is drawn in it; the rest is transparent.
uint32_t TimeLineColour();
bool OnTimeLine(int x, int y);

void ResetSettings();

}  // namespace dnc
