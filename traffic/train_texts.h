#pragma once
// The set phrases in which the staff name trains, the train colours of the graphs and the
// locomotive types with their lengths.
#include <cstdint>
#include <string>
#include <variant>

#include "core/poezd.h"

namespace dnc {

// The consist phrase with the verb of the form: 0 "выставляю ", 1 "готов ", 2 "выставлен ",
// any other "выставить "; feminine nouns bring their own verb. Replaces the text.
void TextVidSostava(uint8_t kind, uint8_t category, uint8_t locoType, uint8_t grammaticalCase, std::string& text);
// TextVidSostava with the train's kind, category and head-end locomotive type.
void TextZadanPoezda(const TRec_Poezd& p, int32_t grammaticalCase, std::string& text);
// The description of a train, always led by a space.
void OpisPoezda(const TRec_Poezd& p, std::string& text);
// The special-condition words; form 1 puts " " before them, form 2 ", ".
void TextOsobPoezda(const TRec_Poezd& p, uint8_t grammaticalCase, std::string& text);
// The train's colour on the graphs, 0xBBGGRR.
uint32_t VichZvetPoezda(const TRec_Poezd& p);

// A locomotive type's length in dm (flag 0) or series name (any other flag). An unknown type
// shows the error dialog and gives a length of 0 or an empty name.
void VichDlinaITipLok(uint8_t type, uint8_t flag, std::variant<int32_t, std::string>& result);
// The two answers of VichDlinaITipLok as plain values.
int32_t LocomotiveLength(uint8_t type);
std::string LocomotiveSeries(uint8_t type);

}  // namespace dnc
