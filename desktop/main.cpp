#include <malloc.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "Classes/Startup.h"
#include "Classes/core/Prelude.h"
#include "Classes/core/Settings.h"
#include "desktop/DesktopHost.h"
#include "desktop/Directories.h"
#include "desktop/GameLoop.h"
#include "engine/audio/Audio.h"
#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"

namespace dorvane::desktop {
namespace {

// Once glibc has seen large blocks freed, it keeps such blocks in its heaps instead of giving them back, and
// every dialog's pictures would stay resident for good. A threshold that is set by hand stays where it is.
void returnPictureMemory() {
#ifdef M_MMAP_THRESHOLD
    constexpr int kPictureBytes = 256 * 1024;
    mallopt(M_MMAP_THRESHOLD, kPictureBytes);
#endif
}

// Answers whether the last save reached the disk, and says so when it did not.
bool play(const Options& options) {
    returnPictureMemory();
    GameLoop::catchStopSignals();
    const auto assets = findAssets(options.assets);
    const DataDirectory data(options.dataDirectory);
    files::setDirectories(assets.string(), data.path().string());

    const Window window(options);
    setMessageBoxHandler(
        [&](const auto& title, const auto& text) { window.showError(title.c_str(), text.c_str()); });
    Director::get().setRenderer(makeGlRenderer());
    setAudioDevice(openSystemAudio());

    DesktopHost host;
    startup::surfaceReady(host, window.pixelSize().width, window.pixelSize().height);
    if (const auto& reason = data.unwritable()) {
        std::fprintf(stderr,
                     "dorvane: cannot write to the data directory %s (%s): playing all the same, "
                     "but nothing is saved while that lasts\n",
                     data.path().c_str(), reason->c_str());
        const startup::Turn turn;
        host.sayNothingIsSaved(*reason);
    }
    GameLoop(window).run();
    const std::optional<std::string> lastWord = startup::shutDown();

    setAudioDevice(nullptr);
    Director::get().setRenderer(nullptr);
    setMessageBoxHandler(nullptr);
    if (lastWord) std::fprintf(stderr, "dorvane: %s\n", lastWord->c_str());
    return !lastWord;
}

}  // namespace
}  // namespace dorvane::desktop

int main(int argc, char** argv) {
    using namespace dorvane::desktop;
    // Standard output only chatters. With nobody reading it, a write fails and the game goes on.
    std::signal(SIGPIPE, SIG_IGN);
    try {
        const Options options = parseOptions({argv + 1, argv + argc});
        if (options.help) {
            std::fputs(kUsage, stdout);
        } else if (options.version) {
            std::printf("Dorvane %s\n", dorvane::settings::kVersion);
        } else if (!play(options)) {
            return EXIT_FAILURE;
        }
        return EXIT_SUCCESS;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "dorvane: %s\n", error.what());
        return EXIT_FAILURE;
    }
}
