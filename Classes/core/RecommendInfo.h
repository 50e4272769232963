// The feed of the maker's other apps, for the promotion banner. It comes from a cache file while that is
// fresh and otherwise from the web, on a thread that is polled ten times a second. The delegate is only ever
// called on the game's thread, and within the request itself when the disk already has the answer.
#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/core/NetworkLoader.h"
#include "Classes/core/Prelude.h"
#include "engine/scene/Scheduler.h"

namespace dorvane {

// One app, under the feed's own names.
struct RecommendApp {
    std::string id{};
    std::string name{};
    std::string type{};  // apps of one type promote each other
    std::string description{};
    std::string icon346x200{};  // the address of the large picture
    std::string icon{};         // and of the small one
    std::string url{};          // what a tap opens
    // The full paths of the two pictures, whether or not they have been downloaded yet.
    std::string iconName{};
    std::string icon346x200Name{};
};

struct RecommendFeed {
    std::vector<RecommendApp> apps;
};

class RecommendInfoDelegate {
public:
    virtual ~RecommendInfoDelegate() = default;

    virtual void recommendInfoRequestSucess(const RecommendFeed& /*feed*/) {}
    // The pictures are on disk, or their download is over; it may have failed.
    virtual void recommendInfoCheckSucess() {}
};

class RecommendInfo {
public:
    // Each does nothing while an earlier request of its kind is under way.
    void requestRecommendInfo();
    void requestJSONData(const std::string& url);
    // Brings the app's two pictures to disk.
    void requestCheckRecommendInfo(const RecommendApp& app);
    void downloadImagefile(std::vector<NetworkLoader::Download> files);

    // Takes over a parsed feed, less the apps that are incomplete or unsafe, and tells the delegate.
    void createRecommendInfo(const cJSON* tree);

    const std::optional<RecommendFeed>& getInfoDict() const { return feed_; }
    void setInfoDict(std::optional<RecommendFeed> feed) { feed_ = std::move(feed); }
    RecommendInfoDelegate* getDelegate() const { return delegate_; }
    void setDelegate(RecommendInfoDelegate* delegate) { delegate_ = delegate; }

    // An empty file does not count.
    static bool isExistFile(const std::string& path);
    // True when the cache file may be used. A stale one is deleted.
    static bool isNeedUpdateJSONDataFile();
    static std::optional<std::string> getJSONDataFromFile();
    static void saveJSONDataToFile(const std::string& text);

private:
    // On the loaders' threads.
    void JSONdataArrived() { feedBusy_ = false; }
    void dataArrived() { downloadBusy_ = false; }

    void threadUpdate(float dt);
    void dowloadUpdate(float dt);
    bool isBusy() const { return feedBusy_ || downloadBusy_; }

    std::atomic<bool> feedBusy_ = false;
    std::atomic<bool> downloadBusy_ = false;
    // After the flags, so that the threads end before the flags do.
    std::unique_ptr<NetworkLoader> feedLoader_;
    std::unique_ptr<NetworkLoader> downloadLoader_;
    Timer feedPoll_;
    Timer downloadPoll_;
    std::optional<RecommendFeed> feed_;
    RecommendInfoDelegate* delegate_ = nullptr;
};

}  // namespace dorvane
