// A whole model day on the built-in line from a fresh start, with a scripted trainee: routes at
// the stations without a duty officer by their keys, tasks at the duty-officer stations through
// the task dialog, every report and question answered with its default button.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/model_reset.h"
#include "app/startup.h"
#include "console/task_dialog.h"
#include "core/clock.h"
#include "core/errors.h"
#include "core/layout.h"
#include "core/program.h"
#include "core/routes.h"
#include "core/hauls.h"
#include "core/zadan_dsp.h"
#include "core/topology.h"
#include "core/lamps.h"
#include "graphs/gid.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/system.h"
#include "support/internal_errors.h"
#include "support/scripted_windows.h"
#include "support/temp_dir.h"
#include "traffic/ochered.h"
#include "core/poezd.h"
#include "traffic/task_engine.h"

using namespace dnc;

namespace {

namespace fs = std::filesystem;

// A station worked by the trainee: its tracks and the haul sections at both throats.
struct RouteStation {
    uint8_t code;
    uint16_t t1, t2;  // track 1 and track 2
    uint16_t hl, hf;  // last section of the haul towards 52, first of the haul towards 41
};

constexpr RouteStation kRouteStations[] = {
    {51, 25, 26, 23, 28},    {49, 84, 85, 82, 107},   {47, 143, 144, 141, 178},
    {45, 223, 224, 221, 226}, {44, 238, 239, 231, 241}, {43, 256, 257, 245, 259},
    {42, 265, 266, 263, 295},
};
constexpr uint8_t kDutyStations[] = {52, 50, 48, 46, 41};

int stationIndex(uint8_t code) { return 53 - code; }

const TRec_Sekziya& section(uint16_t s) { return Sekziya.Rec(s); }
bool free(uint16_t s) { return section(s).f_sost == SectionState::Free; }

// The station a train on a haul is heading for, or the station it stands in; 0 for none.
uint8_t stationAhead(const TRec_Poezd& p) {
    const TRec_Sekziya& s = section(p.f_sek_gol);
    if (s.f_kod_stanz != 0) return s.f_kod_stanz;
    if (s.f_nom_per == 0 || s.f_nom_per >= Peregon.Count()) return 0;
    const TRec_Peregon& h = Peregon.Rec(s.f_nom_per);
    return p.f_napr == 0 ? h.f_kod_stanz_ch : h.f_kod_stanz_n;
}

class ModelDay : public ::testing::Test {
protected:
    void SetUp() override {
        for (const auto& e : fs::directory_iterator(fs::path(DNC_SOURCE_DIR) / "data/builtin"))
            fs::copy(e.path(), dir.path() / e.path().filename(), fs::copy_options::recursive);
        platform::setMessages(&msgs);
        ResetModel();
    }
    void TearDown() override {
        platform::setMessages(nullptr);
        ResetModel();
    }

    // The trainee at a station without a duty officer: a train heading in gets its reception on
    // a free track, a train standing on a track its departure.
    void routes(const RouteStation& st) {
        for (int i = 0; i < Poezd.Count(); ++i) {
            const TRec_Poezd& p = Poezd.Rec(i);
            if (p.f_vid < 1 || p.f_vid > 6 || stationAhead(p) != st.code) continue;
            const bool odd = p.f_napr == 1;
            if (p.f_sek_gol == st.t1 || p.f_sek_gol == st.t2) {
                const int track = p.f_sek_gol == st.t1 ? 1 : 2;
                const uint16_t exit = odd ? st.hf : st.hl;
                if (free(exit) && haulClear(section(exit).f_nom_per, p.f_napr)) press(st.code, odd ? 30 + track : 20 + track, odd ? 41 : 11);
            } else if (section(p.f_sek_gol).f_kod_stanz == 0) {
                for (int track : {1, 2}) {
                    const uint16_t t = track == 1 ? st.t1 : st.t2;
                    if (!free(t)) continue;
                    press(st.code, odd ? 11 : 41, odd ? 20 + track : 30 + track);
                    break;
                }
            }
        }
    }
    // A route is keyed once: not while its throat's slot still sets a request, nor once its
    // start signal is open.
    static bool keyed(const TRec_Stanz& st, int from, int to) {
        const TRec_ZadMarshr& z = from >= 30 ? *st.f_zad_marsh2 : *st.f_zad_marsh1;
        if (z.f_sost != SlotState::Idle) return true;
        const TRec_Marshr* m = FindRouteByKeys(st, 0, static_cast<uint8_t>(from), static_cast<uint8_t>(to));
        if (!m) return false;
        const uint16_t l = NomLampSvetofor(m->f_sekz_nach, 0, KeyDirection(static_cast<uint8_t>(from)));
        return l != 0 && l < Lamp.Count() && Lamp.Rec(l).f_zvet == 3;
    }
    // The consent to depart at a station that asks for it (48, 50): given to a side while a
    // train of that direction is at the station or heading to it, as the duty officer asks.
    void consents(uint8_t code) {
        const TRec_Stanz& st = Stanz.Rec(stationIndex(code));
        for (uint8_t b : {0, 1}) {
            const uint16_t lamp = b == 0 ? st.f_lamp_sogl1 : st.f_lamp_sogl2;
            if (lamp == 0 || lamp >= Lamp.Count() || Lamp.Rec(lamp).f_zvet == 2) continue;
            for (int i = 0; i < Poezd.Count(); ++i) {
                const TRec_Poezd& p = Poezd.Rec(i);
                if (p.f_vid < 1 || p.f_vid > 6 || p.f_napr != b || stationAhead(p) != code) continue;
                HandleKeypadKey(stationIndex(code));
                HandleKeypadKey(b == 0 ? 212 : 242);
                ++consentCount;
                break;
            }
        }
    }
    void press(uint8_t code, int from, int to) {
        if (keyed(*Stanz.GetItem(stationIndex(code)), from, to)) return;
        HandleKeypadKey(stationIndex(code));
        HandleKeypadKey(100 + from);
        HandleKeypadKey(100 + to);
        ++keyRoutes;
    }

    // The trainee at a duty-officer station: a train heading in is let through (or received at
    // its destination), a train standing on a track of a station short of its destination is
    // sent on from that track. A task once accepted is not given again for the same train there.
    void tasks(uint8_t code) {
        for (int i = 0; i < Poezd.Count(); ++i) {
            const TRec_Poezd& p = Poezd.Rec(i);
            if (p.f_vid < 1 || p.f_vid > 6 || stationAhead(p) != code) continue;
            const bool odd = p.f_napr == 1;
            const bool inside = section(p.f_sek_gol).f_kod_stanz == code;
            if (!inside && !leading(p)) continue;  // the task is for the train in front
            // A train for beyond the line's end leaves through its exit once received.
            const bool through = p.f_st_nazn != code && exitHaul(code, p) != 0;
            const bool clear = through && haulClear(exitHaul(code, p), p.f_napr);
            TaskChoice c;
            uint8_t track = 0;
            if (inside) {
                if (!through || p.f_skorost != 0 || !clear) continue;
                track = section(p.f_sek_gol).f_nom_put;
                if (track == 0) continue;
                c = odd ? TaskChoice::DepartOdd : TaskChoice::DepartEven;
            } else if (!through || !clear) {
                // Received on a free track: at its destination, or to wait there for the
                // opposing train the haul ahead is kept for.
                c = odd ? TaskChoice::ReceiveOdd : TaskChoice::ReceiveEven;
                track = freeTrack(code, c, side(code, p));
                if (track == 0) continue;
            } else {
                c = odd ? TaskChoice::PassOdd : TaskChoice::PassEven;
            }
            // A task accepted is not given again: a train once let through or sent is left to
            // the duty officer; one received to wait is sent on later.
            const bool go = c != TaskChoice::ReceiveEven && c != TaskChoice::ReceiveOdd;
            const std::string train = std::to_string(code) + "/" + std::to_string(p.f_nomer);
            if (accepted.count(train + "/go") || (!go && accepted.count(train + "/in"))) continue;
            const std::string key = train + "/" + std::to_string(static_cast<int>(c)) + "/" + std::to_string(track);
            if (given.count(key) && given[key] > Minuta + 60 * Chas) continue;
            given[key] = Minuta + 60 * Chas + 3;
            if (!inside) clearThroat(code, p);
            const size_t before = msgs.shown.size();
            giveTask(code, c, track, side(code, p));
            for (size_t m = before; m < msgs.shown.size(); ++m) {
                const std::string& t = msgs.shown[m].box.text;
                if (t == "Задание принято") accepted.insert(train + (go ? "/go" : "/in"));
                if (t.find("принимать нельзя") != std::string::npos) badTracks.insert(std::to_string(code) + "/" + std::to_string(track));
            }
            return;  // the dialog's answers may have moved the list
        }
    }
    // A train coming in on a haul whose throat still holds a departure the other way, which can
    // never go while the train is on the haul, or a station whose duty officer has suspended a
    // task after a refusal: the trainee cancels the station's tasks and gives them again.
    void clearThroat(uint8_t code, const TRec_Poezd& p) {
        const uint8_t h = section(p.f_sek_gol).f_nom_per;
        if (h == 0) return;
        bool stuck = false;
        for (int r = 0; r < Zadan_DSP.Count(); ++r) {
            const TRec_Zadan_DSP& z = Zadan_DSP.Rec(r);
            if (z.f_kod_stanz != code) continue;
            if (z.f_nom_per == h && z.f_vid != 0 && z.f_napr_poezd != p.f_napr) stuck = true;
            if (z.f_vid != 0 && z.f_vrem == TaskSuspended) stuck = true;  // suspended by a refusal
        }
        if (!stuck) return;
        Form_Zadan_DSP.Vid_Form(stationIndex(code));
        if (Form_Zadan_DSP.Tag != code) return;
        Form_Zadan_DSP.ButtonOtmenaClick();
        Form_Zadan_DSP.ButtonCloseClick();
        ++cancelCount;
        const std::string prefix = std::to_string(code) + "/";
        for (auto it = accepted.begin(); it != accepted.end();)
            it = it->rfind(prefix, 0) == 0 ? accepted.erase(it) : std::next(it);
    }
    // No train of the same direction is ahead of this one on its haul.
    static bool leading(const TRec_Poezd& p) {
        const uint8_t h = section(p.f_sek_gol).f_nom_per;
        if (h == 0) return true;
        for (int i = 0; i < Poezd.Count(); ++i) {
            const TRec_Poezd& q = Poezd.Rec(i);
            if (&q == &p || q.f_vid < 1 || q.f_vid > 6 || q.f_napr != p.f_napr || section(q.f_sek_gol).f_nom_per != h) continue;
            const bool ahead = q.f_sek_gol == p.f_sek_gol ? q.f_rasst_gol < p.f_rasst_gol
                                                          : (p.f_napr == 0) == (q.f_sek_gol < p.f_sek_gol);
            if (ahead) return false;
        }
        return true;
    }
    // The haul a train leaves a duty-officer station by: the throat of its direction that serves
    // its destination.
    static uint8_t exitHaul(uint8_t code, const TRec_Poezd& p) {
        for (int r = 0; r < Zadan_DSP.Count(); ++r) {
            const TRec_Zadan_DSP& z = Zadan_DSP.Rec(r);
            if (z.f_kod_stanz != code || (z.f_napr & 1) != p.f_napr || (z.f_napr & 4) != 0) continue;
            if (z.f_stanz_min != 0 && (p.f_st_nazn < z.f_stanz_min || p.f_st_nazn > z.f_stanz_max)) continue;
            return z.f_nom_per;
        }
        return 0;
    }
    // A single-track haul is sent onto only when no train comes the other way: no direction change
    // pending against us, none on it, no task of the far duty officer keeping it for the other
    // direction, and at a far station without a duty officer a track free for us.
    static bool haulClear(uint8_t h, uint8_t d) {
        if (h == 0 || h >= Peregon.Count()) return true;
        const TRec_Peregon& hr = Peregon.Rec(h);
        if (hr.f_napr_zad != 2 && hr.f_napr_zad != d) return false;
        if (hr.f_napr != d && !ProvSvobPer(h, 1)) return false;
        const uint8_t far = d == 0 ? hr.f_kod_stanz_ch : hr.f_kod_stanz_n;
        for (int i = 0; i < Poezd.Count(); ++i) {
            const TRec_Poezd& q = Poezd.Rec(i);
            if (q.f_vid < 1 || q.f_vid > 6 || q.f_napr == d) continue;
            if (section(q.f_sek_gol).f_nom_per == h) return false;
        }
        for (int r = 0; r < Zadan_DSP.Count(); ++r) {
            const TRec_Zadan_DSP& z = Zadan_DSP.Rec(r);
            if (z.f_kod_stanz == far && z.f_nom_per == h && z.f_vid != 0 && z.f_napr_poezd != d) return false;
        }
        for (const RouteStation& st : kRouteStations)
            if (st.code == far && !free(st.t1) && !free(st.t2)) return false;
        return true;
    }
    // A free track of the station the dialog offers for the choice, 0 none.
    uint8_t freeTrack(uint8_t code, TaskChoice c, int side) {
        Form_Zadan_DSP.Vid_Form(stationIndex(code));
        if (Form_Zadan_DSP.Tag != code) return 0;
        Form_Zadan_DSP.ChoiceClick(c);
        if (side == 1) Form_Zadan_DSP.Stor1Click();
        if (side == 2) Form_Zadan_DSP.Stor2Click();
        uint8_t t = 0;
        for (const auto& b : Form_Zadan_DSP.RB_Put) {
            if (!b.Enabled || !b.Visible || b.Tag == 0) continue;
            const uint16_t sec = Konv_Put_Sekz(code, static_cast<uint8_t>(b.Tag));
            if (badTracks.count(std::to_string(code) + "/" + std::to_string(b.Tag))) continue;
            if (sec != 0 && free(sec)) { t = static_cast<uint8_t>(b.Tag); break; }
        }
        Form_Zadan_DSP.ButtonCloseClick();
        return t;
    }
    // The side of a junction station a train comes from or goes to: at 41 the river port (1) or
    // the north (2), at 46 Нижневартовск (1) or the branch (2); 0 elsewhere.
    static int side(uint8_t code, const TRec_Poezd& p) {
        const uint8_t haul = section(p.f_sek_gol).f_nom_per;
        if (code == 41) return haul == 14 || (p.f_napr == 0 && p.f_st_nazn >= 85) ? 1 : 2;
        if (code == 46) return haul == 12 || (p.f_napr == 0 && p.f_st_nazn > 52) ? 2 : 1;
        return 0;
    }
    void giveTask(uint8_t code, TaskChoice c, uint8_t track, int side) {
        Form_Zadan_DSP.Vid_Form(stationIndex(code));
        if (Form_Zadan_DSP.Tag != code) return;
        Form_Zadan_DSP.ChoiceClick(c);
        if (side == 1) Form_Zadan_DSP.Stor1Click();
        if (side == 2) Form_Zadan_DSP.Stor2Click();
        if (track != 0)
            for (size_t b = 0; b < Form_Zadan_DSP.RB_Put.size(); ++b)
                if (Form_Zadan_DSP.RB_Put[b].Tag == track && Form_Zadan_DSP.RB_Put[b].Enabled) Form_Zadan_DSP.PutClick(b);
        Form_Zadan_DSP.ButtonOkClick();
        ++taskCount;
    }

    // One model second of the trainee's work, every ten seconds.
    void trainee() {
        for (const RouteStation& st : kRouteStations) routes(st);
        for (uint8_t code : kDutyStations) tasks(code);
        for (uint8_t code : kDutyStations) consents(code);
    }

    // Runs until the clock reaches hour h of the next day (h = 24 runs one whole day), noting
    // what left the queues and the list.
    void runUntil(int bodies) {
        for (int b = 0; b < bodies; ++b) {
            std::vector<int> before(Ochered_Form.size());
            for (size_t q = 0; q < Ochered_Form.size(); ++q) before[q] = Ochered_Form[q].Count();
            const int trainsBefore = Poezd.Count();
            const int departedBefore = departedCopies();
            TickBody();
            for (size_t q = 0; q < Ochered_Form.size(); ++q)
                if (Ochered_Form[q].Count() < before[q]) formedPerQueue[q] += before[q] - Ochered_Form[q].Count();
            // A numbered train leaving the line stays in the list as its departed copy; one
            // without a number is removed.
            left += std::max(0, departedCopies() - departedBefore) + std::max(0, trainsBefore - Poezd.Count());
            if (Poezd.Count() > trainsBefore) appeared += Poezd.Count() - trainsBefore;
            most = std::max(most, Poezd.Count());
            if (Sek_Des == 0 && Sekunda % 10 == 0) trainee();
            if (b == 3600 * 10 && rssHour1 == 0) rssHour1 = residentKb();
        }
    }

    static int departedCopies() {
        int n = 0;
        for (int i = 0; i < Poezd.Count(); ++i) n += Poezd.Rec(i).f_vid > 240;
        return n;
    }
    std::string boxesByText() const {
        std::map<std::string, int> n;
        for (const auto& s : msgs.shown) n[s.box.caption + ": " + s.box.text]++;
        std::string r;
        for (const auto& [t, k] : n) r += std::to_string(k) + " x " + t + "\n";
        return r;
    }

    test::TempDir dir;
    platform::ScriptedMessages msgs;
    test::ScriptedWindows windows;
    std::map<std::string, int> given;
    std::set<std::string> accepted, badTracks;
    std::map<size_t, int> formedPerQueue;
    int left = 0, appeared = 0, most = 0, keyRoutes = 0, taskCount = 0, consentCount = 0, cancelCount = 0;
    long rssHour1 = 0;
    static long residentKb() {
        long pages = 0, resident = 0;
        if (FILE* f = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
            std::fclose(f);
        }
        return resident * (::sysconf(_SC_PAGESIZE) / 1024);
    }
};

}  // namespace

// The trains the plan, the queues and the streams form run the line under a trainee who keys
// each route once, gives the consent to depart where it is asked for, gives a task to the train
// in front, keeps a single-track haul for one direction at a time and lets a train wait on a
// track for the one coming the other way. DNC_MODEL_DAY_SHEET=file writes the noon sheet.
TEST_F(ModelDay, TrainsOfTheLineRunADayUnderAScriptedTrainee) {
    ::setenv("DNC_SEED", "1", 1);  // the start seeds the generator from it
    ASSERT_TRUE(CreateModel());
    ASSERT_TRUE(FreshStart());
    Form_Zadan_DSP.FormCreate();  // the program makes the dialog's track buttons with its window
    ASSERT_TRUE(Form_GID.FormCreate());  // and the executed graph's sheet with its window
    ASSERT_TRUE(msgs.shown.empty()) << boxesByText();
    Timer1_Enabled = true;
    const platform::Bitmap emptySheet = Form_GID.Image_GID;
    runUntil(12 * 3600 * 10);
    // By noon the executed graph holds the threads of the morning's trains.
    bool threadsDrawn = false;
    for (int y = 0; y < emptySheet.height() && !threadsDrawn; ++y)
        for (int x = 0; x < emptySheet.width() && !threadsDrawn; ++x)
            threadsDrawn = Form_GID.Image_GID.index(x, y) != emptySheet.index(x, y);
    EXPECT_TRUE(threadsDrawn);
    if (const char* out = std::getenv("DNC_MODEL_DAY_SHEET")) Form_GID.Image_GID.saveBmp(out);
    runUntil(12 * 3600 * 10);

    std::string figures = "most trains at once " + std::to_string(most) + ", appeared " +
                          std::to_string(appeared) + ", left " + std::to_string(left) +
                          ", key routes " + std::to_string(keyRoutes) + ", tasks " + std::to_string(taskCount) +
                          ", consents " + std::to_string(consentCount) + ", tasks cancelled " + std::to_string(cancelCount) +
                          ", resident kB after hour 1 " + std::to_string(rssHour1) + ", after the day " +
                          std::to_string(residentKb()) + "\nleft each queue:";
    for (const auto& [q, n] : formedPerQueue) figures += " " + std::to_string(q) + ":" + std::to_string(n);
    figures += "\n" + boxesByText();
    std::printf("%s", figures.c_str());
    if (const char* out = std::getenv("DNC_MODEL_DAY_REPORT")) {
        if (FILE* f = std::fopen(out, "w")) {
            std::fputs(figures.c_str(), f);
            std::fclose(f);
        }
    }

    EXPECT_TRUE(test::InternalErrors(msgs).empty()) << figures;
    EXPECT_FALSE(platform::fileExists("save-err.sav")) << figures;
    EXPECT_EQ(Osh_Dannyh, 0) << figures;
    for (const auto& s : msgs.shown) {
        EXPECT_NE(s.box.caption, "Ошибка данных") << s.box.text;
        EXPECT_EQ(s.box.text.find("Превышение скорости"), std::string::npos) << s.box.text;
        if (most < 255) {
            EXPECT_EQ(s.box.text.find("Число поездов достигло предела"), std::string::npos) << s.box.text;
        }
    }
    EXPECT_GT(appeared, 0) << figures;
    EXPECT_GT(left, 0) << figures;
    // Trains leave the line at its three ends: south of 41, north of 52, and beyond 54 on the
    // branch, where the automatic duty officers of 53 and 54 set their routes.
    auto leftOver = [](std::initializer_list<uint16_t> exits) {
        for (int i = 0; i < Poezd.Count(); ++i)
            for (uint16_t e : exits)
                if (Poezd.Rec(i).f_vid > 240 && Poezd.Rec(i).f_sek_hv == e) return true;
        return false;
    };
    EXPECT_TRUE(leftOver({313, 314})) << figures;
    EXPECT_TRUE(leftOver({15, 19})) << figures;
    EXPECT_TRUE(leftOver({232})) << figures;
}

// The day closed at noon and started again from Save.sav: the start shows nothing and the
// trains stand where they stood, with their numbers and their threads' pens, and the next ten
// minutes bring no box either.
TEST_F(ModelDay, RestartAtNoonGoesOnWithTheSameTrains) {
    ::setenv("DNC_SEED", "1", 1);
    ASSERT_TRUE(CreateModel());
    Timer1_Enabled = true;
    runUntil(12 * 3600 * 10);
    struct Seen {
        uint16_t number, head, tail, gid1;
        uint8_t kind, direction;
        bool operator==(const Seen&) const = default;
    };
    auto trains = [] {
        std::vector<Seen> r;
        for (int i = 0; i < Poezd.Count(); ++i) {
            const TRec_Poezd& p = Poezd.Rec(i);
            r.push_back({p.f_nomer, p.f_sek_gol, p.f_sek_hv, p.f_gid1_x, p.f_vid, p.f_napr});
        }
        return r;
    };
    const std::vector<Seen> before = trains();
    ASSERT_FALSE(before.empty());
    const uint8_t hour = Chas, minute = Minuta;
    ASSERT_TRUE(CloseModel());
    ASSERT_TRUE(platform::fileExists("Save.sav"));

    const size_t shownBefore = msgs.shown.size();
    ResetModel();
    ASSERT_TRUE(CreateModel());
    EXPECT_FALSE(FreshStart());
    EXPECT_EQ(msgs.shown.size(), shownBefore) << boxesByText();
    EXPECT_EQ(Chas, hour);
    EXPECT_EQ(Minuta, minute);
    EXPECT_TRUE(trains() == before);
    Timer1_Enabled = true;
    runUntil(600 * 10);
    EXPECT_EQ(msgs.shown.size(), shownBefore) << boxesByText();
}
