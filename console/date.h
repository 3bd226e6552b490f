#pragma once
// The date dialog's check of its inputs: the day field and the month chosen from the list.
#include <string>

namespace dnc {

extern const char* const MonthsGenitive[12];  // "января" .. "декабря"

// Days of a month 1..12; 31 for 0 (no month chosen). February always has 28.
int MonthLength(int month);

// "OK" of the date dialog. Edit_Den is the day field (corrected in place when refused or 0);
// month is the month chosen from the list, 1..12, or 0 when none was (typed text counts as none).
// Warns with a box and returns false when the dialog must stay open; else sets Den and Mesyaz.
bool TForm_Date_Button1Click(std::string& Edit_Den, int month);

}  // namespace dnc
