#pragma once
// Message boxes and error dialogs as the model asks for them. The window tier installs a Qt
// implementation; without one, boxes go to standard error (the non-interactive form).
#include <functional>
#include <string>
#include <vector>

namespace dnc::platform {

enum class BoxIcon { None, Error, Warning, Information, Question, Exclamation };
enum class BoxButtons { Ok, OkCancel, YesNo };
enum class BoxModality { System, Task };
enum class BoxResult { Ok, Cancel, Yes, No };

struct Box {
    std::string caption;
    std::string text;  // UTF-8; lines separated by "\r\n" or "\n"
    BoxIcon icon = BoxIcon::None;
    BoxButtons buttons = BoxButtons::Ok;
    BoxModality modality = BoxModality::System;
};

// The button a box answers with when nobody presses one.
BoxResult defaultResult(BoxButtons buttons);

class Messages {
public:
    virtual ~Messages() = default;
    virtual BoxResult box(const Box& b) = 0;
    // The class library's error dialog: error icon, one OK button, the application's title.
    virtual void errorDialog(const std::string& text) = 0;
};

// Writes "caption: text" (line breaks as \n) to standard error and answers the default button.
class NonInteractiveMessages final : public Messages {
public:
    BoxResult box(const Box& b) override;
    void errorDialog(const std::string& text) override;
};

// The test double: records every box, answers from a queue (then the default button) and can run
// a callback while a box is "open", as the real boxes let the clock run on.
class ScriptedMessages final : public Messages {
public:
    struct Shown {
        Box box;
        bool dialog = false;  // an error dialog rather than a message box
    };
    std::vector<Shown> shown;
    std::vector<BoxResult> answers;        // taken from the front
    std::function<void()> whileOpen;       // runs inside every box and dialog

    BoxResult box(const Box& b) override;
    void errorDialog(const std::string& text) override;
    void clear() { shown.clear(); answers.clear(); }
    const Shown& last() const { return shown.back(); }
};

Messages& messages();
// Installs m (not owned); nullptr returns to the non-interactive default.
void setMessages(Messages* m);

// Shorthands used throughout the model.
BoxResult showBox(const std::string& caption, const std::string& text, BoxIcon icon,
                  BoxButtons buttons = BoxButtons::Ok, BoxModality modality = BoxModality::System);
void showErrorDialog(const std::string& text);

// The non-interactive line for a box: "caption: text" with line breaks written as \n.
std::string nonInteractiveLine(const std::string& caption, const std::string& text);

// True when DNC_NONINTERACTIVE=1 is set.
bool nonInteractive();

}  // namespace dnc::platform
