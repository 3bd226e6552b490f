#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <sys/wait.h>

#include <QCoreApplication>
#include <QGuiApplication>

#include "app/program_window.h"
#include "support/temp_dir.h"

namespace {

struct ProgramRun {
    int code;
    std::string err;
};

ProgramRun runProgram() {
    std::string cmd = std::string("DNC_NONINTERACTIVE=1 QT_QPA_PLATFORM=offscreen timeout 20 ") +
                      DNC_BINARY + " 2>&1 1>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    std::array<char, 512> buf{};
    while (size_t n = fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
    int st = pclose(p);
    return {WIFEXITED(st) ? WEXITSTATUS(st) : -1, out};
}

}  // namespace

TEST(Program, MissingFileEndsTheStart) {
    dnc::test::TempDir dir;
    dir.write("Kavo.bmp", "x");
    dir.write("Data.dat", "x");
    dir.write("Sound/Msg.wav", "x");
    ProgramRun r = runProgram();
    EXPECT_NE(r.code, 0);
    EXPECT_NE(r.err.find("Ошибка!: Отсутствует файл Sound\\Ring.wav"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("Msg.wav"), std::string::npos);  // only the first missing one
}

TEST(Program, UnreadableDiagramPictureEndsTheStartWithItsMessage) {
    dnc::test::TempDir dir;
    const auto demo = std::filesystem::path(DNC_SOURCE_DIR) / "data/demo";
    std::filesystem::copy(demo / "Data.dat", dir.path() / "Data.dat");
    std::filesystem::copy(demo / "Sound", dir.path() / "Sound", std::filesystem::copy_options::recursive);
    dir.write("Kavo.bmp", "not a picture");
    ProgramRun r = runProgram();
    EXPECT_NE(r.code, 0);
    EXPECT_NE(r.err.find("Ошибка в data.dat: Файл Kavo.bmp"), std::string::npos) << r.err;
}

// Window captions are the windows' own ("Манипулятор", "Настройки", "   О программе"): the title
// is the application's name only, never a display name the platform appends to each caption.
// A display name once set no longer follows the application's name.
TEST(Program, TitleLeavesTheCaptionsAsTheyStand) {
    dnc::setApplicationTitle();
    EXPECT_EQ(QCoreApplication::applicationName(), QStringLiteral("Дивел ДНЦ"));
    QCoreApplication::setApplicationName(QStringLiteral("probe"));
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QStringLiteral("probe"));
    QCoreApplication::setApplicationName(QString());
}
