/*
 * Words a track number by splitting a template at its asterisk and putting the number between the
 * halves; the overload that returns a string gives an empty one when the template is refused.
 */
#include "console/zadan_dsp.h"

#include "platform/messages.h"

namespace dnc {

void Put_Str(int n, const std::string& shablon, std::string& fraza) {
    static const char* const dopustimye[] = {"с *-го", "на *-м", "на *-й", "*-й", "по *-му", ""};
    bool est = false;
    for (const char* d : dopustimye) est = est || shablon == d;
    if (!est) {
        platform::showBox("Ошибка", "Неверный параметр \"" + shablon + "\"", platform::BoxIcon::Error);
        return;
    }
    const size_t zv = shablon.find('*');
    const std::string pered = zv == std::string::npos ? shablon : shablon.substr(0, zv);
    const std::string posle = zv == std::string::npos ? std::string() : shablon.substr(zv + 1);
    std::string s = pered;
    // "с" is one byte in no encoding here: the template starts with its two UTF-8 bytes.
    if (shablon.rfind("с", 0) == 0 && (n == 2 || n == 102)) s = "со" + s.substr(std::string("с").size());
    // With "с *-го", 2 gives "со 2-го пути" and 102 gives "со 2А": from 101 on the ending and the
    // word for track are left out.
    if (n < 101) s += (n == 1 ? std::string("I") : std::to_string(n)) + posle;
    else if (n == 101) s += "IА";
    else s += std::to_string(n - 100) + "А";
    if (!shablon.empty() && n < 100) s += posle == "-й" ? " путь" : " пути";
    fraza = s;
}

std::string Put_Str(int n, const std::string& shablon) {
    std::string s;
    Put_Str(n, shablon, s);
    return s;
}

}  // namespace dnc
