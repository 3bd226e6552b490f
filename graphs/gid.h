#pragma once
// The executed train graph: the sheet layout shared by all graph pictures (time across, stations
// down), the empty sheet with its planned passenger threads, and the model side of the two
// executed-graph windows (their pictures, the pencil layer, its snap and clearing, the hint text).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "graphs/canvas.h"
#include "platform/bitmap.h"

namespace dnc {

class TStanz;
struct TRec_Poezd;

// The 16 colours of the graph pictures (the standard system palette: black, maroon, green,
// olive, navy, purple, teal, grey, silver, red, lime, yellow, blue, fuchsia, aqua, white).
extern const std::vector<platform::Colour> kGraphPalette;

constexpr int kSheetWidth = 2832;
constexpr int kDayWidth = 2592;          // 00:00 at x = 120, 24:00 at x = 2712
constexpr platform::Colour kGraphGrey = 0x808080;
constexpr platform::Colour kGraphRed = 0x0000FF;
// The tallest sheet the graphs take: pen positions are 16-bit and pictures must stay drawable.
constexpr int kMaxSheetHeight = 32767;

extern int32_t Masshtab_Per;   // pixels per unit of a station's graph gap
extern int32_t Chast_GID;      // the part being drawn: 0 whole, 1 first, 2 second
extern platform::TextStyle Shrift_Graf;  // sloping numbers: a cell 17 px high
// Fills Shrift_Graf (start-up): the largest em whose cell is at most 17 px high.
void setGraphFont();

// The x of a model time, seconds not counted.
int timeX(int hours, int minutes);
// The x of a timetable time hours * 100 + minutes.
int timetableX(int hhmm);

struct Point {
    int x = 0, y = 0;
    bool operator==(const Point&) const = default;
};

class TForm_GID {
public:
    explicit TForm_GID(std::string name);

    const std::string Name;      // "Form_GID" for the main station list
    bool created = false;        // the window exists (the second one only with Stanz2)
    platform::Bitmap Image_GID;  // the sheet, 4 bits per pixel
    platform::Bitmap Image_PGD;  // the pencil layer of the main window, 1 bit: grey on white
    Canvas Canvas_GID{Image_GID};

    bool main() const { return Name == "Form_GID"; }
    // The window's station list: Stanz for "Form_GID", Stanz2 for the other (may be null).
    const TStanz* list() const;

    // The vertical layout, modes 0..6 (see the mode table of the layout).
    uint16_t Vich_Visoti(uint16_t key, uint8_t mode) const;
    // The same without the 16-bit result: the limit check of the sheet heights.
    int32_t layoutValue(uint16_t key, uint8_t mode) const;

    // Draws an empty sheet on p: 0 the whole executed sheet, 1 its first part, 2 its second
    // part, 3 the whole normative sheet.
    void RisPustGIDiGDP(platform::Bitmap& p, uint8_t mode);
    // The dotted planned threads of the even (0) or odd (1) timetable block on Image_GID.
    void Ris_Nit_Pass(uint8_t direction);
    // Text along the segment (X1, Y1)..(X2, Y2), 19 px off it; "/" pieces go one line out.
    static void Text_s_naklonom(Canvas& c, int32_t X2, int32_t Y2, int32_t X1, int32_t Y1,
                                const std::string& text);

    // The next piece of a train's thread on this window (drawing set 1 of the train): call
    // kind 0 a movement step with the aspect ahead, 1 a number has been given, 2 the train is
    // at its destination.
    void ProrisGID(TRec_Poezd& p, uint8_t aspect, uint8_t mode);
    // A line from the pen to (x, y); categories 7..9 get a maroon companion line.
    void Line_GID(int32_t x, int32_t y, uint8_t category);

    // Start-up: reads the saved sheet (GID.bmp or GID_dop.bmp) into Image_GID; false when it is
    // missing, damaged or does not fit this layout (size, depth), which counts as missing.
    bool loadSavedSheet();
    // The window's creation, model side: checks the sheet height, takes the saved sheet (and on
    // the main window the pencil layer) or draws them anew. False after a data error.
    bool FormCreate();
    // The saved sheet is written with the state; the pencil layer at the close.
    void saveSheet() const;
    void savePencil() const;

    // The pencil layer: clears 2 h 19 min .. 20 min behind now (every fifth model minute).
    void ClearPGD();
    // The snap of a pencil point to a train's pen point or a track row.
    void Prilip(int x, int y, Point& p) const;
    // The hint at picture point (x, y): "H:MM  station  track" and the train there; "" for none.
    std::string Podskazka(int x, int y) const;

    // The x of the time line at the current model time.
    static int timeLineX();

    void reset();

private:
    // Rows of sections and lines of stations, computed once per layout (the lists are fixed
    // after loading): the thread drawing asks for them every model second for every train.
    struct Rows {
        std::vector<uint16_t> row;  // by section
        uint16_t top[256] = {}, bottom[256] = {};
        bool in[256] = {};
    };
    const Rows& rows() const;
    void endOfThread(TRec_Poezd& p);
    mutable Rows rows_;
    mutable bool rowsBuilt_ = false;
    std::string sheetFile() const { return main() ? "GID.bmp" : "GID_dop.bmp"; }
    bool pendingSheet_ = false;  // Image_GID holds the sheet read at start-up
    int dots_ = 0;               // the dot counter of the planned threads
};

extern TForm_GID Form_GID;
extern TForm_GID Form_GID_dop;

// The graph pictures written with the state (GID.bmp, GID_dop.bmp).
void saveSheetsWithState();
// A picture written at the close by its file name (PGD.bmp, and the pictures of the other graphs).
void savePictureAtClose(const std::string& name);
// A saved graph picture of the given size and depth. One that is there but cannot be taken
// (damaged, or drawn for another layout) gives nothing: the trainee is told why and what is drawn
// anew (`anew`), and the file is kept as name + ".bad", since the next save writes the new picture
// in its place.
std::optional<platform::Bitmap> LoadSavedPicture(const std::string& name, int width, int height,
                                                 platform::PixelFormat format, const std::string& anew);
// The time-line step (every ten model seconds): at the start of every fifth minute the pencil
// layer is cleared.
void LinijaVremeni();

void ResetGraphs();

}  // namespace dnc
