// The desktop's opener as the class layer runs it: ShellOpen shows nothing
// itself, and tells its caller once when the opener started nothing, never
// otherwise. A stand-in opener on the PATH ends as each case says. Built
// twice: with Linux's own watch on the opener's end and with POSIX's.
#include "application.h"
#include "exceptions.h"
#include "shell.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

class WindowSystem : public ::testing::Environment {
public:
    void SetUp() override { Application.Initialize(); }
};
const auto* const kWindowSystem = ::testing::AddGlobalTestEnvironment(new WindowSystem);

// Handles events until `done` or, failing that, for a generous 10 s.
template <class Condition>
bool Within10Seconds(Condition done) {
    QTimer limit;
    limit.setSingleShot(true);
    limit.start(10000);
    while (!done()) {
        if (!limit.isActive()) return false;
        // Returns once something happened, the limit's end at the latest.
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// The windows that come up meanwhile, each closed at once; a modal box's own
// loop runs this too.
class WindowsShown {
public:
    WindowsShown() {
        QObject::connect(&look_, &QTimer::timeout, [this] {
            for (QWidget* window : QApplication::topLevelWidgets()) {
                if (!window->isVisible()) continue;
                texts_.push_back(TextOf(*window));
                window->close();
            }
        });
        look_.start(10);
    }
    const std::vector<std::string>& Texts() const { return texts_; }

private:
    // The texts a box shows, each followed by "|".
    static std::string TextOf(const QWidget& window) {
        std::string text;
        for (const QObject* child : window.findChildren<QObject*>()) {
            const QVariant property = child->property("text");
            if (property.isValid()) text += property.toString().toStdString() + "|";
        }
        return text;
    }

    QTimer look_;
    std::vector<std::string> texts_;
};

// A folder on the PATH with a stand-in opener: it logs its process id, then
// ends with the status TEST_OPENER_END says, or is killed.
class Opener : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() / ("tervalen-opener-" + std::to_string(getpid()));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_ / "bin");
        log_ = folder_ / "opener.log";
        std::ofstream(folder_ / "bin/xdg-open") << "#!/bin/sh\necho $$ >> '" << log_.string()
                                                << "'\ncase $TEST_OPENER_END in killed) kill -KILL $$;; "
                                                   "*) exit $TEST_OPENER_END;; esac\n";
        std::filesystem::permissions(folder_ / "bin/xdg-open", std::filesystem::perms::owner_all);
        path_ = getenv("PATH");
        setenv("PATH", ((folder_ / "bin").string() + ":/usr/bin:/bin").c_str(), 1);
    }
    void TearDown() override {
        setenv("PATH", path_.c_str(), 1);
        std::filesystem::remove_all(folder_);
    }

    // The opener's process id, once it has logged it.
    pid_t Started() {
        pid_t opener = 0;
        Within10Seconds([&] { return (std::ifstream(log_) >> opener) && opener > 0; });
        return opener;
    }

    std::filesystem::path folder_, log_;
    std::string path_;
};

struct EndCase {
    const char* end;
    bool nothingStarted;
};

class OpenerEnds : public Opener, public ::testing::WithParamInterface<EndCase> {};

TEST_P(OpenerEnds, TellsTheCallerOnlyWhenNothingWasStartedAndShowsNothing) {
    setenv("TEST_OPENER_END", GetParam().end, 1);
    const WindowsShown shown;
    int told = 0;
    ShellOpen(WindowRef{}, (folder_ / "Документ.xls").string(), [&] { ++told; });
    const pid_t opener = Started();
    ASSERT_GT(opener, 0) << "the opener did not start";
    // The watch reaps the opener as it looks at its end.
    ASSERT_TRUE(Within10Seconds([&] { return kill(opener, 0) != 0; })) << "its end was not looked at";
    QCoreApplication::processEvents();
    EXPECT_EQ(told, GetParam().nothingStarted ? 1 : 0);
    EXPECT_EQ(shown.Texts(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Statuses, OpenerEnds,
                         ::testing::Values(EndCase{"0", false}, EndCase{"1", true}, EndCase{"2", true},
                                           EndCase{"3", true}, EndCase{"4", false}, EndCase{"5", true},
                                           EndCase{"killed", false}),
                         [](const auto& info) { return std::string("End") + info.param.end; });

TEST_F(Opener, NoOpenerTellsTheCallerAtOnceAndShowsNothing) {
    setenv("PATH", (folder_ / "none").string().c_str(), 1);
    const WindowsShown shown;
    int told = 0;
    ShellOpen(WindowRef{}, (folder_ / "Документ.xls").string(), [&] { ++told; });
    EXPECT_EQ(told, 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(shown.Texts(), std::vector<std::string>{});
}

// What the caller raises is the loop's error, shown in the error report.
TEST_F(Opener, WhatTheCallerRaisesIsReportedByTheLoop) {
    setenv("TEST_OPENER_END", "3", 1);
    const WindowsShown shown;
    ShellOpen(WindowRef{}, (folder_ / "Документ.xls").string(), [] { throw Exception("Raised by the caller"); });
    ASSERT_TRUE(Within10Seconds([&] { return !shown.Texts().empty(); }));
    ASSERT_EQ(shown.Texts().size(), 1u);
    EXPECT_NE(shown.Texts()[0].find("Raised by the caller."), std::string::npos) << shown.Texts()[0];
}

}  // namespace
