// One HTTP job on a thread of its own: a JSON document, or files one after another. Nothing that a server
// does can hold the game up: only http and https are spoken, every transfer has a limit in time and in size,
// and destroying a loader breaks its job off at once.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct cJSON;

namespace dorvane {

struct JsonDeleter {
    void operator()(cJSON* tree) const;
};
using JsonTree = std::unique_ptr<cJSON, JsonDeleter>;

// Null when the text is no JSON. Safe on any thread.
JsonTree parseJson(const std::string& text);

// Tells a loader's job to break off. A transfer in progress hears of it at once, not at its next poll.
class StopFlag {
public:
    bool isRaised() const { return raised_; }
    // Safe on any thread.
    void raise();
    // From now on, raising the flag also calls `wake` on the raising thread; an empty one ends that. Once
    // this returns, no earlier `wake` is running any more.
    void setWake(std::function<void()> wake) const;

private:
    std::atomic<bool> raised_ = false;
    mutable std::mutex mutex_;
    mutable std::function<void()> wake_;
};

class NetworkLoader {
public:
    // Runs on the job's thread, so it may only set a flag for the game's thread to poll.
    using Completion = std::function<void()>;

    struct Download {
        std::string url;
        std::string path;
    };

    static constexpr std::chrono::seconds kTimeLimit{30};
    // In bytes. A document is small enough for the game to go through it within a frame.
    static constexpr std::size_t kDocumentLimit = std::size_t{256} << 10;
    static constexpr std::size_t kFileLimit = std::size_t{4} << 20;

    ~NetworkLoader();

    // Each answers null when no thread can be started; then there is no completion either.
    static std::unique_ptr<NetworkLoader> loadJSON(std::string url, Completion completion);
    // A file that fails does not stop the list.
    static std::unique_ptr<NetworkLoader> downloadFileList(std::vector<Download> files,
                                                           Completion completion);
    // Completes only when the file has arrived.
    static std::unique_ptr<NetworkLoader> downloadFile(std::string url, std::string path,
                                                       Completion completion);

    // These two wait for the job's end, so the game asks them after the completion.
    // Null when the fetch or the parse failed; the tree stays the loader's.
    const cJSON* getResultJSON();
    // That the job is over, not that its files arrived.
    bool getResultDownload();

    // On the calling thread. The file appears whole or not at all.
    static bool downloadFileSynchronous(const std::string& url, const std::string& path,
                                        const StopFlag& stop = {});
    // Null when the fetch or the parse failed.
    static std::unique_ptr<NetworkLoader> loadJSONSynchronous(const std::string& url);
    const cJSON* getResultJSONSynchronous() const { return result_.get(); }

    void freeResultJSON() { result_.reset(); }

private:
    using Job = std::function<void(NetworkLoader&, const StopFlag&)>;

    static std::unique_ptr<NetworkLoader> start(Job job);
    static void breakOffAll();
    void breakOff();
    void join();

    JsonTree result_;
    StopFlag stop_;
    std::thread thread_;  // last, so that it ends before the flag and the result do
};

}  // namespace dorvane
