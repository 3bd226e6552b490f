#pragma once
// The state image and the state file Save.sav: ten marked sections of the model's changing
// state, rebuilt every model second, written by the automatic save and the close, dumped on an
// internal error, and read back at start-up into the model built from Data.dat. Numbers wider
// than a byte are big-endian.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

namespace dnc {

extern std::string Potok_Sost;            // the state image
extern std::array<uint8_t, 31> Mas_Sost;  // the state header, section 01
extern uint8_t Sohr_Razresh;              // 1: the file step of SohrSost is taken

// The image ends inside a record, or holds a value the model cannot take.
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

// ---- What other modules give the state file ----

// A header field owned by a Part not built yet (speed graph, order number, automatic
// formation): its getter is read at each rebuild, after the fields the state module fills
// itself. A byte without a source keeps its value (zero, or as restored). Replaced by a direct
// write in ZapolnitMasSost when the owner lands.
void UstIstochnikSost(int bajt, int shirina, std::function<uint32_t()> znach);


// ---- Rebuild and save ----

inline constexpr const char* Fajl_Sost = "Save.sav";
inline constexpr const char* Tekst_Format = "Неверный формат файла загрузки.";
inline constexpr const char* Tekst_Versiya =
    "Неверный формат файла загрузки. Удалите все файлы с\rрасширением sav перед следующим "
    "запуском программы.";

void ZapolnitMasSost();
// Rebuilds Potok_Sost from the model.
void PostroitObrazSost();
// Rebuilds the image; with files = 1 also writes Save.sav (rotating the older copies) and the
// graph pictures, unless saving is not allowed or a data error has been reported.
void SohrSost(uint8_t files);
// The older copies: numbered Save01.sav .. SaveNN.sav, or Save.bak when n is 0.
void RotaciyaSohr(int n);
// The tick's step at tenth 0: rebuild, and the automatic save when it is due.
void ShagSohrSost();

// ---- Restore ----

enum class RezVosst { Net_Fajla, Vosstanovleno, Oshibka };

// Reads an image into the model built from Data.dat. Throws EFormatSost on a format error;
// returns false on a version error.
bool ChtenObrazSost(const std::string& data);
// The start-up step: no Save.sav is a fresh start; a bad one is shown, Osh_Dannyh := 1.
RezVosst VosstSost();

// Returns the state module's globals to their start values; every header source is dropped.
void SbrosSost();

}  // namespace dnc
