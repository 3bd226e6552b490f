/*
 * Shows a message as a box or through the train number dialog and returns 1 for a positive answer.
 * Soobsh_Selektor may lower the speed step, plays a sound, joins address and body, waits for the
 * answer, then restores the window and, if so set, the speed. Messages can nest: OpenMessage
 * counts them in Selector_Messages_Open, and Soobsh_Pokaz is cleared when the count runs out.
 * Until the text is shown its breaks are single CRs, which the wrapping relies on.
 */
#include "traffic/selektor.h"

#include <exception>
#include <vector>

#include "core/settings.h"
#include "core/clock.h"
#include "core/layout.h"
#include "core/program.h"
#include "core/text.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/system.h"
#include "platform/text_renderer.h"
#include "platform/window_hooks.h"
#include "traffic/nomer.h"

namespace dnc {

int32_t Selector_Messages_Open = 0;

namespace {

// A voice code above 2 is taken as the woman's voice.
uint8_t voiceOf(const TRec_Stanz& s) { return s.f_golos > 2 ? 1 : s.f_golos; }

// A failed lookup and an empty name both give false, so callers have one case to handle.
bool stationName(uint8_t code, std::string& name) {
    try {
        NazvStanzPadezh(code, 0, name);
        return !name.empty();
    } catch (const std::exception&) {
        return false;
    }
}

// Splits UTF-8 text into characters, so that widths and positions count letters.
std::vector<std::string> characters(const std::string& s) {
    std::vector<std::string> out;
    for (size_t i = 0; i < s.size();) {
        size_t n = 1;
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c >= 0xF0) n = 4;
        else if (c >= 0xE0) n = 3;
        else if (c >= 0xC0) n = 2;
        // A sequence cut off by the end of the text is taken as it stands.
        if (i + n > s.size()) n = s.size() - i;
        out.push_back(s.substr(i, n));
        i += n;
    }
    return out;
}

int widthOf(const std::vector<std::string>& ch, size_t from, size_t to) {
    std::string t;
    for (size_t k = from; k < to; ++k) t += ch[k];
    return platform::textRenderer().measure(platform::TextStyle{}, t).width;
}

// Tied to a scope, so the count also falls when an exception leaves the message.
struct OpenMessage {
    OpenMessage() {
        ++Selector_Messages_Open;
        Soobsh_Pokaz = 1;
    }
    ~OpenMessage() {
        // The count can drop below zero when ResetSelector has cleared it under an open message.
        if (--Selector_Messages_Open <= 0) {
            Selector_Messages_Open = 0;
            Soobsh_Pokaz = 0;
        }
    }
};

}  // namespace

std::string SelectorCaption(uint8_t speaker) {
    return speaker == Kody_Selektor::Radio ? "Рация" : "Селектор";
}

// Speakers from 1 to 99 get the bare address. From 100 up to Radio, speaker - 100 is a station
// code, and the station's voice picks the gender of the duty officer; voice 0 gives no address.
std::string SelectorAddress(uint8_t speaker) {
    if (speaker == 0 || speaker >= Kody_Selektor::Radio) return "";
    if (speaker < 100) return "Диспетчер, ";
    const uint8_t code = speaker - 100;
    const TRec_Stanz* s = VichStanz(code);
    std::string name;
    // A station the layout lacks, or one without a name, is heard as the dispatcher's line.
    if (!s || !stationName(code, name)) return "Диспетчер, ";
    if (code == 85 || code == 86) return "Диспетчер, дежурная " + name;
    switch (voiceOf(*s)) {
        case 1: return "Диспетчер, дежурная " + name;
        case 2: return "Диспетчер, дежурный " + name;
        default: return "";
    }
}

std::string SelectorSound(uint8_t speaker, uint8_t sound) {
    if (sound == 2) return "Sound\\Err.wav";
    if (sound != 1) return "";
    if (Nastr.CheckBox_Golos && speaker >= 1 && speaker <= 199) {
        // Speakers 7 and 107 both lead to folder 07.
        const uint8_t code = speaker % 100;
        const TRec_Stanz* s = VichStanz(code);
        if (s && voiceOf(*s) > 0) {
            std::string folder = "Sound\\" + std::string(code < 10 ? "0" : "") + std::to_string(code) +
                                 (voiceOf(*s) == 2 ? "\\man\\" : "\\woman\\");
            // Counts from disp1 up to the first gap: with files 1, 2 and 4 present n is 2, and
            // file 4 is not played.
            uint32_t n = 0;
            while (platform::fileExists(folder + "disp" + std::to_string(n + 1) + ".wav")) ++n;
            // No voice recorded: silence, not the message sound.
            if (n == 0) return "";
            return folder + "disp" + std::to_string(1 + platform::R(n)) + ".wav";
        }
    }
    return "Sound\\Msg.wav";
}

std::string NormaliseBreaks(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            const char pair = c == '\r' ? '\n' : '\r';
            // CR LF or LF CR is one break, while two equal characters are two and keep an empty
            // line.
            if (i + 1 < text.size() && text[i + 1] == pair) ++i;
            out += '\r';
        } else {
            out += c;
        }
    }
    return out;
}

// Breaks replace spaces, so the text keeps its character count. If seven equal characters fit, aaa
// bbb ccc remembers the space at index 7; at the end the run is too wide, the break goes there and
// ccc starts the next line. A single word wider than the limit stays whole.
std::string WrapSelectorText(const std::string& text, int width) {
    std::vector<std::string> ch = characters(text);
    size_t line = 0;                  // first character of the current line
    size_t cand = std::string::npos;  // the last space of this line that still fits
    auto breakAt = [&](size_t k) {
        ch[k] = "\r";
        line = k + 1;
        cand = std::string::npos;
    };
    // A run that does not fit breaks at the last space that did, or at its own end when the line
    // has none; what follows the break is measured again.
    auto fit = [&](size_t j) {
        while (widthOf(ch, line, j) > width) {
            if (cand != std::string::npos && cand >= line && cand < j) {
                breakAt(cand);
            } else {
                // Here j is a space or the end of the text, so no letter is overwritten. False
                // tells the loop that j is not a candidate.
                if (j < ch.size()) breakAt(j);
                return false;
            }
        }
        return true;
    };
    for (size_t j = 0; j < ch.size(); ++j) {
        if (ch[j] == "\r") {
            line = j + 1;
            cand = std::string::npos;
        } else if (ch[j] == " ") {
            if (fit(j)) cand = j;
        }
    }
    // The last run has no space after it, so the loop has not measured it.
    fit(ch.size());
    std::string out;
    for (const std::string& c : ch) out += c;
    return out;
}

uint8_t Soobsh_Selektor(const std::string& text, uint8_t speaker, uint8_t mode, uint8_t sound,
                        TForm_Nomer* dialog) {
    if (mode >= 3) platform::windows().hideMenuAndKeypad();
    // Taken before the step is lowered, for the decision on restoring it.
    const int32_t s = Usk;
    uint8_t result = 0;
    {
        OpenMessage open;
        const int32_t v = Nastr.SpinEdit_Sbros_Usk;
        // The setting is one above the target: 3 lowers to step 2, and only when Usk is above 2.
        if (v == 1) ActionMinusExecute();
        else if (v - 1 < Usk) LowerSpeedStep(v - 1);

        platform::windows().rememberActiveWindow();

        if (platform::sound().outputDevices() > 0 && (sound == 1 || sound == 2)) {
            const std::string file = SelectorSound(speaker, sound);
            if (!file.empty()) platform::sound().play(file);
        }

        std::string body = NormaliseBreaks(text);
        const std::string address = SelectorAddress(speaker);
        // Without an address a report that continues one starts with its own words.
        if (address.empty() && speaker >= 100 && speaker < Kody_Selektor::Radio &&
            (body.rfind(", ", 0) == 0 || body.rfind(". ", 0) == 0))
            body.erase(0, 2);
        const std::string caption = SelectorCaption(speaker);
        std::string full = address + body;
        if (mode < 3) full = WrapSelectorText(full);
        // Done after wrapping, which recognises CR alone as a break.
        for (char& c : full)
            if (c == '\r') c = '\n';

        if (mode < 3) {
            platform::BoxIcon icon = platform::BoxIcon::Information;
            platform::BoxButtons buttons = platform::BoxButtons::Ok;
            if (mode == 0) {
                if (speaker == Kody_Selektor::Radio) icon = platform::BoxIcon::Exclamation;
                else if (sound == 2) icon = platform::BoxIcon::Error;
            } else if (mode == 1) {
                buttons = platform::BoxButtons::OkCancel;
            } else {
                icon = platform::BoxIcon::Question;
                buttons = platform::BoxButtons::YesNo;
            }
            const platform::BoxResult r = platform::showBox(caption, full, icon, buttons);
            // Mode 0 leaves the result at 0, as does mode 3 or above without a dialog.
            result = (mode == 1 && r == platform::BoxResult::Ok) ||
                     (mode == 2 && r == platform::BoxResult::Yes);
        } else if (dialog) {
            dialog->Label_Text = full;
            dialog->Caption = caption;
            dialog->f_ikonka = speaker == Kody_Selektor::Radio ? 1 : 2;
            dialog->ShowModal();
            result = dialog->f_nomer > 0;
        }
    }
    // An inner message sees the lowered step and restores nothing; the outer one restores.
    if (Nastr.CheckBox_Vosstan_Usk && s == Usk_Posl) ActionBkSpExecute();
    platform::windows().restoreActiveWindow();
    return result;
}

// Clears the count alone; Soobsh_Pokaz stays as it is.
void ResetSelector() { Selector_Messages_Open = 0; }

}  // namespace dnc
