#pragma once
// The state image as every record reads and writes it: the image itself, its header, and the
// streams a record's writer and reader use. Numbers wider than a byte are big-endian. The
// building, saving and restoring of the whole image are the program's (app/state_file.h), above
// every record they write.
#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace dnc {

inline std::string Potok_Sost;            // the state image
inline std::array<uint8_t, 31> Mas_Sost{};  // the state header, section 01
inline uint8_t Sohr_Razresh = 0;            // 1: the file step of SohrSost is taken

// The image ends inside a record, or holds a value the model cannot take.
class StateFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Appends to an image.
class StateWriter {
public:
    explicit StateWriter(std::string& s) : s_(s) {}
    void u8(uint8_t v) { s_.push_back(static_cast<char>(v)); }
    void u16(uint16_t v) {
        u8(static_cast<uint8_t>(v >> 8));
        u8(static_cast<uint8_t>(v));
    }
    void u32(uint32_t v) {
        u16(static_cast<uint16_t>(v >> 16));
        u16(static_cast<uint16_t>(v));
    }
    void zapolnit(size_t n, uint8_t v) { s_.append(n, static_cast<char>(v)); }
    size_t razmer() const { return s_.size(); }

private:
    std::string& s_;
};

// Reads an image from a position; a read past the end throws StateFormatError.
class StateReader {
public:
    explicit StateReader(const std::string& s, size_t pos = 0) : s_(s), pos_(pos) {}
    uint8_t u8() {
        nujno(1);
        return static_cast<uint8_t>(s_[pos_++]);
    }
    uint16_t u16() {
        uint16_t hi = u8();
        return static_cast<uint16_t>(hi << 8 | u8());
    }
    uint32_t u32() {
        uint32_t hi = u16();
        return hi << 16 | u16();
    }
    void propustit(size_t n) {
        nujno(n);
        pos_ += n;
    }
    size_t pos() const { return pos_; }
    size_t ostalos() const { return s_.size() - pos_; }

private:
    void nujno(size_t n) const {
        if (s_.size() - pos_ < n) throw StateFormatError("Неверный формат файла загрузки.");
    }
    const std::string& s_;
    size_t pos_;
};

// A record's fields are listed once, in image order, in a template that takes either of these
// two: the writer's side writes each field at its width, the reader's side fills it.
struct ImageOut {
    StateWriter& z;
    void operator()(uint8_t v) { z.u8(v); }
    void operator()(int8_t v) { z.u8(static_cast<uint8_t>(v)); }
    void operator()(uint16_t v) { z.u16(v); }
    void operator()(uint32_t v) { z.u32(v); }
    void operator()(int32_t v) { z.u32(static_cast<uint32_t>(v)); }
    void low24(uint32_t v) {  // the low 24 bits, high byte first
        z.u8(static_cast<uint8_t>(v >> 16));
        z.u16(static_cast<uint16_t>(v));
    }
    void pad(size_t n) { z.zapolnit(n, 0); }
};

struct ImageIn {
    StateReader& c;
    void operator()(uint8_t& v) { v = c.u8(); }
    void operator()(int8_t& v) { v = static_cast<int8_t>(c.u8()); }
    void operator()(uint16_t& v) { v = c.u16(); }
    void operator()(uint32_t& v) { v = c.u32(); }
    void operator()(int32_t& v) { v = static_cast<int32_t>(c.u32()); }
    void low24(uint32_t& v) {
        const uint32_t hi = c.u8();
        v = hi << 16 | c.u16();
    }
    void pad(size_t n) { c.propustit(n); }
};

inline constexpr const char* StateFileName = "Save.sav";
inline constexpr const char* FormatErrorText = "Неверный формат файла загрузки.";
inline constexpr const char* VersionErrorText =
    "Неверный формат файла загрузки. Удалите все файлы с\rрасширением sav перед следующим "
    "запуском программы.";

}  // namespace dnc
