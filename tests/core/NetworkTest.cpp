// The loader and the feed, against a real server. These also run under TSan.
#include <cJSON.h>
#include <unistd.h>
#include <utime.h>

#include "Classes/core/RecommendInfo.h"
#include "tests/support/GameTest.h"
#include "tests/support/HttpServer.h"
#include "tests/support/RefusedThreads.h"

namespace dorvane::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Ends the test if what follows waits for the loader's time limit.
void forbidWaitingForTheServer() {
    // SIGALRM ends the whole process by default, so a wait that only the time limit would break
    // cannot pass as a slow success. Multiplying before dividing matters, as 2 / 3 alone is 0 in
    // integers.
    alarm(static_cast<unsigned>(NetworkLoader::kTimeLimit.count() * 2 / 3));
}

// Shared by the loader and feed tests: a local server, and a callback that counts completions. The
// counter is atomic so that jobs may complete on other threads while the test reads it.
class LoaderTest : public GameTest {
protected:
    // Cancels an alarm that is still pending, which would otherwise go off in a later test of the
    // same process.
    ~LoaderTest() override { alarm(0); }

    HttpServer server;
    std::atomic<int> completions = 0;
    NetworkLoader::Completion count = [this] { ++completions; };
};

// Ten jobs are started: the local file, eight bad paths and the redirect to the good answer. All
// ten must call back, but only the last may hand out JSON.
TEST_F(LoaderTest, AJsonJobAlwaysCompletesButOnlyAGoodAnswerIsAResult) {
    forbidWaitingForTheServer();
    // The file exists and holds valid JSON, so a null result means that the loader refused to read
    // it, both when asked directly and when redirected there.
    const std::string local = "file://" + directory().write("local.json", "{}");
    server.serve("/good", R"({"fish": 3})");
    server.redirect("/moved", "/good");
    // The body is valid JSON, so the status alone has to disqualify the answer.
    server.serve("/error", "{}", 404);
    server.serve("/text", "<html>");
    server.sendRaw("/junk", "\x01\xFF junk\r\n\r\n{}");
    // Two bytes of the promised 99 arrive. They would parse as JSON, so the loader has to notice
    // that the answer was cut short.
    server.sendRaw("/cut", "HTTP/1.1 200 OK\r\nContent-Length: 99\r\n\r\n{}");
    server.flood("/flood");
    server.redirect("/loop", "/loop");
    server.redirect("/local", local);
    // A client that followed this would wait for a greeting that never comes.
    server.redirect("/ftp", "ftp" + server.url("/good").substr(4));

    // The loaders are kept and all started before any result is asked for, so the jobs overlap.
    std::vector<std::unique_ptr<NetworkLoader>> bad;
    bad.push_back(NetworkLoader::loadJSON(local, count));
    for (const char* path : {"/error", "/text", "/junk", "/cut", "/flood", "/loop", "/local", "/ftp"}) {
        bad.push_back(NetworkLoader::loadJSON(server.url(path), count));
    }
    const auto good = NetworkLoader::loadJSON(server.url("/moved"), count);

    // Asking for the result waits for the job to end, so the completions can be compared with an
    // exact number only after these calls.
    EXPECT_EQ(cJSON_GetNumberValue(cJSON_GetObjectItem(good->getResultJSON(), "fish")), 3);
    for (std::size_t job = 0; job < bad.size(); ++job) EXPECT_EQ(bad[job]->getResultJSON(), nullptr) << job;
    EXPECT_EQ(completions, 10);
    EXPECT_NE(NetworkLoader::loadJSONSynchronous(server.url("/good")), nullptr);
    EXPECT_EQ(NetworkLoader::loadJSONSynchronous(server.url("/error")), nullptr);
}

// When no thread can be started, the caller gets a null loader and one log line, and the callback
// is never called. Callers therefore have to check the pointer.
TEST_F(LoaderTest, ARefusedThreadIsNoLoaderAndSaysSo) {
    std::vector<std::string> lines;
    setLogSink([&](LogLevel /*level*/, std::string_view line) { lines.emplace_back(line); });
    refusingThreads = true;
    const auto feed = NetworkLoader::loadJSON(server.url("/feed"), count);
    const auto pictures =
        NetworkLoader::downloadFileList({{server.url("/picture"), directory().file("picture")}}, count);
    // Switched back before the expectations, so that threads can be started again whatever these
    // find.
    refusingThreads = false;
    EXPECT_EQ(feed, nullptr);
    EXPECT_EQ(pictures, nullptr);
    EXPECT_EQ(completions, 0);
    // Each() also holds for an empty list, so the number of lines has to be checked as well.
    EXPECT_THAT(lines, testing::Each("no thread for a download: going on without it"));
    EXPECT_EQ(lines.size(), 2);
}

// The list completes once and counts as done even though five of its six files fail. A failed
// download leaves no partial file, and an existing file is replaced only by a complete one, so old
// keeps its content.
TEST_F(LoaderTest, AFailedFileLeavesNothingAndDoesNotStopTheList) {
    server.serve("/good", "picture", 201);
    server.sendRaw("/cut", "HTTP/1.1 200 OK\r\nContent-Length: 99\r\n\r\npict");
    server.flood("/flood");
    const auto job = [this](const char* path, const char* name) {
        return NetworkLoader::Download{server.url(path), directory().file(name)};
    };
    directory().write("old", "kept");

    // The directory nowhere does not exist, so that file arrives but cannot be written. The one
    // good download stands last, which shows that none of the failures before it ended the list.
    const auto loader =
        NetworkLoader::downloadFileList({job("/absent", "a"), job("/cut", "b"), job("/flood", "c"),
                                         job("/good", "nowhere/d"), job("/cut", "old"), job("/good", "new")},
                                        count);
    EXPECT_TRUE(loader->getResultDownload());
    EXPECT_EQ(completions, 1);
    EXPECT_THAT(directory().names(), ElementsAre("new", "old"));
    EXPECT_EQ(directory().read("new"), "picture");
    EXPECT_EQ(directory().read("old"), "kept");
}

// Unlike a list, which completes whatever became of its files, a single download stays silent when
// it fails.
TEST_F(LoaderTest, ASingleFileCompletesOnlyWhenItArrives) {
    server.serve("/good", "picture");
    // The loader is a temporary that lives until the end of this statement, so the wait for its
    // result has to be part of the same expression.
    NetworkLoader::downloadFile(server.url("/absent"), directory().file("a"), count)->getResultDownload();
    EXPECT_EQ(completions, 0);
    NetworkLoader::downloadFile(server.url("/good"), directory().file("a"), count)->getResultDownload();
    EXPECT_EQ(completions, 1);
}

TEST(LoaderDeathTest, ExitDoesNotWaitForAStalledServer) {
    // The threadsafe style runs the test binary afresh for the child, so the child does not start
    // as a fork of a process with threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto exitWhileLoading = [] {
        // Called inside the lambda because the alarm belongs in the child, where the exit could
        // hang.
        forbidWaitingForTheServer();
        static HttpServer server;
        server.stall("/stall");
        // release() gives up ownership, so no destructor runs for the loader and exit() meets a
        // download that nobody has cancelled.
        [[maybe_unused]] static NetworkLoader* volatile neverDestroyed =
            NetworkLoader::loadJSON(server.url("/stall"), [] {}).release();
        while (server.requests().empty()) std::this_thread::yield();
        // The server has seen the request by now, so the exit really happens in the middle of a
        // download.
        std::exit(0);
    };
    EXPECT_EXIT(exitWhileLoading(), testing::ExitedWithCode(0), "");
}

// The fixture is itself the delegate and records what it is told. RecommendInfo belongs to this
// class and the server to its base, so the former is destroyed first, while the server still runs.
class FeedTest : public LoaderTest, public RecommendInfoDelegate {
protected:
    void SetUp() override {
        launch();
        server.becomeWebHost();
        info->setDelegate(this);
    }

    void recommendInfoRequestSucess(const RecommendFeed& feed) override { feeds.push_back(feed); }
    void recommendInfoCheckSucess() override {
        ++checks;
        // The list is emptied before the call, so a follow-up is asked for once. Later checks pass
        // an empty list, which must report nothing, or each check would set off the next one.
        info->downloadImagefile(std::exchange(followUp, {}));
    }

    std::string entry(const std::string& id, const std::string& icon = "a.png",
                      const std::string& large = "b.png") const {
        return R"({"id":")" + id + R"(","name":"N","type":"1","description":"D","url":"U","icon":")" +
               server.url("/" + icon) + R"(","icon346x200":")" + server.url("/" + large) + "\"}";
    }
    static std::string feedOf(const std::string& entries) { return R"({"apps":[)" + entries + "]}"; }

    void cache(const std::string& text, std::time_t age = 0) {
        // The file's time is counted back from the test's clock, so a cache can be given an exact
        // age without waiting.
        const utimbuf times{now() - age, now() - age};
        utime(directory().write("json.text", text).c_str(), &times);
    }
    // Compares for equality, so a feed delivered once too often makes the wait fail.
    bool feedArrives(std::size_t total) {
        return stepUntilLoaded([&] { return feeds.size() == total; });
    }

    std::unique_ptr<RecommendInfo> info = std::make_unique<RecommendInfo>();
    std::vector<RecommendFeed> feeds;
    int checks = 0;
    std::vector<NetworkLoader::Download> followUp;  // asked for from within the next check
};

TEST_F(FeedTest, TheFeedIsFetchedOnceAndThenComesFromTheCache) {
    server.serve(HttpServer::kFeedPath, feedOf(entry("one")));
    // No step is taken, so the later requests meet an answer that has arrived and not been polled.
    for (int request = 0; request < 50; ++request) {
        // Fifty requests over at least 100 milliseconds cover both a download under way and one
        // that has finished unnoticed. Neither may lead to a second request, which the server's
        // count confirms further down.
        info->requestRecommendInfo();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(feedArrives(1));
    const RecommendApp app = feeds[0].apps.at(0);
    EXPECT_EQ(app.id + app.name + app.type + app.description + app.url, "oneN1DU");
    EXPECT_EQ(app.iconName, directory().file("a.png"));
    EXPECT_EQ(app.icon346x200Name, directory().file("b.png"));

    // The same text is written back with an age of 172800 seconds, two days, which is the last
    // moment at which it still counts. The feed arrives without a step, so the cache answers
    // within the call.
    cache(directory().read("json.text"), 172800);
    info->requestRecommendInfo();
    ASSERT_EQ(feeds.size(), 2U);
    EXPECT_EQ(feeds[1].apps.at(0).icon, server.url("/a.png"));
    EXPECT_EQ(server.requests().size(), 1U);

    // One second more and the cache is too old. The file has to be gone as soon as the request
    // returns, before the new feed has arrived.
    advanceClock(1);
    info->requestRecommendInfo();
    EXPECT_THAT(directory().names(), IsEmpty());
    EXPECT_TRUE(feedArrives(3));
}

TEST_F(FeedTest, AnErrorPageIsNotCachedAndTheNextRequestTriesAgain) {
    server.serve(HttpServer::kFeedPath, feedOf(entry("one")), 500);
    // Asks again on every step. A second request reaches the server only after the first has
    // failed and been noticed, so two of them prove the retry.
    ASSERT_TRUE(stepUntilLoaded([this] {
        info->requestRecommendInfo();
        return server.requests().size() >= 2;
    }));
    EXPECT_THAT(feeds, IsEmpty());
    EXPECT_THAT(directory().names(), IsEmpty());
}

TEST_F(FeedTest, WithoutAWebHostOnlyTheCacheAnswers) {
    setenv("DORVANE_WEB_HOST", "", 1);
    for (const char* useless : {"", "junk", "{}"}) {
        cache(useless);
        info->requestRecommendInfo();
    }
    EXPECT_THAT(feeds, IsEmpty());
    // A list without apps is still a valid feed and is delivered, unlike the three texts before
    // it.
    cache(feedOf(""));
    info->requestRecommendInfo();
    EXPECT_EQ(feeds.size(), 1U);
}

TEST_F(FeedTest, AppsThatAreIncompleteOrReachForOtherFilesAreSkipped) {
    // Five entries that are no complete app: three that are not objects, one with only an id, and
    // one that has every key but a number for its id.
    std::string entries =
        R"(7, null, ["x"], {"id":"few"}, {"id":1,"name":"","type":"","description":"","url":"",)"
        R"("icon":"a","icon346x200":"b"},)";
    // Each name is tried as the small and as the large picture, beside a good one, so either alone
    // must rule the app out. They include the names of the feed's cache and of a save, which a
    // picture would overwrite. With the five above, 17 entries are dropped.
    for (const char* name : {"", "..", ".saving", "json.text", "GameData_9_0_0_1.xml", "xGameData.png"}) {
        entries += entry("small", name) + "," + entry("large", "a.png", name) + ",";
    }
    // This app is kept because only the last part of the path is used: the picture lands as c.png
    // inside the directory.
    cache(feedOf(entries + entry("fine", "../../c.png")));
    info->requestRecommendInfo();
    ASSERT_EQ(feeds.at(0).apps.size(), 1U);
    EXPECT_EQ(feeds[0].apps[0].iconName, directory().file("c.png"));
}

TEST_F(FeedTest, PicturesAreDownloadedTogetherAndOnlyWhenOneIsMissing) {
    server.serve("/a.png", "small");
    server.serve("/b.png", "large");
    cache(feedOf(entry("one")));
    directory().write("a.png", "outdated");
    // An empty file counts as missing. It makes both pictures load again, so the outdated one is
    // replaced although it was there.
    directory().write("b.png", "");
    info->requestRecommendInfo();

    info->requestCheckRecommendInfo(feeds.at(0).apps.at(0));
    ASSERT_TRUE(stepUntilLoaded([this] { return checks == 1; }));
    EXPECT_EQ(directory().read("a.png") + directory().read("b.png"), "smalllarge");

    // Both pictures exist now, so the check is reported within the call. The second that follows
    // would reveal a late duplicate.
    info->requestCheckRecommendInfo(feeds[0].apps[0]);
    EXPECT_EQ(checks, 2);
    stepSeconds(1);
    EXPECT_EQ(checks, 2);
    EXPECT_THAT(server.requests(), ElementsAre("/a.png", "/b.png"));
}

TEST_F(FeedTest, ADownloadThatTheDelegateStartsIsReportedToo) {
    // Neither picture is served, as the report marks the end of a list and not its success. The
    // second download is started from inside the first one's report, so the finished job must
    // already be out of the way by then.
    followUp = {{server.url("/b.png"), directory().file("b.png")}};
    info->downloadImagefile({{server.url("/a.png"), directory().file("a.png")}});
    EXPECT_TRUE(stepUntilLoaded([this] { return checks == 2; }));
}

TEST_F(FeedTest, AStalledServerHoldsUpNeitherFramesNorQuitting) {
    forbidWaitingForTheServer();
    server.stall(HttpServer::kFeedPath);
    server.stall("/a.png");
    info->requestRecommendInfo();
    info->downloadImagefile({{server.url("/a.png"), directory().file("a.png")}});
    // Asked for while another picture download is under way, so it is dropped: its path must never
    // show up among the server's requests.
    info->downloadImagefile({{server.url("/dropped.png"), directory().file("dropped.png")}});
    ASSERT_TRUE(stepUntilLoaded([this] { return server.requests().size() == 2; }));
    // Ten seconds of frames pass in the game while both downloads hang, and the alarm ends the
    // test if a frame waits for them.
    stepSeconds(10);

    // Destroying the object must not wait for the stalled downloads either, and none of them may
    // call the delegate afterwards.
    info.reset();
    stepSeconds(1);
    EXPECT_THAT(server.requests(), testing::UnorderedElementsAre(HttpServer::kFeedPath, "/a.png"));
    EXPECT_THAT(directory().names(), IsEmpty());
    EXPECT_EQ(checks, 0);
}

}  // namespace
}  // namespace dorvane::test
