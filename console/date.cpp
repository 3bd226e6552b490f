/*
 * Turns the typed day and the chosen month into the shared date Mesyaz and Den; a refused day is
 * corrected in the caller's string and leaves the shared date untouched.
 */
#include "console/date.h"

#include "core/clock.h"
#include "platform/messages.h"

namespace dnc {

const char* const MonthsGenitive[12] = {"января", "февраля", "марта",    "апреля",
                                     "мая",    "июня",    "июля",     "августа",
                                     "сентября", "октября", "ноября", "декабря"};

int MonthLength(int month) {
    switch (month) {
        case 2: return 28;
        case 4: case 6: case 9: case 11: return 30;
        default: return 31;
    }
}

namespace {
void warn(const std::string& text) {
    platform::showBox("Предупреждение", text, platform::BoxIcon::Warning, platform::BoxButtons::Ok,
                      platform::BoxModality::System);
}
}  // namespace

bool TForm_Date_Button1Click(std::string& Edit_Den, int month) {
    for (char c : Edit_Den) {
        if (c < '0' || c > '9') {
            warn("Введено нецифровое значение в настройках");
            Edit_Den = "1";
            return false;
        }
    }
    int L = MonthLength(month);
    // Only the value matters: a long run of digits is simply too large.
    int den = 0;
    for (char c : Edit_Den) {
        den = den * 10 + (c - '0');
        // Stopping past 99 keeps den from overflowing; 100 or more is above every month length, so
        // it is still refused.
        if (den > 99) break;
    }
    if (den > L) {
        warn("Дата не должна быть больше " + std::to_string(L));
        Edit_Den = std::to_string(L);
        return false;
    }
    // An empty field gets here too, since the digit check finds nothing wrong in it.
    if (den == 0) {
        den = 1;
        Edit_Den = "1";
    }
    // No month becomes January; MonthLength gave 31 for it as well, so the day still fits.
    if (month < 1 || month > 12) month = 1;
    Mesyaz = uint8_t(month);
    Den = uint8_t(den);
    return true;
}

}  // namespace dnc
