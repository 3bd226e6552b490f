#pragma once
// The three kinds of trouble found while the model runs: internal errors (the state image
// dumped to save-err.sav, the clock stopped, a box), data errors found in play (the clock
// stopped, a box), and failures that no routine handles (AppError).
#include <cstdint>
#include <functional>
#include <string>

namespace dnc {

extern const char* const DumpFileName;       // "save-err.sav"
extern const char* const CaptionInternalError;   // "Программная ошибка!"
extern const char* const CaptionUnhandledError;  // "Программная ошибка" (an unhandled failure)
extern const char* const CaptionDataFileError;       // "Ошибка в data.dat"
extern const char* const CaptionDataError;     // "Ошибка данных"
extern const char* const CaptionError;        // "Ошибка!"

// Set by the window tier while the main window is being created: a failure then also counts as
// a data error of the layout file.
extern uint8_t CreatingMainWindow;

// Writes the whole state image as save-err.sav. False when the file could not be written.
bool WriteDump();
// The closing line of a report: two line breaks and where the image went.
std::string DumpNote(bool written);

enum class ReportForm {
    Box,     // system-modal message box with the error icon
    Dialog,  // the class library's error dialog
};

// Internal error: dump, stop a running clock, then the box (or dialog) whose text ends with the
// closing line. The caller then returns its neutral result.
void InternalError(const std::string& text, ReportForm form = ReportForm::Box,
                 const std::string& caption = CaptionInternalError);

// Data error found in play: stop a running clock and show the fault; no dump.
void DataError(const std::string& caption, const std::string& text);

// The unhandled-failure routine of the application, given the failure's text. While the clock
// runs: dump, stop it, task-modal "Программная ошибка" with the closing line. Otherwise a
// task-modal "Ошибка в data.dat" with the text alone (and a data error during creation).
void AppError(const std::string& text);

// Runs the work of one event. A failure that escapes it is handed to AppError and the work is
// abandoned; the program goes on. True when the work finished.
bool GuardEvent(const std::function<void()>& fn);

// Clears the creation flag.
void ResetErrors();

}  // namespace dnc
