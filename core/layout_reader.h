#pragma once
// The reader of Data.dat: pass 1 into the number and string arrays, pass 2 into the layout lists.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace dnc {

// A duty officer's throat as Data_Gorl_Stanz gives it (the task list is built from these).
struct TRec_Gorl_Stanz {
    uint8_t f_kod_stanz = 0;
    uint8_t f_napr = 0;
    uint8_t f_nom_per = 0;
    uint8_t f_stanz_min = 0;
    uint8_t f_stanz_max = 0;
};

// A formation queue as Data_Podhod_Form gives it.
struct TRec_Podhod_Form {
    uint8_t f_kod_stanz = 0;
    uint8_t f_napr = 0;
    uint8_t f_stranica = 0;
};

extern std::vector<TRec_Gorl_Stanz> Gorl_Stanz;    // in block order
extern std::vector<TRec_Podhod_Form> Podhod_Form;  // in block order

// When the throats and when the queues have been read, at their places in the load, the task
// list and the queue array are built from the records above; a throw is a data error.

// Loads "Data.dat" of the current folder into the model. On the first error its message is shown,
// Osh_Dannyh := 1 and false is returned; the warnings of the load are shown and the load goes on.
bool LoadLayout();
// The same over the file's bytes (code page 1251); est_save tells whether Save.sav exists.
bool LoadLayout(const std::string& content, bool est_save);

// The patches of the data-set variant made right after the hauls are read.
void ApplyVariantPatches(bool est_save);

void ResetLayoutReader();

}  // namespace dnc
