/*
 * Turns the numeric codes of a train record into the staff's Russian phrases, a graph colour and
 * locomotive data. The text functions replace the caller's string, and a number picks the
 * grammatical form. Consist phrases draw on one word table, so a new category needs its words
 * there and, separately, in the description and colour switches. The locomotive lookup alone has
 * an effect beyond its result: an unknown type stops the clock and opens an error dialog.
 */
#include "traffic/train_texts.h"

#include <cmath>

#include "core/clock.h"
#include "platform/messages.h"

namespace dnc {

namespace {

// The word of a category after the verb of form 0, and for the other forms either the same
// word after their verb or, for feminine nouns, three whole phrases (forms 1, 2, other).
struct CategoryWords {
    const char* form0 = "";
    // Null here sends forms 1, 2 and other to the feminine phrases, so an entry with null must
    // fill all three of them.
    const char* others = nullptr;  // verb + this word
    const char* feminine[3] = {nullptr, nullptr, nullptr};
};

CategoryWords wordsOf(uint8_t kind, uint8_t category, uint8_t locoType) {
    auto same = [](const char* w) { return CategoryWords{w, w, {}}; };
    switch (category) {
        case 0: return same("грузовой состав");
        case 1: return same("порожний состав");
        case 2: return same(kind == Kody_Vid_Poezd::Pass ? "пассажирский" : "пригородный");
        case 3: return same("локомотив");
        case 4: return same("налив");
        case 5:
            return {"вертушку с щебнем", nullptr,
                    {"готова вертушка", "выставлена вертушка", "выставить вертушку"}};
        case 6:
            return {"вертушку с трубами", nullptr,
                    {"готова вертушка", "выставлена вертушка", "выставить вертушку"}};
        case 7: return same("порожний налив");
        case 8:
        case 9:
            return {category == 8 ? "порожнюю вертушку из платформ" : "порожнюю вертушку из полувагонов",
                    nullptr,
                    {"готова порожняя вертушка", "выставлена порожняя вертушка",
                     "выставить порожнюю вертушку"}};
        case 10: return same("маневровый");
        case 11: return same("участковый");
        case 12: return same("сборный");
        case 13: return same("сборно-участковый");
        case 15: return same("вывозной");
        case 20:
            if (locoType == 200)
                return {"дрезину", nullptr, {"готова дрезина", "выставлена дрезина", "выставить дрезину"}};
            return same("мотовоз");
        case 30: return same("путеизмеритель");
        case 31: return same("дефектоскоп");
        case 32:
            return {"вагон-лабораторию", nullptr,
                    {"готов вагон-лаборатория", "выставлен вагон-лаборатория",
                     "выставить вагон-лабораторию"}};
        case 33: return same("снегоочиститель");
        case 34: return same("снегоуборочный");
        default:
            // 20 and 30 to 34 have their own cases, so this range takes just 21 to 29. Any other
            // unlisted code, such as 14, yields an empty word, and the phrase shrinks to its verb,
            // "готов " in form 1.
            if (category >= 21 && category <= 29) return same("хозяйственный");
            return same("");
    }
}

struct Locomotive {
    uint8_t type;
    const char* series;
    int32_t length_dm;
};
// The first row with a matching type wins, so types must stay unique. Lengths are in decimetres:
// 180 is 18 m.
constexpr Locomotive kLocomotives[] = {
    {1, "ТЭ116", 180},   {2, "2ТЭ116", 360}, {3, "ТЭП70", 180},
    {50, "ТЭМ2", 180},   {51, "ТЭМ7А", 210}, {52, "ТЭМ18", 180},
    {200, "ДГКУ", 130},  {201, "МПТ-4", 130}, {202, "МПТ-6", 130},
};

}  // namespace

void TextVidSostava(uint8_t kind, uint8_t category, uint8_t locoType, uint8_t grammaticalCase, std::string& text) {
    const char* verb = grammaticalCase == 0 ? "выставляю " : grammaticalCase == 1 ? "готов " : grammaticalCase == 2 ? "выставлен " : "выставить ";
    const CategoryWords w = wordsOf(kind, category, locoType);
    if (grammaticalCase == 0) {
        text = std::string(verb) + w.form0;
    } else if (w.others) {
        text = std::string(verb) + w.others;
    } else {
        // Forms 1, 2 and other map to slots 0, 1 and 2, and these phrases already hold their verb.
        // Category 5 in form 2 takes slot 1, "выставлена вертушка".
        text = w.feminine[grammaticalCase == 1 ? 0 : grammaticalCase == 2 ? 1 : 2];
    }
}

// A plain cast to a byte would turn 256 into 0 and pick the wrong verb, which the range test
// before the cast prevents.
void TextZadanPoezda(const TRec_Poezd& p, int32_t grammaticalCase, std::string& text) {
    // Forms outside a byte read as "other", as every form above 2 does.
    const uint8_t f = (grammaticalCase >= 0 && grammaticalCase <= 2) ? static_cast<uint8_t>(grammaticalCase) : 3;
    TextVidSostava(p.f_vid, p.f_kateg, p.f_tip_lok1, f, text);
}

void OpisPoezda(const TRec_Poezd& p, std::string& text) {
    text.clear();
    const uint8_t k = p.f_kateg;
    switch (p.f_vid) {
        case 1: {
            const char* word = "";
            switch (k) {
                case 0: word = "грузовой"; break;
                case 1: word = "порожний состав"; break;
                case 4: word = "налив"; break;
                case 5: case 6: word = "вертушка"; break;
                case 7: word = "порожний налив"; break;
                case 8: case 9: word = "порожняя вертушка"; break;
                case 11: word = "участковый"; break;
                case 12: word = "сборный"; break;
                case 15: word = "вывозной"; break;
                default: break;
            }
            // nearbyint rounds halves to even under the default rounding mode. A length of 8000
            // gives 57.14 and so 57 units; a weight of 3450 gives 34.5, then 34, and is shown as
            // 3400, while 3550 is shown as 3600.
            const long wagons = std::lrint(std::nearbyint(p.f_dlina / 140.0));
            const long weight = std::lrint(std::nearbyint(p.f_ves / 100.0)) * 100;
            text = std::string(word) + " №" + p.f_nomer_str + "\r\r" + "Длина " + std::to_string(wagons) +
                   " у.в., вес " + std::to_string(weight) + " т.";
            break;
        }
        case 2: text = "пассажирский №" + std::to_string(p.f_nomer); break;
        case 3: text = "пригородный №" + std::to_string(p.f_nomer); break;
        case 4: text = "локомотив резервом №" + std::to_string(p.f_nomer); break;
        case 6: {
            const char* word = "";
            if (k == 20) word = p.f_tip_lok1 == 200 ? "дрезина" : "мотовоз";
            else if (k >= 21 && k <= 29) word = "хозяйственный";
            else if (k == 30) word = "путеизмеритель";
            else if (k == 31) word = "дефектоскоп";
            else if (k == 32) word = "вагон-лаборатория";
            else if (k == 33) word = "снегоочиститель";
            else if (k == 34) word = "снегоуборочный";
            text = std::string(word) + " №" + p.f_nomer_str;
            break;
        }
        default: break;
    }
    // A kind without a case leaves the text empty, so the result is then a single space.
    text = " " + text;
}

void TextOsobPoezda(const TRec_Poezd& p, uint8_t grammaticalCase, std::string& text) {
    text.clear();
    if (p.f_osob & TrainFeature::Heavy) text += " тяжеловесный";
    if (p.f_osob & TrainFeature::Long) text += " длинносоставный";
    if (p.f_osob & TrainFeature::Explosives) text += " со взрывчатыми материалами";
    if (p.f_osob & TrainFeature::OutOfGauge) text += " негабаритный";
    // Each word brought its own leading space; trimming lets the form alone decide the prefix.
    // Heavy plus OutOfGauge in form 2 ends as ", тяжеловесный негабаритный".
    const size_t b = text.find_first_not_of(' ');
    text = b == std::string::npos ? std::string() : text.substr(b, text.find_last_not_of(' ') - b + 1);
    // With no feature set the prefix is skipped too, so callers can append the result without a
    // stray comma.
    if (text.empty()) return;
    if (grammaticalCase == 1) text = " " + text;
    else if (grammaticalCase == 2) text = ", " + text;
}

// Goes by category alone and ignores the kind. Red is the low byte, so category 2 with 0x0000FF is
// pure red; category 0 and codes above 34 end as black.
uint32_t VichZvetPoezda(const TRec_Poezd& p) {
    const uint8_t k = p.f_kateg;
    switch (k) {
        case 1: return 0x000080;
        case 2: return 0x0000FF;
        case 3: return 0x800080;
        case 4: case 7: return 0x008000;
        case 5: case 8: return 0xFF0000;
        case 6: case 9: return 0x800000;
        case 10: return 0x808080;
        default: break;
    }
    if (k >= 11 && k <= 19) return 0x808000;
    if (k >= 20 && k <= 34) return 0x008080;
    return 0x000000;
}

// The flag also fixes which alternative the variant holds, on the error path too, because the two
// wrappers below read it with std::get, which throws on a mismatch.
void VichDlinaITipLok(uint8_t type, uint8_t flag, std::variant<int32_t, std::string>& result) {
    for (const Locomotive& l : kLocomotives)
        if (l.type == type) {
            if (flag == 0) result = l.length_dm;
            else result = std::string(l.series);
            return;
        }
    // Paused first: the caller (a formation inside the tick) holds its records across the dialog.
    StopClock();
    platform::showErrorDialog("п/п VichDlinaITipLok - неверный тип локомотива");
    if (flag == 0) result = int32_t{0};
    else result = std::string();
}

int32_t LocomotiveLength(uint8_t type) {
    std::variant<int32_t, std::string> r;
    VichDlinaITipLok(type, 0, r);
    return std::get<int32_t>(r);
}

std::string LocomotiveSeries(uint8_t type) {
    std::variant<int32_t, std::string> r;
    VichDlinaITipLok(type, 1, r);
    return std::get<std::string>(r);
}

}  // namespace dnc
