#pragma once
// Code page 1251 at the edges (Data.dat, the settings file); UTF-8 inside.
#include <stdexcept>
#include <string>
#include <string_view>

namespace dnc::platform {

class CodepageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Both throw CodepageError on a byte or character the other side has no place for.
std::string cp1251ToUtf8(std::string_view in);
std::string utf8ToCp1251(std::string_view in);

}  // namespace dnc::platform
