#pragma once
// The state image as every record reads and writes it: the image itself, its header, and the
// streams a record's writer and reader use. Numbers wider than a byte are big-endian. The
// building, saving and restoring of the whole image are the program's (app/state_file.h), above
// every record they write.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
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

// Appends to an image. A plain writer keeps the string whole after every value. A building
// writer (the whole image, rebuilt every model second) grows the string ahead in large steps and
// writes into it directly; the string holds the bytes written only once the writer has ended or
// finish() was called. Both write the same bytes.
class StateWriter {
public:
    enum class Mode { Plain, Building };
    explicit StateWriter(std::string& s, Mode mode = Mode::Plain) : s_(s), pos_(s.size()) {
        if (mode == Mode::Building) {
            building_ = true;
            grow(0);
        }
    }
    ~StateWriter() { finish(); }
    StateWriter(const StateWriter&) = delete;
    StateWriter& operator=(const StateWriter&) = delete;

    void u8(uint8_t v) {
        if (pos_ < end_) {
            p_[pos_++] = static_cast<char>(v);
            return;
        }
        slow(&v, 1);
    }
    void u16(uint16_t v) {
        const uint8_t b[2] = {static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)};
        put(b);
    }
    void u32(uint32_t v) {
        const uint8_t b[4] = {static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16),
                              static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)};
        put(b);
    }
    void fill(size_t n, uint8_t v) {
        if (!building_) {
            s_.append(n, static_cast<char>(v));
            pos_ = s_.size();
            return;
        }
        if (pos_ + n > end_) grow(n);
        std::memset(p_ + pos_, v, n);
        pos_ += n;
    }
    void bytes(const uint8_t* b, size_t n) {
        if (pos_ + n <= end_) {
            std::memcpy(p_ + pos_, b, n);
            pos_ += n;
            return;
        }
        slow(b, n);
    }
    size_t size() const { return building_ ? pos_ : s_.size(); }
    // Cuts the string to the bytes written; a building writer writes on after it as a plain one.
    void finish() {
        if (!building_) return;
        s_.resize(pos_);
        building_ = false;
        p_ = nullptr;
        end_ = 0;
    }

private:
    template <size_t N>
    void put(const uint8_t (&b)[N]) {
        if (pos_ + N <= end_) {
            std::memcpy(p_ + pos_, b, N);
            pos_ += N;
            return;
        }
        slow(b, N);
    }
    [[gnu::noinline]] void slow(const uint8_t* b, size_t n) {
        if (!building_) {
            s_.append(reinterpret_cast<const char*>(b), n);
            pos_ = s_.size();
            return;
        }
        grow(n);
        std::memcpy(p_ + pos_, b, n);
        pos_ += n;
    }
    // Room for at least n more bytes; the string's length is the room.
    [[gnu::noinline]] void grow(size_t n) {
        const size_t want = std::max({pos_ + n, 2 * s_.size(), s_.capacity(), size_t{4096}});
        s_.resize(want);
        p_ = s_.data();
        end_ = s_.size();
    }

    std::string& s_;
    size_t pos_;
    char* p_ = nullptr;
    size_t end_ = 0;  // 0 for a plain writer: every value goes through the string
    bool building_ = false;
};

// A record put together in place, appended to an image whole with StateWriter::bytes. Writing
// past its room throws.
template <size_t N>
class StateRecord {
public:
    void u8(uint8_t v) {
        room(1);
        b_[n_++] = v;
    }
    void u16(uint16_t v) {
        room(2);
        b_[n_++] = static_cast<uint8_t>(v >> 8);
        b_[n_++] = static_cast<uint8_t>(v);
    }
    void u32(uint32_t v) {
        u16(static_cast<uint16_t>(v >> 16));
        u16(static_cast<uint16_t>(v));
    }
    void fill(size_t n, uint8_t v) {
        room(n);
        std::memset(b_ + n_, v, n);
        n_ += n;
    }
    const uint8_t* data() const { return b_; }
    size_t size() const { return n_; }

private:
    void room(size_t n) const {
        if (N - n_ < n) throw std::length_error("StateRecord: the record outgrows its room");
    }
    uint8_t b_[N];
    size_t n_ = 0;
};

// Reads an image from a position; a read past the end throws StateFormatError.
class StateReader {
public:
    explicit StateReader(const std::string& s, size_t pos = 0) : s_(s), pos_(pos) {}
    uint8_t u8() {
        need(1);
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
    void skip(size_t n) {
        need(n);
        pos_ += n;
    }
    size_t pos() const { return pos_; }
    size_t remaining() const { return s_.size() - pos_; }

private:
    void need(size_t n) const {
        if (s_.size() - pos_ < n) throw StateFormatError("Неверный формат файла загрузки.");
    }
    const std::string& s_;
    size_t pos_;
};

// A record's fields are listed once, in image order, in a template that takes either of these
// two: the writer's side writes each field at its width (to an image or a StateRecord), the
// reader's side fills it.
template <class W>
struct ImageOutTo {
    W& z;
    void operator()(uint8_t v) { z.u8(v); }
    void operator()(int8_t v) { z.u8(static_cast<uint8_t>(v)); }
    void operator()(uint16_t v) { z.u16(v); }
    void operator()(uint32_t v) { z.u32(v); }
    void operator()(int32_t v) { z.u32(static_cast<uint32_t>(v)); }
    void low24(uint32_t v) {  // the low 24 bits, high byte first
        z.u8(static_cast<uint8_t>(v >> 16));
        z.u16(static_cast<uint16_t>(v));
    }
    void pad(size_t n) { z.fill(n, 0); }
};
using ImageOut = ImageOutTo<StateWriter>;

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
    void pad(size_t n) { c.skip(n); }
};

inline constexpr const char* StateFileName = "Save.sav";
inline constexpr const char* FormatErrorText = "Неверный формат файла загрузки.";
inline constexpr const char* VersionErrorText =
    "Неверный формат файла загрузки. Удалите все файлы с\rрасширением sav перед следующим "
    "запуском программы.";

}  // namespace dnc
