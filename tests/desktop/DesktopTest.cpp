/*
 * Runs the game as a child process on a virtual screen and judges it from outside, by its exit
 * status, its output and the save it leaves. The fixture's VirtualDesktop must exist first, since
 * its constructor starts the X server and sets the environment that the games inherit. A typical
 * test starts a game, waits for pixels that show it is ready, sends input or a signal, and then
 * calls wait() before it reads the output or the save. The last two tests start no game: they use
 * DataDirectory and DesktopHost in the test's own process.
 */
#include <gmock/gmock.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "Classes/core/Assets.h"
#include "Classes/core/Config.h"
#include "desktop/DesktopHost.h"
#include "desktop/Directories.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "tests/desktop/VirtualDesktop.h"

namespace dorvane {
namespace {

using testing::HasSubstr;
using testing::MatchesRegex;

class DesktopTest : public testing::Test {
protected:
    // Waits first, so that the output is complete. The pattern must match the whole of it, so a
    // second line fails the test as surely as a wrong reason. The reason becomes part of a regular
    // expression: a character that is special there would need escaping.
    void expectRefusal(const std::vector<std::string>& options, const std::string& reason) {
        const auto game = screen.startGame(options);
        EXPECT_EQ(game->wait(), 1) << reason;
        EXPECT_THAT(game->output(), MatchesRegex("dorvane: [^\n]*" + reason + "[^\n]*\n"));
    }

    // Built anew for each test. A test's local variables are destroyed before the fixture, so a
    // game still running is ended while its X server is up.
    VirtualDesktop screen;
};

TEST_F(DesktopTest, ShotsFiredInTheWindowAreInTheSaveAfterASignal) {
    screen.writeSave();
    const auto game = screen.startGame();
    ASSERT_TRUE(screen.enterPlay()) << game->output();
    for (int round = 0; round < 3; ++round) ASSERT_TRUE(screen.fire());

    game->signal(SIGTERM);
    EXPECT_EQ(game->wait(), 0);
    // Nothing but the store, which names the files that it finds and opens.
    EXPECT_THAT(game->output(), MatchesRegex("(/[^\n]*\n)+1 entries in the zip file\n"));
    // A missing save or key reads as -1, so the check for more than 0 also proves that the key was
    // written.
    const double spent = screen.saved("game_states_achnum5");
    EXPECT_GT(spent, 0);
    // The written save names no money, so the account starts from 500: with 30 spent and 12
    // scored, 482 must be left.
    EXPECT_EQ(screen.saved("game_states_money"), 500 - spent + screen.saved("game_states_total_score"));
}

TEST_F(DesktopTest, EscapeLeadsToTheExitButtonWhichSavesAndEnds) {
    const auto game = screen.startGame();
    ASSERT_TRUE(screen.waitForHomeScreen()) << game->output();
    const Point exitButton = assets::position("quit_btn_exit");
    screen.click({400, 470});
    screen.pressEscape();
    screen.click(exitButton);
    EXPECT_EQ(game->wait(), 0);
    // No save was written beforehand, so this 1 comes from a save that the game made itself.
    EXPECT_EQ(screen.saved("game_states_launchcount"), 1);
}

TEST_F(DesktopTest, AHiddenWindowSavesKeepsItsDirectoryAndStillHearsAnInterrupt) {
    const auto game = screen.startGame();
    ASSERT_TRUE(screen.waitForHomeScreen()) << game->output();
    screen.run({"xdotool", "search", "--name", "^Dorvane$", "windowunmap"});
    // While there is no save, or none with this key, saved() gives -1, so the one comparison waits
    // for both.
    EXPECT_TRUE(VirtualDesktop::waitUntil([&] { return screen.saved("game_states_close_time") > 0; }));

    // A second game with the same data directory, started while the hidden one still runs. Its
    // refusal shows that the first has kept its hold on the directory.
    expectRefusal({}, "another copy");
    game->signal(SIGINT);
    EXPECT_EQ(game->wait(), 0);
}

// A signal in play stops the game with one save, and its last word says what that save found.
TEST_F(DesktopTest, ALastSaveThatFailedIsSaidOnStandardErrorAndInTheExitStatus) {
    screen.writeSave();
    const auto game = screen.startGame();
    ASSERT_TRUE(screen.enterPlay()) << game->output();
    // Goes only once play has begun, so that the start succeeds and the save at the signal finds
    // no directory to write in.
    std::filesystem::remove_all(screen.dataDirectory());

    game->signal(SIGTERM);
    EXPECT_EQ(game->wait(), 1);
    const std::string output = game->output();
    const std::string failure =
        "fail save to zip file " + screen.dataDirectory().string() + "/.saving: No such file or directory\n";
    const std::string summary =
        "dorvane: the last save failed (No such file or directory), so the next start finds the game of the "
        "save before it\n";
    EXPECT_THAT(output, HasSubstr(failure + summary));
    // The first and the last place of the text are the same when it occurs once; the check above
    // has shown that it occurs at all.
    EXPECT_EQ(output.find("fail save"), output.rfind("fail save")) << output;
}

TEST_F(DesktopTest, NobodyReadingStandardOutputEndsNoGame) {
    int output[2];
    ASSERT_EQ(pipe(output), 0);
    // With the reading end closed before the child starts, whatever the child writes to the pipe
    // meets a broken pipe.
    close(output[0]);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    // As a shell starts it, whatever this test run ignores.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    // An ignored signal stays ignored in a spawned program. If the test runner ignores SIGPIPE,
    // the child would survive without any care of its own and the test would prove nothing.
    posix_spawnattr_setsigdefault(&attributes, &pipeSignal);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

    std::string program = VirtualDesktop::program();
    std::string help = "--help";
    // posix_spawn takes pointers to writable characters, hence the two named strings, which must
    // live until the call; the null pointer ends the list.
    char* words[] = {program.data(), help.data(), nullptr};
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, words[0], &actions, &attributes, words, environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    close(output[1]);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
}

TEST_F(DesktopTest, WhatPreventsAStartIsSaidInOneLine) {
    // DISPLAY is still set for these, so a missing display cannot be what stops the game.
    expectRefusal({"--turbo"}, "unknown option '--turbo'");
    expectRefusal({"--size"}, "needs a value");
    // startGame() has already passed a valid --size, so the game has to judge the second one as
    // well. 10x10 is well formed and refused all the same.
    for (const char* size : {"800", "800x", "10x10", "800x480x2"})
        expectRefusal({"--size", size}, "wants WxH");
    expectRefusal({"--assets", "/dev"}, "assets are not in /dev");
    expectRefusal({"--data-dir", "/dev/null/saves"}, "cannot make the data directory");

    // From here on no game in this test can open a window. --version and --help must answer even
    // so. The next test's VirtualDesktop sets the variable again.
    unsetenv("DISPLAY");
    expectRefusal({}, "no display");
    for (const auto& [option, answer] : {std::pair{"--version", "Dorvane 1.0\n"}, {"--help", "--data-dir"}}) {
        const auto game = screen.startGame({option});
        EXPECT_EQ(game->wait(), 0);
        EXPECT_THAT(game->output(), HasSubstr(answer));
    }
}

// A full or read-only disk is no reason not to play: the start says so, and every save tries again.
TEST_F(DesktopTest, ADataDirectoryThatTakesNoFileIsNoReasonNotToPlay) {
    // A write beyond the file size limit raises this signal, which by default ends the process.
    // Ignored, it lets the write fail with EFBIG, whose text is the "File too large" expected
    // below.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    // Lowers the soft limit and keeps the hard one, because a process without privileges cannot
    // raise a hard limit again.
    const rlimit full{0, limit.rlim_max};
    setrlimit(RLIMIT_FSIZE, &full);
    std::optional<desktop::DataDirectory> data;
    EXPECT_NO_THROW(data.emplace(screen.dataDirectory()));
    // Restored before the ASSERT, which leaves the test when it fails and would otherwise leave
    // the rest of the run unable to write files.
    setrlimit(RLIMIT_FSIZE, &limit);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->unwritable(), "File too large");
    EXPECT_FALSE(desktop::DataDirectory(screen.dataDirectory() / "other").unwritable());
}

TEST_F(DesktopTest, WhatTheDesktopCannotDoIsSaidInOneNoticeThatGoesAway) {
    desktop::DesktopHost host;
    Director& director = Director::get();
    director.setDesignSize(Config::kDesignSize);
    // Gives the empty string unless exactly one strip is shown, so notices that pile up fail the
    // text checks too. Each call also checks that the text is narrower than its strip.
    const auto notice = [&]() -> std::string {
        const auto strips = director.overlay().children();
        if (strips.size() != 1) return "";
        const auto& label = static_cast<const Label&>(*strips[0]->children()[0]);
        EXPECT_LT(label.contentSize().width, strips[0]->contentSize().width);
        return label.text();
    };

    host.buyChips(1);
    EXPECT_THAT(notice(), HasSubstr("cannot be bought"));
    EXPECT_FALSE(host.contactUs());
    EXPECT_THAT(notice(), HasSubstr("no contact form"));
    // Once in, it is clear of the titles: those of the dialogs reach down to 0.8 of the screen's height from
    // the bottom, and the prize wheel's reaches up to 0.1.
    for (int i = 0; i < kStepsPerSecond / 2; ++i) director.step();
    ASSERT_EQ(director.overlay().children().size(), 1U);
    const Node& strip = *director.overlay().children()[0];
    const float screen = director.winSize().height;
    // The position is the strip's middle, so half its scaled height is taken off here and added
    // below. On a screen 480 high the strip must lie between 48 and 384.
    EXPECT_GT(strip.position().y - strip.contentSize().height * strip.scale() / 2, 0.1F * screen);
    EXPECT_LT(strip.position().y + strip.contentSize().height * strip.scale() / 2, 0.8F * screen);
    EXPECT_FALSE(host.openURL("market://details?id=x"));
    EXPECT_THAT(notice(), HasSubstr("no app store"));
    for (const char* link : {"", "file:///etc/passwd", "--help"}) {
        EXPECT_FALSE(host.openURL(link));
        EXPECT_THAT(notice(), HasSubstr("no page"));
    }
    host.gameSaved(disk::Failure{"/saves/.saving", "No space left on device"});
    EXPECT_EQ(notice(), "Not saved: No space left on device");
    // The flag alone changes the wording from "Not saved" to "Not safely saved"; the reason is
    // passed on in both.
    host.gameSaved(disk::Failure{"/saves/GameData_1_0_0_4.xml", "Input/output error", /*named=*/true});
    EXPECT_EQ(notice(), "Not safely saved: Input/output error");
    // Three seconds of steps with no further call to the host: the notice has to leave by itself.
    for (int i = 0; i < 3 * kStepsPerSecond; ++i) director.step();
    EXPECT_TRUE(director.overlay().children().empty());
}

}  // namespace
}  // namespace dorvane
