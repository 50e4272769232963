/*
 * Fetches the feed of apps and the pictures of one app, through loaders whose callbacks only lower
 * an atomic flag; a poll timer sees that and does the rest. A feed request ends in
 * createRecommendInfo(), either at once from the cache file or later through threadUpdate(), which
 * also renews the cache. A picture request is answered at once when both files are there, and
 * otherwise goes through downloadImagefile() and dowloadUpdate(). isBusy() covers both flags, so
 * either poll waits until neither kind of work is running.
 */
#include "Classes/core/RecommendInfo.h"

#include <cJSON.h>
#include <sys/stat.h>

#include <array>
#include <utility>

#include "Classes/core/Disk.h"
#include "Classes/core/GameApp.h"
#include "Classes/core/Settings.h"
#include "Classes/core/WallClock.h"
#include "engine/base/Files.h"

namespace dorvane {
namespace {

constexpr const char* kCacheName = "json.text";
constexpr TimeStamp kCacheSeconds = TimeStamp{48} * 60 * 60;
// Indentation can blow a deeply nested document up a thousandfold; such a one is not cached.
constexpr std::size_t kCacheLimit = 4 * NetworkLoader::kDocumentLimit;
constexpr float kPollSeconds = 0.1F;

// The keys that an app must have, with the members that they fill. The two local paths are not
// here because readApp() derives them from the picture addresses.
constexpr std::array kAppMembers{
    std::pair{"id", &RecommendApp::id},
    std::pair{"name", &RecommendApp::name},
    std::pair{"type", &RecommendApp::type},
    std::pair{"description", &RecommendApp::description},
    std::pair{"icon346x200", &RecommendApp::icon346x200},
    std::pair{"icon", &RecommendApp::icon},
    std::pair{"url", &RecommendApp::url},
};

bool isConnected() {
    return GameApp::shared().netStates().getisInternetConnected();
}

// The name is joined on without a separator, so the directory must already end with one.
std::string localPath(const std::string& name) {
    return GameApp::shared().getAppImageSavePath() + name;
}

// Pictures share their directory with the saves and the cache, and the feed must not get at those.
bool isSafePictureName(const std::string& name) {
    // The leading dot rules out ".." as well as hidden files such as the ".saving" draft of the
    // archives.
    return !name.empty() && !name.starts_with('.') && name != kCacheName &&
           name.find("GameData") == std::string::npos;
}

std::optional<RecommendApp> readApp(const cJSON* object) {
    RecommendApp app;
    for (const auto& [key, member] : kAppMembers) {
        const char* text = cJSON_GetStringValue(cJSON_GetObjectItem(object, key));
        // One key that is missing or holds no string drops the whole app, so the members of an
        // accepted app were all in the feed.
        if (text == nullptr) return std::nullopt;
        app.*member = text;
    }
    const std::string small = disk::lastComponent(app.icon);
    const std::string large = disk::lastComponent(app.icon346x200);
    if (!isSafePictureName(small) || !isSafePictureName(large)) return std::nullopt;
    app.iconName = localPath(small);
    app.icon346x200Name = localPath(large);
    return app;
}

std::optional<std::string> printed(const cJSON* tree) {
    std::string text(kCacheLimit, '\0');
    // The tree is only read, whatever the signature says.
    auto* root = const_cast<cJSON*>(tree);
    // Printing fails when the text does not fit into the buffer; the caller then skips the cache
    // but still uses the feed.
    if (cJSON_PrintPreallocated(root, text.data(), static_cast<int>(text.size()), /*format=*/1) == 0)
        return std::nullopt;
    text.resize(text.find('\0'));
    return text;
}

// Nothing for a file that is missing or empty.
std::optional<TimeStamp> lastWritten(const std::string& path) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0 || status.st_size == 0) return std::nullopt;
    return status.st_mtime;
}

}  // namespace

void RecommendInfo::requestRecommendInfo() {
    // Only this entry point asks for a connection. An empty address still gets through, and then
    // only the cache can answer.
    if (isConnected()) requestJSONData(settings::webUrl("/recommend/more_android.json"));
}

void RecommendInfo::requestJSONData(const std::string& url) {
    // A fetch is under way until the poll has taken its result.
    if (feedBusy_ || feedLoader_) return;
    // Raised before the loader starts, since its thread may call JSONdataArrived() before
    // loadJSON() returns; raised afterwards, the flag could stay up for good.
    feedBusy_ = true;

    if (isNeedUpdateJSONDataFile()) {
        createRecommendInfo(parseJson(getJSONDataFromFile().value_or("")).get());
    } else if (!url.empty()) {
        feedLoader_ = NetworkLoader::loadJSON(url, [this] { JSONdataArrived(); });
    }

    if (feedLoader_) {
        feedPoll_.start(nullptr, kPollSeconds, [this](float dt) { threadUpdate(dt); });
    } else {
        // No loader means no callback, so the flag has to be lowered here.
        feedBusy_ = false;
    }
}

void RecommendInfo::threadUpdate(float /*dt*/) {
    if (isBusy()) return;
    // Idle again before the delegate hears, since it may ask anew.
    feedPoll_.stop();
    // Moving the loader out makes feedLoader_ null, which lets requestJSONData() in again. The
    // local keeps the loader alive while its tree is in use.
    const std::unique_ptr<NetworkLoader> loader = std::move(feedLoader_);
    const cJSON* tree = loader->getResultJSON();
    // After a failed fetch the earlier feed stays and the delegate hears nothing.
    if (tree == nullptr) return;
    if (const std::optional<std::string> text = printed(tree)) saveJSONDataToFile(*text);
    createRecommendInfo(tree);
}

void RecommendInfo::createRecommendInfo(const cJSON* tree) {
    if (tree == nullptr) return;
    // From here on the old feed is gone: a tree without "apps" leaves none, while a null tree has
    // left it alone.
    feed_.reset();
    const cJSON* apps = cJSON_GetObjectItem(tree, "apps");
    if (apps == nullptr) return;

    RecommendFeed feed;
    for (const cJSON* object = apps->child; object != nullptr; object = object->next) {
        if (std::optional<RecommendApp> app = readApp(object)) feed.apps.push_back(std::move(*app));
    }
    feed_ = feed;
    // The delegate gets the local feed and not feed_, so its reference stays good even if it calls
    // setInfoDict() or asks anew.
    if (delegate_ != nullptr) delegate_->recommendInfoRequestSucess(feed);
}

void RecommendInfo::requestCheckRecommendInfo(const RecommendApp& app) {
    if (!isConnected()) return;
    // If one picture is missing or empty, both are fetched again.
    if (!isExistFile(app.iconName) || !isExistFile(app.icon346x200Name)) {
        downloadImagefile({{app.icon, app.iconName}, {app.icon346x200, app.icon346x200Name}});
    } else if (delegate_ != nullptr) {
        delegate_->recommendInfoCheckSucess();
    }
}

void RecommendInfo::downloadImagefile(std::vector<NetworkLoader::Download> files) {
    if (files.empty() || downloadBusy_) return;
    downloadBusy_ = true;
    downloadLoader_ = NetworkLoader::downloadFileList(std::move(files), [this] { dataArrived(); });
    if (downloadLoader_) {
        downloadPoll_.start(nullptr, kPollSeconds, [this](float dt) { dowloadUpdate(dt); });
    } else {
        // A poll may still be running for an earlier download, and dowloadUpdate() would then use
        // a null loader.
        downloadPoll_.stop();
        downloadBusy_ = false;
    }
}

void RecommendInfo::dowloadUpdate(float /*dt*/) {
    if (isBusy()) return;
    downloadPoll_.stop();
    if (downloadLoader_->getResultDownload() && delegate_ != nullptr) delegate_->recommendInfoCheckSucess();
}

bool RecommendInfo::isExistFile(const std::string& path) {
    return lastWritten(path).has_value();
}

// A file written 47 hours ago is 169,200 seconds old, within the 172,800 of kCacheSeconds, and is
// used. At 49 hours it is removed, and the web is asked if that worked.
bool RecommendInfo::isNeedUpdateJSONDataFile() {
    const std::string path = localPath(kCacheName);
    const std::optional<TimeStamp> written = lastWritten(path);
    if (!written) return false;
    // A stale file that will not go away is better than none.
    return wallclock::now() - *written <= kCacheSeconds || !disk::remove(path);
}

std::optional<std::string> RecommendInfo::getJSONDataFromFile() {
    return files::read(localPath(kCacheName));
}

void RecommendInfo::saveJSONDataToFile(const std::string& text) {
    disk::replace(localPath(kCacheName), text);
}

}  // namespace dorvane
