#pragma once
// Texts the system shows: month names, durations, padding, capitals, station names in a
// grammatical form, and the model date. All texts are UTF-8; lengths count characters.
#include <cstdint>
#include <string>

namespace dnc {

// Month names, nominative and genitive; any other month shows the error dialog and leaves text
// as it was.
void ConvertMes(int32_t month, std::string& text);
void ConvertMesRod(int32_t month, std::string& text);

// H:MM:SS, hours unpadded ("1:02:05"); a negative duration gets a leading "-".
std::string SekVStr(int32_t seconds);

// pad put in front of text until it is at least length characters long (an empty pad adds
// nothing).
std::string DopolnStr(const std::string& text, const std::string& pad, int32_t length);

// Upper case of the Cyrillic letters of code page 1251 (а..я, ё); everything else unchanged.
std::string ZaglavStr(const std::string& text);
// The first character in capitals followed by at most 100 further characters.
std::string ZaglavBukva(const std::string& text);

// A name template of the name block in form 0..6: 0 nominative, 1 nominative keeping "&",
// 2 "по " + dative, 3 "на " + prepositional, 4 "до " + genitive, 5 "с " + genitive,
// 6 prepositional without a preposition. Groups "(А/Б/В/Г)" give the form's ending.
std::string NameFromPattern(const std::string& pattern, int32_t form);
// The name of station code from the name block of Data.dat in that form; a code without a name
// string is a data error.
void NazvStanzPadezh(int32_t code, int32_t form, std::string& text);
std::string NazvStanzPadezh(int32_t code, int32_t form);

// The next day, as day * 100 + month (February has 28 days, 31 December is followed by 1 January).
int32_t SledData(int32_t day, int32_t month);
// day * 100 + month as month * 100 + day: a key that orders dates within the year.
int32_t KonvData(int32_t date);

}  // namespace dnc
