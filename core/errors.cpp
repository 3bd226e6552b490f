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

const char* const Fajl_Oshibki = "save-err.sav";
const char* const Zag_Prog_Oshibka = "Программная ошибка!";
const char* const Zag_Prog_Oshibka_App = "Программная ошибка";
const char* const Zag_Osh_Data = "Ошибка в data.dat";
const char* const Zag_Osh_Dannyh = "Ошибка данных";
const char* const Zag_Oshibka = "Ошибка!";

uint8_t Sozdanie_Form1 = 0;

bool ZapisDampa() {
    // A disk that refuses the dump must not turn the report itself into a new failure.
    try {
        platform::writeFileAtomic(Fajl_Oshibki, Potok_Sost);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

std::string KonecSoobshDampa(bool zapisan) {
    return zapisan ? "\r\n\r\nДанные записаны в save-err.sav"
                   : "\r\n\r\nНе удалось записать save-err.sav";
}

void ProgOshibka(const std::string& text, FormaSoobsh forma, const std::string& caption) {
    bool zapisan = ZapisDampa();
    OstanovitChasy();
    std::string msg = text + KonecSoobshDampa(zapisan);
    if (forma == FormaSoobsh::Dialog)
        platform::showErrorDialog(msg);
    else
        platform::showBox(caption, msg, platform::BoxIcon::Error);
}

void OshibkaDannyh(const std::string& caption, const std::string& text) {
    OstanovitChasy();
    platform::showBox(caption, text, platform::BoxIcon::Error);
}

void AppError(const std::string& text) {
    if (Timer1_Enabled) {
        bool zapisan = ZapisDampa();
        OstanovitChasy();
        platform::showBox(Zag_Prog_Oshibka_App, text + KonecSoobshDampa(zapisan),
                          platform::BoxIcon::Error, platform::BoxButtons::Ok,
                          platform::BoxModality::Task);
        return;
    }
    if (Sozdanie_Form1) Osh_Dannyh = 1;
    platform::showBox(Zag_Osh_Data, text, platform::BoxIcon::Error, platform::BoxButtons::Ok,
                      platform::BoxModality::Task);
}

bool ZashchSobytie(const std::function<void()>& fn) {
    try {
        fn();
        return true;
    } catch (const std::exception& e) {
        AppError(e.what());
    } catch (...) {
        AppError("Неизвестная ошибка");
    }
    return false;
}

void ResetErrors() {
    Sozdanie_Form1 = 0;
}

}  // namespace dnc
