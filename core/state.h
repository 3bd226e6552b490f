#pragma once
// The state image: the bytes that Save.sav and the error dump hold. Numbers wider than a byte are
// big-endian.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace dnc {

extern std::string Potok_Sost;  // the state image; empty until the first rebuild or restore

// The image ends inside a record: the file is not one that this layout wrote.
class EFormatSost : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Appends to an image.
class TZapisSost {
public:
    explicit TZapisSost(std::string& s) : s_(s) {}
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

// Reads an image from a position; a read past the end throws EFormatSost.
class TChtenSost {
public:
    explicit TChtenSost(const std::string& s, size_t pos = 0) : s_(s), pos_(pos) {}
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
        if (s_.size() - pos_ < n) throw EFormatSost("Неверный формат файла загрузки.");
    }
    const std::string& s_;
    size_t pos_;
};

// Returns the state module's globals to their start values.
void SbrosSost();

}  // namespace dnc
