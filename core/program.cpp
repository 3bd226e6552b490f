/*
 * Holds the program-wide flags and tests the required files in array order, stopping at the first
 * one absent, so with several gone a single box names just one of them.
 */
#include "core/program.h"

#include "platform/files.h"
#include "platform/messages.h"

namespace dnc {

uint8_t Osh_Dannyh = 0;
uint16_t Versiya = 0;
uint16_t God_Versii = 0;
uint8_t Podsvet = 0;
uint8_t Zakrytie = 0;
uint8_t Soobsh_Pokaz = 0;
uint32_t Tick_Nach = 0;
uint32_t Tick_Posl = 0;

const char* const RequiredFiles[5] = {"Kavo.bmp", "Data.dat", "Sound\\Ring.wav", "Sound\\Msg.wav",
                                    "Sound\\Err.wav"};

std::string FirstMissingFile() {
    for (const char* f : RequiredFiles)
        if (!platform::fileExists(f)) return f;
    // Empty means success here, which is the value CheckRequiredFiles tests before it builds its
    // message.
    return {};
}

bool CheckRequiredFiles() {
    std::string missing = FirstMissingFile();
    if (missing.empty()) return true;
    platform::showBox("Ошибка!", "Отсутствует файл " + missing, platform::BoxIcon::Error);
    return false;
}

void ResetProgram() {
    Osh_Dannyh = 0;
    Versiya = 0;
    God_Versii = 0;
    Podsvet = 0;
    Zakrytie = 0;
    Soobsh_Pokaz = 0;
    Tick_Nach = 0;
    Tick_Posl = 0;
}

}  // namespace dnc
