/*
 * Fetches JSON documents and files over HTTP with libcurl. start runs a job on a new thread; the
 * job goes through get, which sets up a request, and perform, which drives it while receive passes
 * the body on to a string or a file draft. The loader's stop flag reaches down into perform, so
 * that breaking off wakes a waiting transfer. Results are read after joining the thread. Started
 * loaders are also kept in a set, from which the exit handler ends their jobs.
 */
#include "Classes/core/NetworkLoader.h"

#include <cJSON.h>
#include <curl/curl.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <set>
#include <system_error>
#include <utility>

#include "Classes/core/Disk.h"
#include "engine/base/Log.h"

namespace dorvane {
namespace {

constexpr const char* kProtocols = "http,https";
constexpr long kMaxRedirects = 10;
constexpr int kPollMilliseconds = 1000;
constexpr long kHttpOk = 200;
constexpr long kHttpCreated = 201;
constexpr long kHttpFirstRedirect = 300;

using WriteFunction = std::size_t (*)(char* data, std::size_t size, std::size_t count, void* target);

// libcurl takes a count other than the one it offered as a failure, so answering 0 for a block
// with data in it ends the transfer. The other write functions here rely on the same rule.
std::size_t writer(char* data, std::size_t size, std::size_t count, void* text) {
    if (text == nullptr) return 0;
    static_cast<std::string*>(text)->append(data, size * count);
    return size * count;
}

std::size_t callbackdownload(char* data, std::size_t size, std::size_t count, void* file) {
    if (file == nullptr) {
        std::puts("!!! No stream");
        return 0;
    }
    const bool written = static_cast<disk::Draft*>(file)->write({data, size * count});
    return written ? size * count : 0;
}

// Where a body goes, and how much more of it is welcome. A server need not tell the truth about its length.
struct Receiver {
    WriteFunction write;
    void* target;
    std::size_t room;
};

std::size_t receive(char* data, std::size_t size, std::size_t count, void* context) {
    Receiver& receiver = *static_cast<Receiver*>(context);
    // A block that does not fit is refused whole, which fails the transfer: with 144 bytes of room
    // left, a block of 200 is not cut down to 144.
    if (size * count > receiver.room) return 0;
    receiver.room -= size * count;
    return receiver.write(data, size, count, receiver.target);
}

void initialiseCurl() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_ALL); });
}

// libcurl keeps the address of the receiver, so it must outlive the transfer; in get it is a
// parameter and does. The three checked options are those without which the request must not run:
// the address, and the protocols allowed for it and for redirects.
bool configure(CURL* request, const std::string& url, Receiver& receiver) {
    curl_easy_setopt(request, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(request, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(request, CURLOPT_TIMEOUT, static_cast<long>(NetworkLoader::kTimeLimit.count()));
    curl_easy_setopt(request, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(request, CURLOPT_QUICK_EXIT, 1L);  // do not wait for a name server that does not answer
    curl_easy_setopt(request, CURLOPT_WRITEFUNCTION, receive);
    curl_easy_setopt(request, CURLOPT_WRITEDATA, &receiver);
    return curl_easy_setopt(request, CURLOPT_PROTOCOLS_STR, kProtocols) == CURLE_OK &&
           curl_easy_setopt(request, CURLOPT_REDIR_PROTOCOLS_STR, kProtocols) == CURLE_OK &&
           curl_easy_setopt(request, CURLOPT_URL, url.c_str()) == CURLE_OK;
}

// While it lives, a stop wakes the driver of a transfer from its wait.
class WakeOnStop {
public:
    WakeOnStop(const StopFlag& stop, CURLM* driver) : stop_(stop) {
        stop_.setWake([driver] { curl_multi_wakeup(driver); });
    }
    // Clearing the wake waits for a raise in progress. Without that, another thread could still be
    // waking a driver that is being cleaned up.
    ~WakeOnStop() { stop_.setWake({}); }
    WakeOnStop(const WakeOnStop&) = delete;
    WakeOnStop& operator=(const WakeOnStop&) = delete;

private:
    const StopFlag& stop_;
};

// Like curl_easy_perform, but a stop wakes it at once.
bool perform(CURL* request, const StopFlag& stop) {
    const std::unique_ptr<CURLM, decltype(&curl_multi_cleanup)> driver(curl_multi_init(), curl_multi_cleanup);
    if (!driver || curl_multi_add_handle(driver.get(), request) != CURLM_OK) return false;
    // Declared after the driver, so that it is destroyed first. It is also in place before the
    // loop tests the flag: an earlier stop is seen by that test, and a later one wakes the poll,
    // even if it comes just before the poll begins.
    const WakeOnStop wake(stop, driver.get());

    int running = 0;
    while (!stop.isRaised() && curl_multi_perform(driver.get(), &running) == CURLM_OK && running > 0) {
        if (curl_multi_poll(driver.get(), nullptr, 0, kPollMilliseconds, nullptr) != CURLM_OK) break;
    }
    int waiting = 0;
    // A transfer that was broken off has left no message here and so counts as not arrived. The
    // message must be read before the handle is removed, because it does not survive that.
    const CURLMsg* outcome = curl_multi_info_read(driver.get(), &waiting);
    const bool arrived =
        outcome != nullptr && outcome->msg == CURLMSG_DONE && outcome->data.result == CURLE_OK;
    curl_multi_remove_handle(driver.get(), request);
    return arrived;
}

// Answers the HTTP status, or nothing when the transfer failed.
std::optional<long> get(const std::string& url, Receiver receiver, const StopFlag& stop) {
    initialiseCurl();
    const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> request(curl_easy_init(), curl_easy_cleanup);
    if (!request || !configure(request.get(), url, receiver) || !perform(request.get(), stop))
        return std::nullopt;
    long status = 0;
    curl_easy_getinfo(request.get(), CURLINFO_RESPONSE_CODE, &status);
    return status;
}

JsonTree fetchJson(const std::string& url, const StopFlag& stop) {
    std::string text;
    const std::optional<long> status = get(url, {writer, &text, NetworkLoader::kDocumentLimit}, stop);
    // An empty status compares as less than a number, so a failed transfer yields null without a
    // test of its own.
    return status >= kHttpOk && status < kHttpFirstRedirect ? parseJson(text) : nullptr;
}

// The loaders that have a thread. Never destroyed, since a loader may outlive any static.
std::set<NetworkLoader*>& startedLoaders() {
    static auto* const loaders = new std::set<NetworkLoader*>;
    return *loaders;
}

}  // namespace

void JsonDeleter::operator()(cJSON* tree) const {
    cJSON_Delete(tree);
}

JsonTree parseJson(const std::string& text) {
    static std::mutex parser;  // cJSON keeps its last error in a global
    const std::scoped_lock lock(parser);
    return JsonTree(cJSON_Parse(text.c_str()));
}

void StopFlag::raise() {
    const std::scoped_lock lock(mutex_);
    raised_ = true;
    // The wake runs with the lock held, which is what lets setWake promise that no earlier one is
    // still running. A wake must therefore not call raise or setWake on this flag, or it would
    // wait for itself.
    if (wake_) wake_();
}

void StopFlag::setWake(std::function<void()> wake) const {
    const std::scoped_lock lock(mutex_);
    wake_ = std::move(wake);
}

NetworkLoader::~NetworkLoader() {
    // The set has no lock, so loaders have to be started and destroyed on one thread.
    startedLoaders().erase(this);
    breakOff();
}

std::unique_ptr<NetworkLoader> NetworkLoader::start(Job job) {
    // In this order, so that at exit the jobs are over before libcurl's own libraries are taken down.
    initialiseCurl();
    static std::once_flag once;
    std::call_once(once, [] { std::atexit(breakOffAll); });

    auto loader = std::make_unique<NetworkLoader>();
    try {
        // The job holds a reference to the loader, which stays valid when the owning pointer is
        // moved, since the loader itself stays where it is on the heap. The destructor joins the
        // thread before the members go.
        loader->thread_ = std::thread([&self = *loader, job = std::move(job)] { job(self, self.stop_); });
    } catch (const std::system_error&) {
        engine::log(engine::LogLevel::Warning, "no thread for a download: going on without it");
        return nullptr;
    }
    startedLoaders().insert(loader.get());
    return loader;
}

void NetworkLoader::breakOffAll() {
    for (NetworkLoader* loader : startedLoaders()) loader->breakOff();
}

void NetworkLoader::breakOff() {
    // The flag comes first; joining alone could wait out the full time limit of a transfer.
    stop_.raise();
    join();
}

void NetworkLoader::join() {
    if (thread_.joinable()) thread_.join();
}

std::unique_ptr<NetworkLoader> NetworkLoader::loadJSON(std::string url, Completion completion) {
    return start([url = std::move(url), done = std::move(completion)](NetworkLoader& self, const auto& stop) {
        // The result is stored before the completion is called, so whoever is told by it finds the
        // result in place. The completion also runs after a failure or a stop, so what it uses
        // must live until the loader is destroyed.
        self.result_ = fetchJson(url, stop);
        done();
    });
}

std::unique_ptr<NetworkLoader> NetworkLoader::downloadFileList(std::vector<Download> files,
                                                               Completion completion) {
    return start([files = std::move(files), done = std::move(completion)](NetworkLoader&, const auto& stop) {
        // After a stop the remaining files are still gone through, but perform does not start
        // their transfers, so the list ends quickly.
        for (const Download& file : files) downloadFileSynchronous(file.url, file.path, stop);
        done();
    });
}

std::unique_ptr<NetworkLoader> NetworkLoader::downloadFile(std::string url, std::string path,
                                                           Completion completion) {
    Download file{std::move(url), std::move(path)};
    return start([file = std::move(file), done = std::move(completion)](NetworkLoader&, const auto& stop) {
        if (downloadFileSynchronous(file.url, file.path, stop)) done();
    });
}

const cJSON* NetworkLoader::getResultJSON() {
    join();
    return result_.get();
}

bool NetworkLoader::getResultDownload() {
    join();
    return true;
}

bool NetworkLoader::downloadFileSynchronous(const std::string& url, const std::string& path,
                                            const StopFlag& stop) {
    disk::Draft draft(path);
    if (draft.failed()) {
        std::puts("!!! Failed to create file on the disk");
        return false;
    }
    const std::optional<long> status = get(url, {callbackdownload, &draft, kFileLimit}, stop);
    // The body of an error page has gone into the draft by now; returning here leaves it
    // uncommitted. Only 200 and 201 pass, whereas fetchJson takes 200 to 299.
    if (status && status != kHttpOk && status != kHttpCreated) {
        std::printf("!!! Response code: %ld\n", *status);
        return false;
    }
    // Without a status the commit is skipped, so a file cut short does not take its place on the
    // disk.
    const bool arrived = status && draft.commit();
    if (!arrived && !stop.isRaised()) std::printf("!!! Failed to download: %s\n", url.c_str());
    return arrived;
}

std::unique_ptr<NetworkLoader> NetworkLoader::loadJSONSynchronous(const std::string& url) {
    auto loader = std::make_unique<NetworkLoader>();
    // The empty braces make a flag that nobody can raise, so only the time and size limits end
    // this fetch early.
    loader->result_ = fetchJson(url, {});
    return loader->result_ ? std::move(loader) : nullptr;
}

}  // namespace dorvane
