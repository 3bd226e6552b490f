#pragma once
// The Qt implementations of the platform services.
#include <functional>
#include <memory>
#include <string>

#include "platform/messages.h"
#include "platform/system.h"

class QSoundEffect;

namespace dnc::platform::qt {

// The routine that the clock's timer calls; every modal loop of this layer calls it too, every
// millisecond, so the model runs on while a box or dialog is open.
void setModalTick(std::function<void()> tick);
void runModalTick();

// Keeps calling the modal tick for as long as it lives; wrap every modal exec() in one.
class ModalTickGuard {
public:
    ModalTickGuard();
    ~ModalTickGuard();
    ModalTickGuard(const ModalTickGuard&) = delete;
    ModalTickGuard& operator=(const ModalTickGuard&) = delete;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

class QtMessages final : public Messages {
public:
    BoxResult box(const Box& b) override;
    void errorDialog(const std::string& text) override;
};

class QtSound final : public Sound {
public:
    QtSound();
    ~QtSound() override;
    void play(const std::string& file) override;
    int outputDevices() override;

private:
    std::unique_ptr<QSoundEffect> effect_;
};

// Installs the Qt services: boxes, sound and the text of the bitmaps (boxes stay
// non-interactive when DNC_NONINTERACTIVE=1).
void installQtPlatform();

}  // namespace dnc::platform::qt
