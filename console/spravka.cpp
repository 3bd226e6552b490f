/*
 * Builds the text and window size of four traffic reports from the train table, the approach
 * queues and the plan numbers in Mas_Chisel. Each builder fills a ReportText with fixed-width
 * lines, so columns line up only in a fixed-pitch font and widths must be counted in characters.
 * Three builders end by passing a line count to size(), while the calendar report sets a
 * full-screen height itself. calendarRecords() picks the plan records for both reportCalendars()
 * and checkCalendarPlan(), so the check covers the same trains that the report lists.
 */
#include "console/spravka.h"

#include <algorithm>
#include <cmath>

#include "core/clock.h"
#include "core/data_file.h"
#include "core/layout.h"
#include "core/text.h"
#include "platform/messages.h"
#include "traffic/nomer.h"
#include "traffic/ochered.h"
#include "traffic/plan_form.h"
#include "core/poezd.h"

namespace dnc {

namespace {

// Counts UTF-8 characters by skipping continuation bytes, those whose top bits are 10. "Сургут"
// takes 12 bytes and counts as 6.
int chars(const std::string& s) {
    int n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

// Code 0 stands for no station and gives an empty column without a lookup.
std::string name(uint8_t code) { return code == 0 ? std::string() : NazvStanzPadezh(code, 0); }

std::string pad(const std::string& s, int n) { return DopolnStr(s, " ", n); }

// The number column: " " + the number label, or " ----" without a number.
std::string numberColumn(const TRec_Poezd& p) {
    return p.f_nomer == 0 ? std::string(" ----") : " " + pad(p.f_nomer_str, 4);
}

// Divides by 140 and rounds to the nearest whole number, ties going to the even one in the default
// rounding mode: 350 gives 2.5 and so 2, 490 gives 3.5 and so 4.
int len14(uint16_t dm) { return static_cast<int>(std::nearbyint(dm / 140.0)); }

// Height in lines; a report taller than the screen gets a scroll bar and 18 px more width.
void size(ReportText& r, int lines, int screenHeight) {
    // The number of 17 px lines that fit, less three: a screen height of 1080 gives 63 - 3 = 60.
    // Testing m > 0 keeps a very small height from producing a negative window height.
    const int m = screenHeight / 17 - 3;
    if (m > 0 && lines > m) {
        // With m = 60 the height stops at 60 * 17 + 10 = 1030 px.
        r.height = m * 17 + 10;
        r.scrollBar = true;
        r.width += 18;
    } else {
        r.height = lines * 17 + 10;
    }
}

}  // namespace

// A string already n characters or longer comes back whole, not cut, so an overlong name pushes
// the rest of its line to the right.
std::string padRight(const std::string& s, int n) {
    const int c = chars(s);
    return c >= n ? s : s + std::string(static_cast<size_t>(n - c), ' ');
}

// Cuts after n characters without splitting a multibyte one; a shorter string comes back
// unchanged.
std::string firstChars(const std::string& s, int n) {
    size_t i = 0;
    int c = 0;
    while (i < s.size()) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            // The stop comes at the first byte of character n + 1, so all bytes of character n are
            // already inside the cut.
            if (c == n) break;
            ++c;
        }
        ++i;
    }
    return s.substr(0, i);
}

// Trains are split into even and odd numbers, each group is sorted, and the two are printed with a
// divider between them.
ReportText reportTrains(int screenHeight) {
    ReportText r;
    r.caption = "Справка по составам";
    r.width = 558;
    r.lines.push_back(" НОМЕР   ВЕС   ДЛИНА   СТ. ФОРМИРОВАНИЯ   СТ. НАЗНАЧЕНИЯ");
    r.lines.push_back(" " + std::string(59, '-'));
    // The lists hold pointers into Poezd, so the table must not change until the lines are built.
    std::vector<const TRec_Poezd*> even, odd;
    for (int i = 0; i < Poezd.Count(); ++i) {
        const TRec_Poezd& p = Poezd.GetItem(i);
        const uint8_t v = p.f_vid;
        // Only kinds 1 to 4, 6 and 17 are listed. A train without a number has f_nomer 0, which
        // counts as even, so it lands in the upper group with dashes for a number.
        if (!((v >= 1 && v <= 4) || v == 6 || v == 17)) continue;
        (p.f_nomer % 2 == 0 ? even : odd).push_back(&p);
    }
    auto byNumber = [](const TRec_Poezd* a, const TRec_Poezd* b) { return SravnNomPoezd(*a, *b) < 0; };
    // The stable sort leaves trains that compare equal in table order, so the report does not
    // reshuffle them between two openings.
    std::stable_sort(even.begin(), even.end(), byNumber);
    std::stable_sort(odd.begin(), odd.end(), byNumber);
    auto line = [](const TRec_Poezd& p) {
        // Five spaces are added and the result cut to 8 characters, which makes the number column
        // exactly 8 wide for dashes and labels alike.
        return firstChars(numberColumn(p) + "     ", 8) + pad(std::to_string(p.f_ves), 4) + "    " +
               pad(std::to_string(len14(p.f_dlina)), 4) + "   " + padRight(name(p.f_st_form), 18) + " " +
               name(p.f_st_nazn);
    };
    for (const TRec_Poezd* p : even) r.lines.push_back(line(*p));
    r.lines.push_back(" --------------------");
    for (const TRec_Poezd* p : odd) r.lines.push_back(line(*p));
    r.lines.push_back(" ====================");
    // The total comes from the table's own counter, not from the two lists, and it also sets the
    // height. The five fixed lines are the two heading lines, the divider, the closing rule and
    // the total; n + 6 leaves room for one more.
    const int n = Poezd.KolPoezdov(1);
    r.lines.push_back(" Всего на участке: " + std::to_string(n));
    size(r, n + 6, screenHeight);
    return r;
}

// Lists trains of kind 6 with one line for each work place that is set, up to three, and counts
// the lines as it goes because their number varies by train.
ReportText reportMaintenance(int screenHeight) {
    ReportText r;
    r.caption = "Справка о хоз. работе";
    r.width = 621;
    r.lines.push_back(" НОМЕР   СТ. ФОРМИРОВАНИЯ   СТ. НАЗНАЧЕНИЯ     МЕСТО         ВРЕМЯ");
    // height starts at 1 for the heading line. One train with two places adds 3, and the final + 3
    // gives 7, one more than the 6 lines written.
    int count = 0, height = 1;
    for (int i = 0; i < Poezd.Count(); ++i) {
        const TRec_Poezd& p = Poezd.GetItem(i);
        if (p.f_vid != 6) continue;
        ++count;
        r.lines.push_back(" " + std::string(66, '-'));
        std::string h = numberColumn(p) + "    " + padRight(name(p.f_st_form), 18) + " " +
                        padRight(name(p.f_st_nazn), 18);
        int own = 0;
        if (p.f_hoz_rab) {
            const TRec_Poezd_Hoz_Rab& w = *p.f_hoz_rab;
            const std::pair<uint16_t, uint8_t> points[3] = {
                {w.f_mesto1, w.f_vrem1}, {w.f_mesto2, w.f_vrem2}, {w.f_mesto3, w.f_vrem3}};
            for (auto [mesto, vrem] : points) {
                // A place of 0 marks an unused slot and gets no line.
                if (mesto == 0) continue;
                // The stored place is one less than the shown one, and its last digit is the
                // picket: 1234 becomes 1235 and prints as 123 км 5 пк.
                const int v = mesto + 1;
                r.lines.push_back(padRight(h, 47) + std::to_string(v / 10) + " км " + std::to_string(v % 10) +
                                  " пк" + pad(std::to_string(vrem), 5) + " мин");
                // Further places of the same train start with blanks, since padRight() fills the
                // emptied string to the same 47 characters.
                h.clear();
                ++own;
            }
        }
        // A train with no work record or no places still gets its line, and own = 1 keeps the
        // height count in step with that.
        if (own == 0) {
            r.lines.push_back(h);
            own = 1;
        }
        height += 1 + own;
    }
    r.lines.push_back(" ===================");
    r.lines.push_back(" Всего на участке: " + std::to_string(count));
    size(r, height + 3, screenHeight);
    return r;
}

namespace {

std::string zpad2(int v) { return DopolnStr(std::to_string(v), "0", 2); }

// The plan records listed by the calendar report: queue 2 or 3, an even passenger or suburban
// number (variant 1 only); their start indexes in Mas_Chisel.
std::vector<size_t> calendarRecords() {
    // Walks the plan block record by record and returns start indexes, not copies, so callers read
    // the fields as offsets: +1 the number, +2 the queue, +4 and +5 the two stations.
    std::vector<size_t> r;
    // For another data variant the list is empty; the calendar report then shows only its footer
    // with a total of 0, and the plan check does nothing.
    if (Var_Dannyh != 1) return r;
    // The block ends where the next one starts, or at the end of the array if that comes first.
    const size_t end = std::min<size_t>(Nach_DataS_RP_Name_Mnem, Mas_Chisel.size());
    size_t i = Nach_Data_Plan_Form;
    // The walk stops at the 65535 end mark or when fewer than ten values remain, so offsets 0 to 9
    // can be read in the loop.
    while (i + 10 <= end && Mas_Chisel[i] != 65535) {
        const uint16_t number = Mas_Chisel[i + 1], queue = Mas_Chisel[i + 2];
        const uint8_t category = VichKategPoNom(number);
        if ((queue == 2 || queue == 3) && number % 2 == 0 && (category == 2 || category == 3)) r.push_back(i);
        // A record is 10 values long, or 11 and its exceptions when it has a periodicity.
        i += Mas_Chisel[i + 9] == 0 ? 10 : 11 + (i + 10 < end ? Mas_Chisel[i + 10] : 0);
    }
    return r;
}

// February has 28 days here, so 29 February is neither printed nor compared.
const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

}  // namespace

// Prints one block per queue in page order, with a wider heading for approaches than for trains
// formed locally, and lists trains due within three hours.
ReportText reportApproaches(int screenHeight) {
    ReportText r;
    r.caption = "Справка по подходам";
    r.width = 738;
    const std::string D = zpad2(Den) + "." + zpad2(Mesyaz), T = zpad2(Chas) + "-" + zpad2(Minuta);
    int pages = 0;
    // The highest page number bounds the outer loop. Queues sharing a page keep their order in
    // Ochered_Form, and a queue on page 0 is not printed because pages start at 1.
    for (const TOchered_Form& q : Ochered_Form) pages = std::max<int>(pages, q.f_stranica);
    int L = 0;
    for (int page = 1; page <= pages; ++page)
        for (size_t qi = 0; qi < Ochered_Form.size(); ++qi) {
            const TOchered_Form& q = Ochered_Form[qi];
            if (q.f_stranica != page) continue;
            // Direction 0 means trains formed at the station itself; such blocks omit the forming
            // station and the delay.
            const bool approach = q.f_napr != 0;
            const std::string st = ZaglavStr(name(q.f_kod_stanz));
            if (approach) {
                r.lines.push_back(" ВЦ ОЛМА   92 " + D + " " + T + " НОД08");
                r.lines.push_back(std::string(" НАЛИЧИЕ ") + (q.f_napr == 2 ? "ЧЕТНЫХ" : "НЕЧЕТНЫХ") +
                                  " ПОЕЗДОВ НАЗНАЧЕНИЕМ НА СТ. " + st);
                r.lines.push_back("");
                r.lines.push_back(" НОМЕР   ВЕС   ДЛИНА   СТ. ФОРМИРОВАНИЯ   СТ. НАЗНАЧЕНИЯ    ДАТА   ВРЕМЯ   ОПОЗД ");
                r.lines.push_back(" " + std::string(79, '-'));
            } else {
                r.lines.push_back(" ВЦ ОЛМА   91 " + D + " " + T + " НОД08");
                r.lines.push_back(" НАЛИЧИЕ ПОЕЗДОВ МЕСТНОГО ФОРМИРОВАНИЯ ПО СТ. " + st);
                r.lines.push_back("");
                r.lines.push_back(" НОМЕР   ВЕС   ДЛИНА   СТ. НАЗНАЧЕНИЯ    ДАТА   ВРЕМЯ");
                r.lines.push_back(" " + std::string(52, '-'));
            }
            // Both headings are five lines long. L has to follow each push_back, as size() works
            // from it and not from r.lines.
            L += 5;
            for (int k = 0; k < q.Count(); ++k) {
                const TRec_Poezd_Ochered& z = q.GetItem(k);
                if (z.f_vrem_do > 180) continue;  // later, or being formed (65535)
                // The shown time is the current time plus the remaining minutes plus 2. At 23:50
                // with 30 minutes left, t = 1430 + 32 = 1462, which prints as 00-22 of the next
                // day.
                int t = Chas * 60 + Minuta + z.f_vrem_do + 2;
                int day = Den, month = Mesyaz;
                // One subtraction is enough: with a wait of 180 at most, t cannot exceed 1439 +
                // 182 = 1621.
                if (t >= 1440) {
                    t -= 1440;
                    // The next date comes back packed as day * 100 + month, so 101 unpacks to 1
                    // January.
                    const int32_t d = SledData(day, month);
                    day = d / 100;
                    month = d % 100;
                }
                const std::string N = z.f_nomer == 0 ? std::string(" ----") : " " + pad(FormNomerStr(z.f_nomer, z.f_osob), 4);
                std::string line = firstChars(N + "     ", 8) + pad(std::to_string(z.f_ves), 4) + "      " +
                                   pad(std::to_string(len14(z.f_dlina)), 2) + "   ";
                if (approach) line += padRight(name(z.f_st_form), 18) + " ";
                line += padRight(name(z.f_st_nazn), 18) + zpad2(day) + "." + zpad2(month) + "  " + zpad2(t / 60) +
                        "-" + zpad2(t % 60);
                // A result of 1 is a marker, not a minute of delay, and prints as a word in both
                // kinds of block. Larger values are minutes, shown for approaches only: 75 gives
                // 01-15.
                const int32_t dev = VichOtklOtGrafika(z);
                if (dev == 1) line += "   НЕГР.";
                else if (approach && dev > 1) line += "   " + zpad2(dev / 60) + "-" + zpad2(dev % 60);
                r.lines.push_back(line);
                ++L;
            }
            r.lines.push_back("");
            r.lines.push_back("");
            L += 2;
        }
    size(r, L, screenHeight);
    return r;
}

// Prints a year grid for each selected plan record, one row per month and one cell per day,
// marking the days on which the train runs.
ReportText reportCalendars(int screenHeight) {
    ReportText r;
    r.caption = Var_Dannyh == 1 ? "Графики курсирования четных пассажирских поездов по ст. Сургут"
                                : "Графики курсирования пассажирских поездов";
    r.width = 963;
    // The window takes the full height and a scroll bar whatever the number of trains, so size()
    // is not used.
    r.height = (screenHeight / 17 - 3) * 17 + 10;
    r.scrollBar = true;
    r.lines.push_back("");
    const std::vector<size_t> recs = calendarRecords();
    std::string header = " мес\\день";
    for (int d = 1; d <= 31; ++d) header += pad(std::to_string(d), 3);
    for (size_t rec : recs) {
        r.lines.push_back(" поезд №" + std::to_string(Mas_Chisel[rec + 1]) + "  " + name(uint8_t(Mas_Chisel[rec + 4])) +
                          " - " + name(uint8_t(Mas_Chisel[rec + 5])));
        r.lines.push_back(" " + std::string(102, '-'));
        r.lines.push_back(header);
        r.lines.push_back(" " + std::string(102, '-'));
        for (int m = 1; m <= 12; ++m) {
            std::string month;
            ConvertMes(m, month);
            std::string line = " " + padRight(month, 9);
            // Dates are packed as day * 100 + month: 15 March is 1503. Each cell is three
            // characters wide, and short months simply end their row early.
            for (int d = 1; d <= kDays[m - 1]; ++d) line += ProvDatyKurs(rec, d * 100 + m) ? "  Х" : "  .";
            r.lines.push_back(line);
        }
        r.lines.push_back("");
        r.lines.push_back("");
    }
    r.lines.push_back(" =================");
    r.lines.push_back(" Всего поездов: " + std::to_string(recs.size()));
    return r;
}

// For each listed train, finds the passenger thread that names it, then compares its running days
// with those of later listed trains in that thread. Starting b at a + 1 keeps a pair from being
// reported twice.
void checkCalendarPlan() {
    const std::vector<size_t> recs = calendarRecords();
    // The thread walk must stay below the start of the plan block.
    const size_t end = std::min<size_t>(Nach_Data_Plan_Form, Mas_Chisel.size());
    for (size_t a = 0; a < recs.size(); ++a) {
        const uint16_t r = Mas_Chisel[recs[a] + 1];
        // The first even passenger thread naming r.
        size_t thread = 0;
        bool found = false;
        // A thread starts with four train numbers, followed by the value that identifies its last
        // triple.
        for (size_t i = Nach_Data_Graf_Pass_Ch; i + 7 < end && Mas_Chisel[i] != 65535 && !found;) {
            for (int k = 0; k < 4; ++k) found = found || Mas_Chisel[i + k] == r;
            if (found) {
                thread = i;
                break;
            }
            // Past the thread's terminal triple.
            size_t j = i + 7;
            while (j + 3 <= end && Mas_Chisel[j] != Mas_Chisel[i + 4]) j += 3;
            // Triples start at i + 7 and the scan stops at the one whose first value equals
            // Mas_Chisel[i + 4]. If that is the second, j = i + 10 and the next thread starts at i
            // + 13.
            i = j + 3;
        }
        if (!found) continue;  // no thread: nothing to compare, the next record goes on
        for (size_t b = a + 1; b < recs.size(); ++b) {
            const uint16_t s = Mas_Chisel[recs[b] + 1];
            bool same = false;
            // Trains of different threads may run on the same day, so only a number found among
            // this thread's four goes on to the date check.
            for (int k = 0; k < 4; ++k) same = same || Mas_Chisel[thread + k] == s;
            if (!same || s == 0) continue;
            for (int m = 1; m <= 12; ++m) {
                bool clash = false;
                for (int d = 1; d <= kDays[m - 1] && !clash; ++d) {
                    const int32_t date = d * 100 + m;
                    if (ProvDatyKurs(recs[a], date) && ProvDatyKurs(recs[b], date)) {
                        std::string month;
                        ConvertMesRod(m, month);
                        platform::showBox("Ошибка!",
                                          "Ошибка в блоке [Data_Plan_Form]\r\nформирование в один день (" +
                                              std::to_string(d) + " " + month + ")\r\nу поездов №" +
                                              std::to_string(r) + " и №" + std::to_string(s),
                                          platform::BoxIcon::Error);
                        // Ends the day loop, and the test after it ends the month loop, which
                        // limits a pair to one box.
                        clash = true;
                    }
                }
                if (clash) break;
            }
        }
    }
}

}  // namespace dnc
