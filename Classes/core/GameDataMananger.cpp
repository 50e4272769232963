#include "Classes/core/GameDataMananger.h"

#include <algorithm>
#include <filesystem>
#include <utility>

#include "Classes/core/Disk.h"
#include "Classes/core/GameApp.h"
#include "Classes/core/NumberText.h"
#include "engine/base/Files.h"
#include "engine/base/Log.h"

namespace dorvane {
namespace {

constexpr std::string_view kEnding = ".xml";
constexpr int kVersionParts = 3;

std::string fileName(const std::string& version, std::int64_t generation) {
    return "GameData_" + version + "_" + std::to_string(generation).append(kEnding);
}

std::string nextGeneration(const std::string& name) {
    std::string version;
    std::string number;
    GameDataMananger::splitStringWithStr(name, version, number);
    return fileName(version, std::min(parseInteger(number), INT64_MAX - 1) + 1);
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
    // When slot 0 did not load, its name is free to be taken again.
    newest_ = openedSlot_ == 0 ? nextGeneration(slots_[0]) : slots_[0];
}

GameDataMananger::~GameDataMananger() {
    saveDataFile();
}

bool GameDataMananger::openDataFile() {
    createDataFile(slots_, directory_);
    for (openedSlot_ = 0; openedSlot_ < slots_.size(); ++openedSlot_) {
        const std::string path = pathOf(slots_[openedSlot_]);
        if (document_.openFileWithAppID(path, password_, /*create=*/false)) return true;
        disk::remove(path);
    }
    openedSlot_ = 0;
    return document_.openFileWithAppID(pathOf(slots_[0]), password_, /*create=*/true);
}

void GameDataMananger::createDataFile(_datafile& slots, const std::string& directory) {
    findAllFiles(directory);
    sortFoundNames();

    const std::string version = getCurAppVersion();
    if (!foundNames_.empty()) {
        std::string savedVersion;
        std::string number;
        splitStringWithStr(foundNames_.front(), savedVersion, number);
        // The first start after an update begins the new version's generations.
        if (compareFileVersion(savedVersion, version) < 0)
            foundNames_.insert(foundNames_.begin(), fileName(version, 0));
    }

    for (std::size_t slot = 0; slot < slots.size(); ++slot) {
        const auto madeUpGeneration = static_cast<std::int64_t>(slots.size() - 1 - slot);
        slots[slot] = slot < foundNames_.size() ? foundNames_[slot] : fileName(version, madeUpGeneration);
    }
    // By name, not by rank: copies in subdirectories put one name on the list several times.
    for (const std::string& name : foundNames_) {
        if (std::ranges::find(slots, name) == slots.end())
            disk::remove(std::filesystem::path(directory) / name);
    }
}

bool GameDataMananger::findAllFiles(const std::string& directory) {
    std::error_code error;
    for (std::filesystem::directory_iterator entry(directory, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().filename();
        if (name.starts_with('.')) continue;
        if (isDirectory(entry->path())) {
            if (!findAllFiles(entry->path())) return false;
            continue;
        }
        log(LogLevel::Info, entry->path().native());
        if (name.find("GameData") != std::string::npos) foundNames_.push_back(name);
    }
    return !error;
}

// A bubble sort, because the order of odd names is not transitive and std::sort must not be given such a one.
void GameDataMananger::sortFoundNames() {
    for (bool swapped = true; std::exchange(swapped, false);) {
        for (std::size_t i = 1; i < foundNames_.size(); ++i) {
            if (compareFileName(foundNames_[i - 1], foundNames_[i]) >= 0) continue;
            std::swap(foundNames_[i - 1], foundNames_[i]);
            swapped = true;
        }
    }
}

bool GameDataMananger::saveDataFile() {
    if (openedSlot_ <= 1) document_.flush();
    // Until the newest file is safe, no older one is given up.
    if (!document_.saveFileTo(pathOf(newest_))) return false;
    keepOlderGenerations();
    return true;
}

void GameDataMananger::keepOlderGenerations() {
    // A slot's made-up name can rank with or above the newest. The next start would open that file instead.
    for (const std::string& name : slots_) {
        if (name != newest_ && !isOlder(name)) disk::remove(pathOf(name));
    }

    // The new generation takes the place of slot 1, unless a later slot has the same name.
    const bool refilled = slots_[1] == slots_[2] || slots_[1] == slots_[3];
    if (openedSlot_ == 0 && isOlder(slots_[1]) && !refilled) disk::remove(pathOf(slots_[1]));
    if (openedSlot_ > 1 && isOlder(slots_[1])) document_.saveFileTo(pathOf(slots_[1]));

    for (std::size_t slot = 2; slot < slots_.size(); ++slot) {
        const std::string path = pathOf(slots_[slot]);
        if (slot != openedSlot_ && isOlder(slots_[slot]) && !isFileExist(path)) document_.saveFileTo(path);
    }
}

void GameDataMananger::sync() {
    document_.sync(pathOf(newest_));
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
    std::string versionOfA;
    std::string numberOfA;
    splitStringWithStr(a, versionOfA, numberOfA);
    std::string versionOfB;
    std::string numberOfB;
    splitStringWithStr(b, versionOfB, numberOfB);
    return versionOfA == versionOfB ? compareNumbers(numberOfA, numberOfB)
                                    : compareFileVersion(versionOfA, versionOfB);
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
    saveDataFile();
}

void GameDataMananger::setDoubleForKey(const std::string& key, double value) {
    document_.setDoubleForKey(key, value);
    saveDataFile();
}

void GameDataMananger::setFloatForKey(const std::string& key, float value) {
    document_.setFloatForKey(key, value);
    saveDataFile();
}

void GameDataMananger::setBoolForKey(const std::string& key, bool value) {
    document_.setBoolForKey(key, value);
    saveDataFile();
}

void GameDataMananger::setStringForKey(const std::string& key, const std::string& value) {
    document_.setStringForKey(key, value);
    saveDataFile();
}

}  // namespace dorvane
