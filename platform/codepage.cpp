/*
 * Converts whole strings between code page 1251 and UTF-8 with iconv, opening and closing a
 * converter on each call, and throws rather than return a partial or altered text.
 */
#include "platform/codepage.h"

#include <cerrno>
#include <iconv.h>

namespace dnc::platform {

namespace {

std::string convert(std::string_view in, const char* to, const char* from) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) throw CodepageError(std::string("no converter from ") + from);
    // Room for any result in one iconv call: a 1251 byte takes at most three bytes in UTF-8, and
    // the other way text never grows.
    std::string out(in.size() * 4 + 4, '\0');
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    char* dst = out.data();
    size_t dstLeft = out.size();
    size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    // Saved first, since iconv_close may change errno.
    int err = errno;
    iconv_close(cd);
    if (r == static_cast<size_t>(-1) || r > 0) {
        // iconv counts irreversible conversions in r: those are substitutions, so refuse them too.
        size_t at = in.size() - srcLeft;
        throw CodepageError(std::string("cannot convert byte ") + std::to_string(at) + " from " +
                            from + (err == EILSEQ || r > 0 ? ": invalid character" : ""));
    }
    out.resize(out.size() - dstLeft);
    return out;
}

}  // namespace

std::string cp1251ToUtf8(std::string_view in) { return convert(in, "UTF-8", "CP1251"); }
std::string utf8ToCp1251(std::string_view in) { return convert(in, "CP1251", "UTF-8"); }

}  // namespace dnc::platform
