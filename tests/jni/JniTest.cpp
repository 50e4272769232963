// libdorvane.so in a real Java VM under -Xcheck:jni, driven by the scripts of common/TestHost.java. The
// environment variable DORVANE_LIBRARY names another build of the library to test, such as one for a phone's
// compiler and C++ library.
#include <cstdio>
#include <cstdlib>

#include "tests/support/GameTest.h"

namespace dorvane::test {
namespace {

using testing::Contains;
using testing::ContainsRegex;
using testing::Each;
using testing::ElementsAre;
using testing::IsSupersetOf;
using testing::Not;
using Lines = std::vector<std::string>;

// Runs a shell command and returns what it printed, errors included, line by line. A failing exit
// status fails the test but still returns the lines.
Lines run(const std::string& command) {
    Lines lines(1);
    FILE* output = popen((command + " 2>&1").c_str(), "r");
    // An int, because EOF has to differ from every byte, 0xFF among them.
    for (int byte = 0; (byte = std::fgetc(output)) != EOF;) {
        if (byte == '\n') {
            lines.emplace_back();
        } else {
            lines.back() += static_cast<char>(byte);
        }
    }
    // A newline opens the next line at once, so "a\nb\n" leaves an empty third entry to drop. Text
    // without a newline at the end would be dropped with it.
    lines.pop_back();
    EXPECT_EQ(pclose(output), 0) << testing::PrintToString(lines);
    return lines;
}

// An empty variable counts as unset, and the library built along with the test is used.
std::string library() {
    const char* other = std::getenv("DORVANE_LIBRARY");
    return other != nullptr && *other != '\0' ? other : DORVANE_LIBRARY;
}

// Each test starts a VM of its own and judges it by its printed lines and by the saves it leaves
// in the test's directory.
class JniTest : public JourneyTest {
protected:
    // `kind` is the folder of the DorvaneAnd to use.
    Lines java(const std::string& kind, const std::string& script) {
        // The script stays unquoted so that the shell splits it at spaces into one argument per
        // command. The paths are quoted and may hold spaces, but no single quote.
        Lines lines = run("cd '" + directory().path() +
                          "' && ALSOFT_DRIVERS=null '" DORVANE_JAVA
                          "' -Xcheck:jni "
                          "-XX:-UsePerfData -cp '" DORVANE_JARS "/" +
                          kind +
                          "_host.jar' "
                          "com.qintorra.games.dorvane.TestHost '" +
                          library() + "' '" DORVANE_TEST_NATIVES "' 'paths," DORVANE_ASSETS "," +
                          directory().path() + "' " + script);
        EXPECT_THAT(lines,
                    Each(Not(ContainsRegex("WARNING|FATAL|Exception|Assert error|missing or broken"))));
        return lines;
    }

    // As fractions of the surface, from its top left.
    static std::string tapOn(std::string_view frameKey) {
        // The button must be on the scene now showing in this process. The engine counts y from
        // the bottom and the host from the top, so a centre at three quarters of the height gives
        // 0.25.
        const Point point = centerOnScreen(*findButton(frameKey));
        return format(" tap,%f,%f ", point.x / Config::kDesignSize.width,
                      1 - point.y / Config::kDesignSize.height);
    }
};

TEST_F(JniTest, TheLibraryExportsItsTenEntriesAndNeedsNoSdl) {
    const std::string host = "Java_com_qintorra_games_dorvane_DorvaneAnd_native";
    const std::string renderer = "Java_com_qintorra_games_dorvane_DorvaneRenderer_native";
    // The match is exact: a symbol exported by accident fails just as a lost entry does.
    EXPECT_THAT(run("nm -D --defined-only --format=just-symbols '" + library() + "'"),
                testing::UnorderedElementsAre("JNI_OnLoad", host + "PaySuccess", host + "WapGoodsItemNumber",
                                              renderer + "SetPaths", renderer + "SurfaceReady",
                                              renderer + "DrawFrame", renderer + "Touch",
                                              renderer + "BackKey", renderer + "Pause", renderer + "Resume"));
    EXPECT_THAT(run("readelf -d '" + library() + "'"), Each(Not(ContainsRegex("NEEDED.*(SDL|jvm)"))));
}

TEST_F(JniTest, AllNineMethodsAreReached) {
    // The calls are repeated for many rounds, so lines may occur more than once. The stray byte at
    // the end of the link must arrive as U+FFFD, and the fish before it unharmed.
    EXPECT_THAT(java("complete", "call"),
                IsSupersetOf({"buyChips 1.5", "setADStates 3", "contactUs", "shake", "showInterAd",
                              "openURL http://x/\U0001F41F\uFFFD",
                              "served 6, found 2, billing 7, version 2.5, apps intact"}));
}

TEST_F(JniTest, LackingAndThrowingMethodsLeaveNothingBehind) {
    // One method is found, yet no call succeeds. The values -1 and none stand for empty answers,
    // and no exception may be left pending.
    EXPECT_THAT(java("faulty", "call"),
                ElementsAre("served 0, found 1, billing -1, version none, apps none"));
}

TEST_F(JniTest, AGameRunsFromItsFirstSurfaceToItsExitButton) {
    // The same game, headless and with saves of an older version, shows where the buttons are.
    launchToHome();
    const std::string shop = tapOn("btn_blistershop");
    back();
    const std::string exit = tapOn("quit_button_exit");
    shutDown();

    // The first purchase, pause and resume come before there is a surface, and a later surface
    // arrives during a pause. The last purchase comes after the game has ended.
    Lines lines = java("complete", "buy,1 pause resume surface frames,65 look" + shop +
                                       "buy,2 buy,-1 pause surface resume frames,2 look back frames,1" +
                                       exit + "frames,1 buy,4 resume frames,1 die");
    std::erase_if(lines, [this](const std::string& line) {
        return line.starts_with(directory().path()) || line.ends_with("entries in the zip file");
    });
    EXPECT_EQ(lines.at(0), "setADStates 0");
    std::erase_if(lines, [](const std::string& line) { return line.starts_with("setADStates"); });
    EXPECT_THAT(lines, ElementsAre("running", "a picture", "buyChips 1.0", "running", "a picture", "running",
                                   "ended", "ended"));
    EXPECT_THAT(directory().names(), Contains("GameData_2_5_0_0.xml"));
    // Purchases of 1, 2 and 4 each count once, the one of -1 not at all.
    EXPECT_EQ(saved()->getMoney(), 500 + 1 + 100 + 2 + 4);
    // One launch was the headless game above, the other the VM's.
    EXPECT_EQ(saved()->getLaunchCount(), 2);
}

TEST_F(JniTest, APurchaseInTheBackgroundOutlivesTheProcess) {
    // `die` leaves by _Exit, which runs no exit handlers, so the coins must have been saved by
    // then.
    java("faulty", "surface frames,1 pause buy,30 die");
    EXPECT_EQ(saved()->getMoney(), 530);
}

TEST_F(JniTest, APurchaseOnTheGamesThreadBesideAPauseFromAnotherIsPaidOnce) {
    java("faulty", "surface frames,1 payBesidePause,50 die");
    // A lost coin would leave less than 550, one paid twice more.
    EXPECT_EQ(saved()->getMoney(), 550);
}

TEST_F(JniTest, AVmThatExitsInTheMiddleOfAFrameSaves) {
    java("faulty", "surface frames,1 exitWhileDrawing");
    EXPECT_EQ(saved()->getLaunchCount(), 1);
}

}  // namespace
}  // namespace dorvane::test
