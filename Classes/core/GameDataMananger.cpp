#include "Classes/core/GameDataMananger.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <utility>

#include "Classes/core/Disk.h"
#include "Classes/core/GameApp.h"
#include "Classes/core/NumberText.h"
#include "Classes/core/Prelude.h"
#include "engine/base/Files.h"
#include "engine/base/Log.h"

namespace dorvane {
namespace {

constexpr std::string_view kEnding = ".xml";
constexpr const char* kUnreadEnding = ".unread";
constexpr int kVersionParts = 3;

std::string fileName(const std::string& version, std::int64_t generation) {
    return "GameData_" + version + "_" + std::to_string(generation).append(kEnding);
}

struct NameParts {
    explicit NameParts(const std::string& name) {
        GameDataMananger::splitStringWithStr(name, version, number);
    }

    std::string version;
    std::string number;
};

std::string nextGeneration(const std::string& name) {
    const NameParts parts(name);
    return fileName(parts.version, std::min(parseInteger(parts.number), INT64_MAX - 1) + 1);
}

// Unlike "GameData_1_0_0_5 (copy).xml", say.
bool isRegularName(const std::string& name) {
    const NameParts parts(name);
    return name == fileName(parts.version, parseInteger(parts.number));
}

int compareNumbers(const std::string& a, const std::string& b) {
    if (parseInteger(a) == parseInteger(b)) return 0;
    return parseInteger(a) > parseInteger(b) ? 1 : -1;
}

}  // namespace

GameDataMananger& GameDataMananger::sharedGameDataMananger() {
    static GameDataMananger store(files::writableDirectory(), GameApp::shared().getAppID(),
                                  GameApp::shared().getCurrentAppVersion());
    return store;
}

GameDataMananger::GameDataMananger(std::string directory, std::string password, std::string appVersion)
    : directory_(std::move(directory)), password_(std::move(password)), appVersion_(std::move(appVersion)) {
    openDataFile();
    // One above the newest file, or that file's own name when it did not load and is gone. A new game counts
    // as opened from the newest of the names that a start makes up, 3, and so begins at 4.
    newest_ = firstFree(openedSlot_ == 0 ? nextGeneration(slots_[0]) : slots_[0]);
}

std::optional<std::string> GameDataMananger::createDataFile(_datafile& slots, const std::string& directory) {
    std::optional<std::string> failure = findAllFiles(directory);
    sortFoundNames();
    takeSlots(slots);
    return failure;
}

std::optional<std::string> GameDataMananger::findAllFiles(const std::string& directory) {
    std::error_code error;
    for (std::filesystem::directory_iterator entry(directory, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().filename();
        if (name.starts_with('.')) continue;
        if (isDirectory(entry->path())) {
            // On past a locked one, or the saves that are listed after it would be missed.
            findAllFiles(entry->path());
            continue;
        }
        std::puts(entry->path().c_str());
        // A copy in a subdirectory must not take a second slot.
        const bool known = std::ranges::find(foundNames_, name) != foundNames_.end();
        if (!known && name.find("GameData") != std::string::npos) foundNames_.push_back(name);
    }
    return error ? std::optional(error.message()) : std::nullopt;
}

// An odd name can rank alike with two that differ from each other, which defeats the usual sorts. So each
// place goes to the first name that no other outranks, and regular names are asked first.
void GameDataMananger::sortFoundNames() {
    std::stable_partition(foundNames_.begin(), foundNames_.end(), isRegularName);
    const auto end = foundNames_.end();
    for (auto place = foundNames_.begin(); place != end; ++place) {
        const auto newest = std::find_if(place, end, [&](const std::string& name) {
            return std::none_of(place, end,
                                [&](const auto& other) { return compareFileName(name, other) < 0; });
        });
        std::rotate(place, newest, newest + 1);
    }
}

void GameDataMananger::takeSlots(_datafile& slots) {
    const std::string version = getCurAppVersion();
    // The first start after an update begins the new version's generations.
    if (!foundNames_.empty() && compareFileVersion(NameParts(foundNames_.front()).version, version) < 0)
        foundNames_.insert(foundNames_.begin(), fileName(version, 0));

    for (std::size_t slot = 0; slot < slots.size(); ++slot) {
        const auto madeUpGeneration = static_cast<std::int64_t>(slots.size() - 1 - slot);
        slots[slot] = slot < foundNames_.size() ? foundNames_[slot] : fileName(version, madeUpGeneration);
    }
    std::erase_if(foundNames_, [&](const std::string& name) { return std::ranges::count(slots, name) > 0; });
}

bool GameDataMananger::openDataFile() {
    if (const std::optional<std::string> failure = createDataFile(slots_, directory_)) {
        unlisted_ = SaveFailure{directory_, "could not be listed at start (" + *failure + ")"};
        log(LogLevel::Warning, "the saves in " + directory_ + " " + unlisted_->reason +
                                   ": this run plays a new game and saves nothing");
        return false;
    }
    // Useless files may fill every slot, so nothing beyond the slots is given up until one has loaded.
    while (!openFirstSoundSlot()) {
        if (foundNames_.empty()) {
            openedSlot_ = 0;
            newGame_ = true;
            const bool created =
                document_.openFileWithAppID(pathOf(firstFree(slots_[0])), password_, /*create=*/true);
            reportUnreadable("a new game");
            return created;
        }
        takeSlots(slots_);
    }
    reportUnreadable("from " + slots_[openedSlot_]);
    for (const std::string& name : foundNames_) disk::remove(pathOf(name));
    return true;
}

bool GameDataMananger::openFirstSoundSlot() {
    for (openedSlot_ = 0; openedSlot_ < slots_.size(); ++openedSlot_) {
        if (openSlot(pathOf(slots_[openedSlot_]))) return true;
    }
    return false;
}

bool GameDataMananger::openSlot(const std::string& path) {
    if (isDirectory(path)) return false;
    switch (document_.openSave(path, password_)) {
        case GameDataOperate::Opened::Loaded:
            return true;
        case GameDataOperate::Opened::Damaged:
            disk::remove(path);
            return false;
        case GameDataOperate::Opened::Unreadable:
            unreadable_.push_back(document_.failure());
            return false;
        case GameDataOperate::Opened::Missing:
            break;
    }
    return false;
}

// Says which game is played instead, and where the unreadable save will be.
void GameDataMananger::reportUnreadable(const std::string& instead) const {
    for (const SaveFailure& failure : unreadable_) {
        log(LogLevel::Warning, "the save " + failure.path + " cannot be read (" + failure.reason +
                                   "): this run plays " + instead + ", and keeps that save as " +
                                   disk::lastComponent(disk::hidden(failure.path, kUnreadEnding)));
    }
}

std::string GameDataMananger::firstFree(std::string name) const {
    while (disk::exists(pathOf(name)) && nextGeneration(name) != name) name = nextGeneration(name);
    return name;
}

bool GameDataMananger::saveDataFile() {
    if (unlisted_) {
        unsaved_ = unlisted_;
    } else if (document_.saveFileTo(pathOf(newest_))) {
        unsaved_.reset();
    } else {
        unsaved_ = document_.failure();
    }
    if (unsaved_) {
        const char* unsafe = "";
        if (unsaved_->named) {
            newestHolds_ = Newest::Named;
            unsafe = ", syncing its directory: it has its name, but a loss of power may still take it";
        }
        log(LogLevel::Warning, "fail save to zip file " + unsaved_->path + ": " + unsaved_->reason + unsafe);
        return false;
    }
    newestHolds_ = Newest::Safe;
    // Until the newest file is safe, no older one is given up.
    if (!std::exchange(saved_, true)) giveUpOlderGenerations();
    return true;
}

// A run that could not list its directory has written nothing there, and cannot tell what the directory
// holds.
std::optional<std::string> GameDataMananger::whatTheNextStartFinds() const {
    if (!unsaved_) return std::nullopt;
    if (unlisted_)
        return "the saves in " + directory_ + " " + unlisted_->reason +
               ": this run saved nothing, and cannot tell what the directory holds";
    const std::string& reason = unsaved_->reason;
    if (unsaved_->named)
        return "the last save could not be made safe (" + reason +
               "): the next start finds it, unless a loss of power takes it first";
    return "the last save failed (" + reason + "), so the next start " + whatTheNextStartFindsInstead();
}

// A failed save leaves the newest name as it was. Without a save of this run there, the next start reads
// again the files that this one could not, which stay until a save has worked, and then falls back on the
// file that this run opened, or on nothing.
std::string GameDataMananger::whatTheNextStartFindsInstead() const {
    switch (newestHolds_) {
        case Newest::Safe:
            return "finds the game of the save before it";
        case Newest::Named:
            return "finds the game of the save before it, unless a loss of power takes that save first";
        case Newest::Nothing:
            break;
    }
    std::string fallBack = newGame_ ? "begins a new game" : "finds the game that this run began with";
    if (unreadable_.empty()) return fallBack;
    std::string names;
    for (const SaveFailure& failure : unreadable_)
        names += (names.empty() ? "" : " and ") + disk::lastComponent(failure.path);
    return "tries again to read " + names + ", and if it still cannot, " + fallBack;
}

// The file that was opened stays to fall back on. When it was the newest, the one before it gives way; the
// two oldest of the four stay as they are.
void GameDataMananger::giveUpOlderGenerations() {
    setAsideUnreadable();
    const std::string& opened = slots_[openedSlot_];
    for (std::size_t slot = 0; slot < slots_.size(); ++slot) {
        const std::string& name = slots_[slot];
        if (name == newest_ || name == opened) continue;
        // An odd name can rank alike with the newest, and the next start might open that file instead.
        if (!isOlder(name) || (slot == 1 && openedSlot_ == 0)) disk::remove(pathOf(name));
    }
}

void GameDataMananger::setAsideUnreadable() {
    for (const SaveFailure& failure : std::exchange(unreadable_, {})) {
        if (failure.path != pathOf(newest_))
            disk::rename(failure.path, disk::hidden(failure.path, kUnreadEnding));
    }
}

std::string GameDataMananger::pathOf(const std::string& name) const {
    return directory_.ends_with('/') ? directory_ + name : directory_ + "/" + name;
}

std::string GameDataMananger::getCurAppVersion() const {
    std::string version = appVersion_;
    std::ranges::replace(version, '.', '_');
    auto parts = std::ranges::count(appVersion_, '.') + (appVersion_.starts_with('.') ? 0 : 1);
    for (; parts < kVersionParts; ++parts) version += "_0";
    return version;
}

void GameDataMananger::splitStringWithStr(const std::string& name, std::string& version,
                                          std::string& number) {
    constexpr std::size_t kNone = std::string::npos;
    const std::size_t first = name.find('_');
    std::size_t last = first;
    for (int part = 0; part < kVersionParts && last != kNone; ++part) last = name.find('_', last + 1);

    const std::string stem = name.substr(0, name.size() - std::min(name.size(), kEnding.size()));
    version = name.substr(0, last).substr(first == kNone ? 0 : first + 1);
    number = stem.substr(last == kNone ? 0 : std::min(last + 1, stem.size()));
}

int GameDataMananger::compareFileVersion(const std::string& a, const std::string& b) {
    if (const int order = compareNumbers(a, b); order != 0) return order;
    const std::size_t restOfA = a.find('_');
    const std::size_t restOfB = b.find('_');
    if (restOfA == std::string::npos || restOfB == std::string::npos) return 0;
    return compareFileVersion(a.substr(restOfA + 1), b.substr(restOfB + 1));
}

int GameDataMananger::compareFileName(const std::string& a, const std::string& b) {
    const NameParts first(a);
    const NameParts second(b);
    return first.version == second.version ? compareNumbers(first.number, second.number)
                                           : compareFileVersion(first.version, second.version);
}

bool GameDataMananger::isDirectory(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_directory(std::filesystem::symlink_status(path, error));
}

int GameDataMananger::getIntegerForKey(const std::string& key, int fallback) const {
    return document_.getIntegerForKey(key, fallback);
}

double GameDataMananger::getDoubleForKey(const std::string& key, double fallback) const {
    return document_.getDoubleForKey(key, fallback);
}

float GameDataMananger::getFloatForKey(const std::string& key, float fallback) const {
    return document_.getFloatForKey(key, fallback);
}

bool GameDataMananger::getBoolForKey(const std::string& key, bool fallback) const {
    return document_.getBoolForKey(key, fallback);
}

std::string GameDataMananger::getStringForKey(const std::string& key, const std::string& fallback) const {
    return document_.getStringForKey(key, fallback);
}

void GameDataMananger::setIntegerForKey(const std::string& key, int value) {
    document_.setIntegerForKey(key, value);
}

void GameDataMananger::setDoubleForKey(const std::string& key, double value) {
    document_.setDoubleForKey(key, value);
}

void GameDataMananger::setFloatForKey(const std::string& key, float value) {
    document_.setFloatForKey(key, value);
}

void GameDataMananger::setBoolForKey(const std::string& key, bool value) {
    document_.setBoolForKey(key, value);
}

void GameDataMananger::setStringForKey(const std::string& key, const std::string& value) {
    document_.setStringForKey(key, value);
}

}  // namespace dorvane
