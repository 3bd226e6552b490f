#include "console/zadan_dsp.h"

namespace dnc {

std::string Put_Str(int n, const std::string& shablon) {
    const size_t star = shablon.find('*');
    std::string pre = star == std::string::npos ? shablon : shablon.substr(0, star);
    const std::string post = star == std::string::npos ? "" : shablon.substr(star + 1);
    std::string r = pre;
    if (shablon.rfind("с", 0) == 0 && (n == 2 || n == 102)) r.insert(2, "о");
    if (n < 101) r += (n == 1 ? "I" : std::to_string(n)) + post;
    else if (n == 101) r += "IА";
    else r += std::to_string(n - 100) + "А";
    if (!shablon.empty() && n < 100) r += post == "-й" ? " путь" : " пути";
    return r;
}

}  // namespace dnc
