/*
 * Reports failures to the user and, for internal errors and failures in play, saves the state
 * image first. Model code calls InternalError or DataError itself and gets control back after the
 * box, whereas an exception from an event reaches AppError through GuardEvent. AppError takes a
 * running clock as the sign that the fault arose in play; otherwise it blames the data file.
 */
#include "core/errors.h"

#include <exception>

#include "core/clock.h"
#include "core/lamps.h"
#include "core/layout.h"
#include "core/program.h"
#include "core/state.h"
#include "platform/files.h"
#include "platform/messages.h"

namespace dnc {

const char* const DumpFileName = "save-err.sav";
const char* const CaptionInternalError = "Программная ошибка!";
const char* const CaptionUnhandledError = "Программная ошибка";
const char* const CaptionDataFileError = "Ошибка в data.dat";
const char* const CaptionDataError = "Ошибка данных";
const char* const CaptionError = "Ошибка!";

uint8_t CreatingMainWindow = 0;

bool WriteDump() {
    // A disk that refuses the dump must not turn the report itself into a new failure.
    try {
        platform::writeFileAtomic(DumpFileName, Potok_Sost);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

std::string DumpNote(bool written) {
    return written ? "\r\n\r\nДанные записаны в save-err.sav"
                   : "\r\n\r\nНе удалось записать save-err.sav";
}

void InternalError(const std::string& text, ReportForm form, const std::string& caption) {
    // A box can let nested ticks run, so the image is taken and the clock stopped before it opens.
    // A failed write changes only the closing line of the report.
    bool written = WriteDump();
    StopClock();
    std::string msg = text + DumpNote(written);
    if (form == ReportForm::Dialog)
        platform::showErrorDialog(msg);
    else
        platform::showBox(caption, msg, platform::BoxIcon::Error);
}

void DataError(const std::string& caption, const std::string& text) {
    StopClock();
    platform::showBox(caption, text, platform::BoxIcon::Error);
}

void AppError(const std::string& text) {
    if (Timer1_Enabled) {
        bool written = WriteDump();
        StopClock();
        platform::showBox(CaptionUnhandledError, text + DumpNote(written),
                          platform::BoxIcon::Error, platform::BoxButtons::Ok,
                          platform::BoxModality::Task);
        return;
    }
    // Set before the box opens, so the data error already stands while the user reads it.
    if (CreatingMainWindow) Osh_Dannyh = 1;
    platform::showBox(CaptionDataFileError, text, platform::BoxIcon::Error, platform::BoxButtons::Ok,
                      platform::BoxModality::Task);
}

bool GuardEvent(const std::function<void()>& fn) {
    try {
        fn();
        return true;
    } catch (const std::exception& e) {
        AppError(e.what());
    } catch (...) {
        // An exception outside std::exception carries no text that could be shown, so a fixed one
        // is used.
        AppError("Неизвестная ошибка");
    }
    return false;
}

void ResetErrors() {
    CreatingMainWindow = 0;
}

}  // namespace dnc
