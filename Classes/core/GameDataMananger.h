// The save store: one document of keys and values, in files named "GameData_<version>_<generation>.xml". A
// start ranks the files, newest first, and opens the newest that loads. A run saves under a generation of its
// own, one above the file that it opened, and keeps that file, the end of the run before, to fall back on.
//
// A save writes the whole document once, as a draft that is synced before it takes the newest name, and then
// syncs the directory; if any of that fails, the save has failed. So a kill or a loss of power at any moment
// leaves the newest file as it was before the save or as it is after it. A start deletes the files that are
// damaged and those beyond the four newest that it chooses; the rest stay as they are until the first save
// of the run is safe. Then the generation before the one that was opened gives way, and the two oldest of
// the four stay. A file that merely cannot be read may be sound, and is set aside as ".<name>.unread". A
// directory that cannot be listed is not written to, since the store cannot tell which of its files is the
// newest.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "Classes/core/GameDataOperate.h"

namespace dorvane {

// Bare file names, the newest first. The file of a slot need not exist yet.
using _datafile = std::array<std::string, 4>;

class GameDataMananger {
public:
    // The game's store, in the writable directory.
    static GameDataMananger& sharedGameDataMananger();

    // It writes nothing when it goes: the application makes the last save of a game, and the game's last
    // word follows that save.
    GameDataMananger(std::string directory, std::string password, std::string appVersion);

    int getIntegerForKey(const std::string& key, int fallback) const;
    double getDoubleForKey(const std::string& key, double fallback) const;
    float getFloatForKey(const std::string& key, float fallback) const;
    bool getBoolForKey(const std::string& key, bool fallback) const;
    std::string getStringForKey(const std::string& key, const std::string& fallback) const;

    // The writes change the document in memory; saveDataFile() puts it on disk.
    void setIntegerForKey(const std::string& key, int value);
    void setDoubleForKey(const std::string& key, double value);
    void setFloatForKey(const std::string& key, float value);
    void setBoolForKey(const std::string& key, bool value);
    void setStringForKey(const std::string& key, const std::string& value);

    // Writes the document to the newest file. Answers whether it is there, safe from a loss of power; when
    // not, it logs why, and the next save tries again.
    bool saveDataFile();
    // Why the last save did not reach the disk; nothing once one has.
    const std::optional<SaveFailure>& unsaved() const { return unsaved_; }
    // When the last save did not reach the disk, a line for the player on what the next start finds instead,
    // as far as this run can tell.
    std::optional<std::string> whatTheNextStartFinds() const;

    // As file names have it: "1.0" is "1_0_0".
    std::string getCurAppVersion() const;
    static void splitStringWithStr(const std::string& name, std::string& version, std::string& number);
    // Both answer 1 when `a` is the newer, -1 when it is the older and 0 when they rank alike.
    static int compareFileVersion(const std::string& a, const std::string& b);
    static int compareFileName(const std::string& a, const std::string& b);

    static bool isFileExist(const std::string& path) { return GameDataOperate::isFileExist(path); }
    // A link to a directory is none.
    static bool isDirectory(const std::string& path);

private:
    bool openDataFile();
    bool openFirstSoundSlot();
    bool openSlot(const std::string& path);
    void reportUnreadable(const std::string& instead) const;
    // What the next start finds when the last save failed before it took the newest name.
    std::string whatTheNextStartFindsInstead() const;
    // Finds and ranks the saves, and chooses the slots. Answers why the directory could not be listed.
    std::optional<std::string> createDataFile(_datafile& slots, const std::string& directory);
    // Answers why the directory could not be listed whole. A subdirectory that cannot be does not matter:
    // saves are only ever opened from the writable directory itself.
    std::optional<std::string> findAllFiles(const std::string& directory);
    void sortFoundNames();
    // Moves the newest found names into the slots.
    void takeSlots(_datafile& slots);
    // The name, or the first generation after it that nothing on disk has taken.
    std::string firstFree(std::string name) const;
    void giveUpOlderGenerations();
    void setAsideUnreadable();
    bool isOlder(const std::string& name) const { return compareFileName(name, newest_) < 0; }
    std::string pathOf(const std::string& name) const;

    std::string directory_;
    std::string password_;
    std::string appVersion_;
    GameDataOperate document_;
    std::vector<std::string> foundNames_;  // those without a slot, the newest first
    std::vector<SaveFailure> unreadable_;  // until the first save sets them aside
    _datafile slots_;
    std::size_t openedSlot_ = 0;
    std::string newest_;                   // the name that this run saves under
    bool saved_ = false;                   // once in this run
    bool newGame_ = false;                 // nothing on disk held the game that this run began with
    std::optional<SaveFailure> unlisted_;  // why this run writes nothing
    std::optional<SaveFailure> unsaved_;
    // What the newest name holds: nothing of this run yet, or the last of its saves to take the name, which
    // a loss of power may still take unless the directory was synced after it.
    enum class Newest { Nothing, Named, Safe } newestHolds_ = Newest::Nothing;
};

}  // namespace dorvane
