/*
 * Passes boxes and error dialogs to the Messages object last installed, or to g_default when there
 * is none. Both implementations here work without a window and take a box's answer from
 * defaultResult, the scripted one only once its queue is empty.
 */
#include "platform/messages.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace dnc::platform {

namespace {
NonInteractiveMessages g_default;
// Not owned: whoever installs an object must call setMessages(nullptr) before destroying it.
Messages* g_current = nullptr;
}  // namespace

BoxResult defaultResult(BoxButtons buttons) {
    return buttons == BoxButtons::YesNo ? BoxResult::Yes : BoxResult::Ok;
}

std::string nonInteractiveLine(const std::string& caption, const std::string& text) {
    std::string out = caption + ": ";
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // "\r\n", "\n\r" and a lone "\r" or "\n" are one break each.
        if (c == '\r' || c == '\n') {
            const char pair = c == '\r' ? '\n' : '\r';
            // Steps over the other half of a pair: "\r\n\r\n" gives two breaks, and so does
            // "\n\n", whose halves are equal.
            if (i + 1 < text.size() && text[i + 1] == pair) ++i;
            out += "\\n";
        } else {
            out += c;
        }
    }
    return out;
}

bool nonInteractive() {
    const char* v = std::getenv("DNC_NONINTERACTIVE");
    // Exactly "1"; unset, empty or "true" all answer false.
    return v && std::strcmp(v, "1") == 0;
}

BoxResult NonInteractiveMessages::box(const Box& b) {
    std::string line = nonInteractiveLine(b.caption, b.text) + "\n";
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
    return defaultResult(b.buttons);
}

void NonInteractiveMessages::errorDialog(const std::string& text) {
    box(Box{"Ошибка", text, BoxIcon::Error, BoxButtons::Ok, BoxModality::Task});
}

BoxResult ScriptedMessages::box(const Box& b) {
    // Recorded before the callback, so whileOpen can read this box with last() and queue the
    // answer it will take.
    shown.push_back({b, false});
    if (whileOpen) whileOpen();
    if (!answers.empty()) {
        BoxResult r = answers.front();
        answers.erase(answers.begin());
        return r;
    }
    return defaultResult(b.buttons);
}

void ScriptedMessages::errorDialog(const std::string& text) {
    shown.push_back({Box{"", text, BoxIcon::Error, BoxButtons::Ok, BoxModality::Task}, true});
    // Takes nothing from answers, which stay for later boxes.
    if (whileOpen) whileOpen();
}

Messages& messages() { return g_current ? *g_current : g_default; }
void setMessages(Messages* m) { g_current = m; }

BoxResult showBox(const std::string& caption, const std::string& text, BoxIcon icon,
                  BoxButtons buttons, BoxModality modality) {
    return messages().box(Box{caption, text, icon, buttons, modality});
}

void showErrorDialog(const std::string& text) { messages().errorDialog(text); }

}  // namespace dnc::platform
