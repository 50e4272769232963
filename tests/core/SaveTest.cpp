// The archive, the document and the store, each on a directory of its own.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <thread>

#include "Classes/core/Disk.h"
#include "Classes/core/GameDataMananger.h"
#include "Classes/core/GameStates.h"
#include "Classes/core/zipUtility.h"
#include "engine/base/Log.h"
#include "tests/support/AccessDenied.h"
#include "tests/support/TempDirectory.h"

namespace dorvane::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using Names = std::set<std::string>;

// Exercises saving from the archive up to the player's state. Most tests put real archives into a
// temporary directory, run a store on them, and judge it by the names left there and by the money
// that a store opened on a copy would read. Trouble comes from file rights, size limits, a killed
// child process and functions swapped in the table of disk::systemCalls(). That table and the log
// sink are shared by the whole process, so whoever changes them puts them back, or later tests
// would run on a broken disk.
constexpr const char* kPassword = "open.sesame";
constexpr const char* kMoney = "game_states_money";

// The default version is the form that "1.0" takes in file names, so generation(4) gives
// GameData_1_0_0_4.xml and matches the stores that the tests open with "1.0".
std::string generation(int number, const std::string& version = "1_0_0") {
    return "GameData_" + version + "_" + std::to_string(number) + ".xml";
}

// A set, so the order of the numbers does not matter. Compared with a whole directory listing, it
// also catches a draft or stray that was left behind.
Names generations(std::initializer_list<int> numbers) {
    Names names;
    for (const int number : numbers) names.insert(generation(number));
    return names;
}

// Has no XML declaration and no indentation, unlike what the store writes, so a file made here can
// be told from one that the store has written anew.
std::string documentWith(int money) {
    return "<Root><game_states_money>" + std::to_string(money) + "</game_states_money></Root>";
}

// Returns nothing because ASSERT_TRUE needs a void function. A failed assertion leaves only this
// helper, and the calling test goes on.
void writeArchive(const std::string& path, const std::string& content,
                  const std::string& password = kPassword) {
    zipUtility archive;
    ASSERT_TRUE(archive.createZipFile(path, password) && archive.addFileToZipWithMemory(content, "entry") &&
                archive.closeZipFile());
}

// Gives the word "unreadable" instead of failing the test, so that the damage test can compare it
// with the whole text and accept either.
std::string readArchive(const std::string& path) {
    zipUtility archive;
    archive.unzipOpenFile(path, kPassword);
    return archive.unzipFileToMemory().value_or("unreadable");
}

// A run that changes the money and saves once, as the player's state does when the game ends.
void saveMoney(const std::string& directory, int money, const std::string& version = "1.0") {
    GameDataMananger store(directory, kPassword, version);
    store.setIntegerForKey(kMoney, money);
    store.saveDataFile();
}

// What the next start would read; the files stay as they are.
int moneyAtNextStart(const TempDirectory& directory, const std::string& version = "1.0") {
    // The store is opened on a copy, since a run may rotate and write files. Subdirectories are
    // copied too, because some tests hide strays in them.
    const TempDirectory copy;
    std::filesystem::copy(directory.path(), copy.path(), std::filesystem::copy_options::recursive);
    // The default of -1 tells a start that found no balance from one that read a balance of 0.
    return GameDataMananger(copy.path(), kPassword, version).getIntegerForKey(kMoney, -1);
}

// Counts the files that are written in a directory.
class WriteCounter {
public:
    // Without IN_NONBLOCK, take() would wait for an event in just the case where a test expects no
    // write.
    explicit WriteCounter(const TempDirectory& directory) : watch_(inotify_init1(IN_NONBLOCK)) {
        // The moves only keep the system from merging like events.
        inotify_add_watch(watch_, directory.path().c_str(), IN_CLOSE_WRITE | IN_MOVED_TO);
    }
    ~WriteCounter() { close(watch_); }

    // Empties the queue as it reads, so each call counts what was written since the call before.
    int take() const {
        // The bytes are read in place as inotify_event, so the buffer needs the alignment of that
        // type.
        alignas(inotify_event) char events[65536];
        // With nothing queued, read returns -1. Raised to 0, it makes `end` equal to `events`, and
        // the loop is skipped.
        const char* end = events + std::max<ssize_t>(read(watch_, events, sizeof events), 0);
        int count = 0;
        for (const char* at = events; at < end;) {
            const auto& event = *reinterpret_cast<const inotify_event*>(at);
            if ((event.mask & IN_CLOSE_WRITE) != 0) ++count;
            // Records differ in length: a fixed head is followed by `len` bytes of name, which
            // include the padding up to the next record.
            at += sizeof event + event.len;
        }
        return count;
    }

private:
    int watch_;
};

// The warnings and errors that are logged while it lives.
class LoggedLines {
public:
    // The sink keeps a pointer to this object, which is why copying, and with it moving, is ruled
    // out below.
    LoggedLines() {
        setLogSink([this](LogLevel level, std::string_view line) {
            if (level != LogLevel::Info) lines_.emplace_back(line);
        });
    }
    // The sink must go before the lines do, or the next logged line would be added to a destroyed
    // list.
    ~LoggedLines() { setLogSink(nullptr); }
    LoggedLines(const LoggedLines&) = delete;
    LoggedLines& operator=(const LoggedLines&) = delete;

    // Leaves an empty list behind, so a test can check one step's lines and later show that
    // nothing more was logged.
    std::vector<std::string> take() { return std::exchange(lines_, {}); }

private:
    std::vector<std::string> lines_;
};

// A disk that fails reads, from the `first` read that the store makes from now on to the `last`.
class FailingReads {
public:
    // Counts from 1 and includes both ends. With (2, 2) the first read works, the second fails
    // with EIO, and the third works again. With (1, INT_MAX) no read succeeds.
    FailingReads(int first, int last) {
        reads = 0;
        failing = {first, last};
        disk::systemCalls().read = [](int file, void* into, std::size_t size) -> ssize_t {
            ++reads;
            if (reads < failing.first || reads > failing.second) return ::read(file, into, size);
            // The reason in the log comes from errno, which a failing system call has to set
            // before it returns -1.
            errno = EIO;
            return -1;
        };
    }
    ~FailingReads() { disk::systemCalls().read = ::read; }
    FailingReads(const FailingReads&) = delete;
    FailingReads& operator=(const FailingReads&) = delete;

private:
    // Static because the replaced read captures nothing and can find its numbers only here. Two
    // objects alive at once would share one count.
    static inline int reads = 0;
    static inline std::pair<int, int> failing;
};

// Lists the files and directories that are synced, in their order.
class SyncCounter {
public:
    SyncCounter() {
        // The list outlives the object, so what an earlier counter left has to go first.
        synced.clear();
        disk::systemCalls().fsync = [](int file) {
            // fsync gets only a number, and /proc/self/fd leads from it to the path. The link is
            // read at the time of the sync, while the draft still has its own name; after the
            // rename it would show the new one.
            synced.push_back(std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(file)));
            return ::fsync(file);
        };
    }
    ~SyncCounter() { disk::systemCalls().fsync = ::fsync; }
    SyncCounter(const SyncCounter&) = delete;
    SyncCounter& operator=(const SyncCounter&) = delete;

    // Can be const because the list is static. Taking empties it, so each flush is judged alone.
    std::vector<std::string> take() const { return std::exchange(synced, {}); }

private:
    static inline std::vector<std::string> synced;
};

// A disk that keeps what is written to a file in its cache until the file is synced, and the changes to the
// names in a directory until the directory is. It records what the store does in one directory while it
// lives, and tells what a loss of power after any step of that would leave.
class PowerCuts {
public:
    // Takes what stands in the directory now as safely on the disk, both names and contents. Make
    // it between two flushes, while no draft is open, since a write through a descriptor opened
    // earlier would have no path here.
    explicit PowerCuts(const TempDirectory& directory) {
        watched = directory.path();
        steps_.clear();
        open_.clear();
        for (const std::string& name : directory.names()) {
            // The same bytes serve as the present and the synced content. Names refer to files by
            // index, so a rename later moves the name and leaves the content and its synced state
            // alone.
            files_.push_back({directory.read(name), directory.read(name)});
            names_[name] = files_.size() - 1;
        }
        syncedNames_ = names_;
        disk::SystemCalls& calls = disk::systemCalls();
        // The whole table is kept, so one assignment in the destructor brings back all of the
        // replaced calls.
        saved_ = calls;
        calls.open = [](const char* path, int flags, mode_t mode) {
            const int file = ::open(path, flags, mode);
            // Later writes and syncs bring only the descriptor. A number that the system hands out
            // again simply gets its new path here.
            if (file >= 0) open_[file] = path;
            // Only an open that may create a file counts as a step. Opening a directory to sync
            // it, or a save to read it, changes nothing on the disk.
            if (file >= 0 && (flags & O_CREAT) != 0) record({Step::Create, path, {}});
            return file;
        };
        calls.write = [](int file, const void* from, std::size_t size) {
            const ssize_t written = ::write(file, from, size);
            // Records the bytes that were really written, so a short write is replayed at its true
            // length.
            if (written > 0)
                record({Step::Write,
                        open_[file],
                        {static_cast<const char*>(from), static_cast<std::size_t>(written)}});
            return written;
        };
        calls.fsync = [](int file) {
            record({Step::Sync, open_[file], {}});
            return ::fsync(file);
        };
        calls.rename = [](const char* from, const char* to) {
            record({Step::Rename, from, to});
            return ::rename(from, to);
        };
        calls.unlink = [](const char* path) {
            record({Step::Unlink, path, {}});
            return ::unlink(path);
        };
    }
    ~PowerCuts() { disk::systemCalls() = saved_; }
    PowerCuts(const PowerCuts&) = delete;
    PowerCuts& operator=(const PowerCuts&) = delete;

    std::size_t steps() const { return steps_.size(); }

    // Fills `into` with what the directory would hold after a loss of power that follows the first `count`
    // steps: the names that the last sync of the directory left, or all of them when `namesSurvive`, each
    // with what its file held when it was last synced.
    void cutAfter(std::size_t count, bool namesSurvive, const TempDirectory& into) const {
        // Works on copies of the starting state, so one recorded flush can be cut at each of its
        // steps, and twice at each. Take the steps create, write, sync, rename: cut after the
        // rename, the old names show the save before, while surviving names show the new file
        // whole. Had the sync been left out, the new name would lead to an empty file.
        std::vector<File> files = files_;
        std::map<std::string, std::size_t> names = names_;
        std::map<std::string, std::size_t> syncedNames = syncedNames_;
        // A count of 0 replays nothing and gives the starting state. The count must not exceed
        // steps().
        for (std::size_t at = 0; at < count; ++at) {
            const Step& step = steps_[at];
            const std::string name = disk::lastComponent(step.path);
            switch (step.kind) {
                case Step::Create:
                    // A new name gets a file of its own with nothing synced. A known name keeps
                    // its file, whose present bytes are dropped while the synced ones stay until
                    // the next sync.
                    if (!names.contains(name)) {
                        files.push_back({});
                        names[name] = files.size() - 1;
                    }
                    files[names[name]].now.clear();
                    break;
                case Step::Write:
                    // at() throws for a name that the replay does not know, instead of quietly
                    // making up an empty file.
                    files[names.at(name)].now += step.data;
                    break;
                case Step::Sync:
                    // Syncing a directory makes its names last and does nothing for the contents
                    // of the files. The directory may have been opened by its path or as ".".
                    if (name == "." || step.path == watched) {
                        syncedNames = names;
                    } else {
                        files[names.at(name)].synced = files[names.at(name)].now;
                    }
                    break;
                case Step::Rename:
                    // An existing target now leads to the moved file. The file it led to before
                    // stays in `files`, because the synced names may still refer to it.
                    names[disk::lastComponent(step.data)] = names.at(name);
                    names.erase(name);
                    break;
                case Step::Unlink:
                    // Only the present name goes. Until the directory is synced, a cut without
                    // surviving names brings the file back.
                    names.erase(name);
                    break;
            }
        }
        // Writes the synced bytes even where the names survived, so a file that was renamed but
        // not synced comes out empty.
        for (const auto& [name, file] : namesSurvive ? names : syncedNames)
            into.write(name, files[file].synced);
    }

private:
    struct Step {
        enum Kind { Create, Write, Sync, Rename, Unlink } kind;
        std::string path;
        std::string data;  // what was written, or where a rename went
    };
    struct File {
        // What the running program would read back.
        std::string now;
        // What is left after the power is lost.
        std::string synced;
    };

    // Keeps only steps on the directory itself or directly inside it. This matters while a cut is
    // checked: the stores opened on the copies go through the same replaced calls, and their steps
    // would otherwise lengthen the recording that is being replayed.
    static void record(Step step) {
        const bool inside = step.path == watched || disk::beside(step.path, "") == watched + "/";
        if (inside) steps_.push_back(std::move(step));
    }

    // Static because the replaced calls capture nothing. Only one recorder can therefore be at
    // work at a time.
    static inline std::string watched;
    static inline std::vector<Step> steps_;
    static inline std::map<int, std::string> open_;
    std::vector<File> files_;
    std::map<std::string, std::size_t> names_;
    std::map<std::string, std::size_t> syncedNames_;
    disk::SystemCalls saved_{};
};

// googletest builds a new fixture for each test, so each starts with an empty directory. The
// helpers give the stores that directory and the common password.
class SaveTest : public testing::Test {
protected:
    GameDataMananger open(const std::string& version = "1.0") const {
        return {dir.path(), kPassword, version};
    }
    // Hides the free function of the same name, which is why the call inside needs the namespace.
    void saveMoney(int money, const std::string& version = "1.0") const {
        test::saveMoney(dir.path(), money, version);
    }
    // Runs in the test's directory, so commands can use bare file names. True only when the
    // command ends with status 0.
    bool run(const std::string& command) const {
        return std::system(("cd " + dir.path() + " && " + command).c_str()) == 0;
    }

    TempDirectory dir;
};

TEST_F(SaveTest, UnzipOpensASave) {
    saveMoney(250);
    // The first save in an empty directory gets number 4, not 0.
    ASSERT_TRUE(run("unzip -q -P open.sesame " + generation(4) + " -d out"));
    EXPECT_EQ(dir.read("out/" + generation(4)),
              "<?xml version=\"1.0\"?>\n<Root>\n  <game_states_money>250</game_states_money>\n</Root>\n");
    // -t checks the entry without writing it out. The failing status shows that the content really
    // depends on the password.
    EXPECT_FALSE(run("unzip -q -t -P wrong " + generation(4) + " >/dev/null 2>&1"));
}

TEST_F(SaveTest, ASaveMadeByZipLoadsFromItsLastEntry) {
    dir.write("first", documentWith(1));
    // The long run of line breaks makes sure that -9 really compresses the entry, and it also
    // shows that blank lines after the root do no harm.
    dir.write("second", documentWith(2) + std::string(200, '\n'));
    for (const std::string level : {"-0", "-9"}) {
        ASSERT_TRUE(run("zip -q " + level + " -P open.sesame " + generation(7) + " first second"));
        // The first entry holds 1, so a loader that took it would be caught here.
        EXPECT_EQ(moneyAtNextStart(dir), 2) << level;
    }
}

TEST_F(SaveTest, ValuesAreEncodedAsTextAndKeepTheirPlace) {
    GameDataOperate document;
    // The last argument allows a new document where no file exists. It is made in memory only, as
    // the empty listing further down shows.
    ASSERT_TRUE(document.openFileWithAppID(dir.file("a"), kPassword, true));
    document.setIntegerForKey("i", 1);
    document.setDoubleForKey("d", 0.5);
    document.setFloatForKey("f", 12);
    document.setBoolForKey("b", true);
    document.setStringForKey("s", "x");
    // Setting a key again changes its element where it stands, so `i` stays ahead of `d`.
    document.setIntegerForKey("i", -3);
    // The value itself contains "&amp;". It has to be escaped once more on the way out, or it
    // would come back as a bare "&".
    document.setStringForKey("s", "fish &amp; <chips>");
    EXPECT_THAT(dir.names(), IsEmpty());

    ASSERT_TRUE(document.saveFileTo(dir.file("b")));
    EXPECT_THAT(readArchive(dir.file("b")),
                HasSubstr("<i>-3</i>\n  <d>0.500000</d>\n  <f>12.000000</f>\n  <b>true</b>"));
    GameDataOperate again;
    ASSERT_TRUE(again.openFileWithAppID(dir.file("b"), kPassword, false));
    EXPECT_EQ(again.getStringForKey("s", ""), "fish &amp; <chips>");
    // 0.5 is exact in binary, so a value stored as a double reads back equal as a float.
    EXPECT_EQ(again.getFloatForKey("d", 0), 0.5F);
}

TEST_F(SaveTest, OddTextsReadLeniently) {
    writeArchive(dir.file("a"),
                 "<Root><a> 12abc</a><b>abc</b><c>True</c><empty/><big>99999999999</big></Root>", "");
    GameDataOperate document;
    ASSERT_TRUE(document.openFileWithAppID(dir.file("a"), "", false));
    // Leading blanks are skipped and reading stops at the first character that is no digit, so "
    // 12abc" gives 12.
    EXPECT_EQ(document.getIntegerForKey("a", 7), 12);
    EXPECT_EQ(document.getIntegerForKey("b", 7), 0);
    // An element that exists but has no number counts as 0. The default of 7 is kept for a key
    // that is absent.
    EXPECT_EQ(document.getIntegerForKey("empty", 7), 0);
    EXPECT_EQ(document.getIntegerForKey("absent", 7), 7);
    // 99999999999 does not fit an int and is held at the upper limit instead of wrapping round.
    EXPECT_EQ(document.getIntegerForKey("big", 7), INT_MAX);
    // "True" with a capital does not count as true, and since the element exists, the default of
    // true is not used either.
    EXPECT_FALSE(document.getBoolForKey("c", true));
    EXPECT_FALSE(document.getBoolForKey("empty", true));
}

TEST_F(SaveTest, AFileThatDoesNotLoadIsNeverTakenForANewOne) {
    writeArchive(dir.file("locked"), documentWith(1), "another password");
    writeArchive(dir.file("rootless"), "no markup");
    // This writes bare XML without an archive around it, so it is one more file that must not load
    // as a save.
    ASSERT_TRUE(GameDataOperate::createXMLFile(dir.file("plain")));
    EXPECT_THAT(dir.read("plain"), HasSubstr("<Root/>"));
    for (const char* name : {"locked", "rootless", "plain"}) {
        // Passing true permits a new document only where there is no file. If a file that fails to
        // load counted as new, the next save would put an empty game in place of the player's.
        EXPECT_FALSE(GameDataOperate().openFileWithAppID(dir.file(name), kPassword, true)) << name;
    }
    EXPECT_FALSE(GameDataOperate().openFileWithAppID(dir.file("absent"), kPassword, false));
}

TEST_F(SaveTest, TheParserFetchesNothing) {
    const std::string secret = dir.write("secret", "41");
    // The entity points at a file that holds 41. A parser that followed it would report a balance
    // of 41.
    writeArchive(dir.file(generation(5)), "<!DOCTYPE Root [<!ENTITY x SYSTEM \"file://" + secret +
                                              "\">]><Root><game_states_money>&x;</game_states_money></Root>");
    // 0 says that the save was loaded and its element was empty. A file that was refused
    // altogether would give -1.
    EXPECT_EQ(moneyAtNextStart(dir), 0);
}

TEST_F(SaveTest, UnpackingStaysInsideItsDirectory) {
    std::filesystem::create_directory(dir.file("inner"));
    const std::string path = dir.file("inner/pack.zip");
    const std::string source = dir.write("source", "123456789");
    // This is the well-known check value of CRC-32 for the digits 1 to 9.
    EXPECT_EQ(zipUtility::getFileCrc(source), 0xCBF43926);

    // One name climbs out of `inner` by way of "..", and the other is an absolute path. Both would
    // land beside `inner`, where the listing would show them.
    for (const std::string& escape : {std::string("a/../../escaped"), dir.file("escaped")}) {
        zipUtility archive;
        ASSERT_TRUE(archive.createZipFile(path, kPassword) && archive.addFileToZip(source, "a/good") &&
                    archive.addFileToZipWithMemory("bad", escape) && archive.closeZipFile());
        ASSERT_TRUE(archive.unzipOpenFile(path, kPassword));
        // Unpacking goes to the directory of the archive. The good entry comes first and is
        // unpacked, then the bad name makes the whole call fail.
        EXPECT_FALSE(archive.unzipFile(path));
        EXPECT_EQ(dir.read("inner/a/good"), "123456789");
        EXPECT_THAT(dir.names(), ElementsAre("inner", "source"));
    }
}

TEST_F(SaveTest, NamesAreRankedByVersionAndThenByNumber) {
    // Versions are filled up to three parts with zeros, a fourth part is kept, and an empty
    // version still gives a usable text.
    for (const auto& [version, text] :
         {std::pair{"1.0", "1_0_0"}, {"3", "3_0_0"}, {"1.2.3.4", "1_2_3_4"}, {"", "_0_0"}}) {
        EXPECT_EQ(open(version).getCurAppVersion(), text);
    }
    // Joins the two results with a bar, so that an empty version or number can be seen in the
    // comparison.
    const auto split = [](const std::string& name) {
        std::string version;
        std::string number;
        GameDataMananger::splitStringWithStr(name, version, number);
        return version + "|" + number;
    };
    EXPECT_EQ(split(generation(12)), "1_0_0|12");
    // Names that do not follow the pattern must still be taken apart without failing, since any
    // file may lie in the directory.
    EXPECT_EQ(split("GameData_backup.xml"), "backup.xml|GameData_backup");
    EXPECT_EQ(split("GameData"), "GameData|Game");
    EXPECT_EQ(split("GameData_1_0_0_"), "1_0_0|");

    // As text, "10" would come before "9"; the numbers are compared as numbers.
    EXPECT_EQ(GameDataMananger::compareFileName(generation(10), generation(9)), 1);
    // The version outweighs the number: 1_9_0 with number 99 ranks below 1_10_0 with number 0, as
    // 9 is less than 10.
    EXPECT_EQ(GameDataMananger::compareFileName(generation(99, "1_9_0"), generation(0, "1_10_0")), -1);
    // A missing part counts as 0.
    EXPECT_EQ(GameDataMananger::compareFileVersion("1_0_0", "1_0"), 0);
}

TEST_F(SaveTest, EachRunAddsAGenerationAndKeepsTheOneBefore) {
    saveMoney(1);
    EXPECT_EQ(dir.names(), generations({4}));
    saveMoney(2);
    EXPECT_EQ(dir.names(), generations({5, 4}));
    saveMoney(3);
    // Two files stay: the one that this run wrote and the one that it opened. Number 4 goes once 6
    // is written.
    EXPECT_EQ(dir.names(), generations({6, 5}));

    {
        GameDataMananger update = open("1.1");
        // Leaves the money alone, so the 3 read at the end can only have been carried over from
        // the file of version 1.0.
        update.setIntegerForKey("other", 3);
        update.saveDataFile();
    }
    // A new version begins at number 0 and still ranks above the older version's 6. Both older
    // files stay during this first run.
    EXPECT_EQ(dir.names(), (Names{generation(5), generation(6), generation(0, "1_1_0")}));
    EXPECT_EQ(moneyAtNextStart(dir, "1.1"), 3);
}

// What an older version of the game left, two files of the first run's start among them.
TEST_F(SaveTest, TheTwoOldestGenerationsStayAsTheFirstRunLeftThem) {
    for (const int number : {0, 1, 4, 5}) writeArchive(dir.file(generation(number)), documentWith(number));
    const std::string first = dir.read(generation(0));
    const std::string second = dir.read(generation(1));
    saveMoney(6);
    // The run opened 5 and wrote 6, so 4 is given up, while 0 and 1 are kept.
    EXPECT_EQ(dir.names(), generations({6, 5, 1, 0}));
    EXPECT_EQ(dir.read(generation(0)), first);
    EXPECT_EQ(dir.read(generation(1)), second);
    EXPECT_EQ(moneyAtNextStart(dir), 6);
}

// The file that a run opened holds the end of the run before, whatever this run saves, so that it can stand
// in for a newest file that is damaged.
TEST_F(SaveTest, TheFileThatARunOpenedStaysAsItWas) {
    const auto play = [this](int money) {
        GameDataMananger store = open();
        // Declared after the store that it refers to, so it is destroyed first and its last flush
        // still finds the store alive.
        GameStates player(store, 0);
        // All three flushes go to the same generation. Starting from 100 they save 100, 101 and
        // 102, so the file of the run ends at 102.
        for (int flush = 0; flush < 3; ++flush) {
            player.setLastBonusTime(money + flush);
            player.setMoney(money + flush);
            ASSERT_TRUE(player.FlushGameData());
        }
    };
    play(100);
    const std::string endOfFirstRun = dir.read(generation(4));
    play(200);
    EXPECT_EQ(dir.read(generation(4)), endOfFirstRun);
    EXPECT_EQ(moneyAtNextStart(dir), 202);
    // With 5 damaged, the next start falls back to 4 and finds 102, the end of the first run.
    dir.write(generation(5), "damaged");
    EXPECT_EQ(moneyAtNextStart(dir), 102);
}

// Every set of up to three strays, and all of them together, around two real saves.
TEST_F(SaveTest, StrayNamesCostNoProgress) {
    const std::vector<std::string> strays{"GameData_1_0_0.xml",  "GameData_1.xml",     generation(5) + ".bak",
                                          "GameData_backup.xml", "GameData_9.xml",     generation(6) + "/x",
                                          "a/" + generation(5),  "a/" + generation(7), "b/" + generation(8),
                                          generation(9)};
    constexpr std::size_t kOldCopies = 4;  // the first strays load, and hold an outdated balance
    const unsigned all = (1U << strays.size()) - 1;
    // Each bit of `set` stands for one stray. Of the 1024 sets, those with up to three strays give
    // 1 + 10 + 45 + 120 = 176, and the full set makes 177.
    for (unsigned set = 0; set <= all; ++set) {
        if (std::popcount(set) > 3 && set != all) continue;
        const TempDirectory files;
        writeArchive(files.file(generation(4)), documentWith(4));
        writeArchive(files.file(generation(5)), documentWith(5));
        for (std::size_t stray = 0; stray < strays.size(); ++stray) {
            if ((set >> stray & 1) == 0) continue;
            // Some strays hold a slash, so a directory comes to stand at the name of generation 6,
            // and others lie in subdirectories under names that would rank above the real saves.
            const std::filesystem::path path = files.file(strays[stray]);
            std::filesystem::create_directories(path.parent_path());
            // "junk" is packed as a proper archive, so it opens with the password and fails only
            // as a document. Under generation 9 it ranks above both real saves and still must not
            // win.
            writeArchive(path, stray < kOldCopies ? documentWith(0) : "junk");
        }
        // The body raises the money twice in each run, so there are two runs: from 5 to 7 and from
        // 7 to 9. The second has to find what the first wrote among the strays.
        for (int money = 5; money < 9;) {
            GameDataMananger store(files.path(), kPassword, "1.0");
            ASSERT_EQ(store.getIntegerForKey(kMoney, -1), money) << "set " << set;
            store.setIntegerForKey(kMoney, ++money);
            store.setIntegerForKey(kMoney, ++money);
            store.saveDataFile();
        }
        ASSERT_EQ(moneyAtNextStart(files), 9) << "set " << set;
    }
}

TEST_F(SaveTest, ALockedSubdirectoryHidesNoSave) {
    // Under several names, since the order of a listing is the file system's choice.
    for (int money = 0; money < 16; ++money) {
        saveMoney(money);
        const std::string locked = dir.file("locked" + std::to_string(money));
        std::filesystem::create_directory(locked);
        // Lives until the end of the round, so the store is opened while the subdirectory cannot
        // be.
        const AccessDenied lock(locked, AccessDenied::Opening);
        ASSERT_EQ(open().getIntegerForKey(kMoney, -1), money);
    }
}

TEST_F(SaveTest, ASaveThatCannotBeReadIsSetAsideAndNotDestroyed) {
    writeArchive(dir.file(generation(4)), documentWith(4));
    writeArchive(dir.file(generation(5)), documentWith(5));
    {
        const AccessDenied lock(dir.file(generation(5)), AccessDenied::Opening);
        // Declared after the lock, so the store ends its run before the file can be opened again.
        GameDataMananger store = open();
        EXPECT_EQ(store.getIntegerForKey(kMoney, -1), 4);
        EXPECT_THAT(dir.names(), testing::Contains(generation(5)))
            << "until the first write it stays the newest";
        store.setIntegerForKey(kMoney, 6);
        store.saveDataFile();
    }
    const std::string aside = dir.file("." + generation(5) + ".unread");
    // The file was renamed while it was locked, so its rights are restored under the new name
    // before it is read.
    std::filesystem::permissions(aside, std::filesystem::perms::owner_all);
    EXPECT_EQ(readArchive(aside), documentWith(5));
    EXPECT_EQ(moneyAtNextStart(dir), 6);
}

// A read may fail inside the load as well as before it. Only bytes that were all read can be damaged.
TEST_F(SaveTest, AFailingReadDestroysNoSave) {
    writeArchive(dir.file(generation(4)), documentWith(4));
    writeArchive(dir.file(generation(5)), documentWith(5));
    const std::map<std::string, std::string> saves{{generation(4), dir.read(generation(4))},
                                                   {generation(5), dir.read(generation(5))}};
    // The first read of the newest save takes all of it and the second finds its end.
    for (const auto& [first, last, money] : {std::tuple{1, 1, 4}, {2, 2, 4}, {1, INT_MAX, -1}}) {
        const TempDirectory files;
        for (const auto& [name, content] : saves) files.write(name, content);
        // Held in an optional so that it outlives the failing disk: only the opening meets the
        // errors, and the later writes do not.
        std::optional<GameDataMananger> store;
        {
            const FailingReads failing(first, last);
            store.emplace(files.path(), kPassword, "1.0");
        }
        EXPECT_EQ(store->getIntegerForKey(kMoney, -1), money) << "reads " << first << " to " << last;
        store->setIntegerForKey("other", 1);
        store.reset();
        // The older one, when it was opened, has taken this run's game.
        for (const auto& [name, content] : saves) {
            const std::string aside = "." + name + ".unread";
            // A save that was set aside is looked for under its hidden name, otherwise under its
            // own.
            const std::string kept = files.read(files.names().contains(aside) ? aside : name);
            EXPECT_TRUE(kept == content || (money == 4 && name == generation(4) && !kept.empty()))
                << name << ", reads " << first << " to " << last;
        }
    }
}

// The way back that the README gives: the save set aside takes a generation above the newest.
TEST_F(SaveTest, AnUnreadableSaveIsNamedAndComesBackUnderANewerName) {
    writeArchive(dir.file(generation(4)), documentWith(4));
    writeArchive(dir.file(generation(5)), documentWith(5));
    LoggedLines log;
    std::optional<GameDataMananger> store;
    {
        const FailingReads failing(1, 1);
        store.emplace(dir.path(), kPassword, "1.0");
    }
    // One line has to carry the file, the reason, the generation that is played instead and the
    // hidden name, as the player needs all four to get the save back.
    EXPECT_THAT(log.take(),
                ElementsAre(testing::AllOf(
                    HasSubstr(dir.file(generation(5))), HasSubstr("(Input/output error)"),
                    HasSubstr("plays from " + generation(4)), HasSubstr("." + generation(5) + ".unread"))));
    store->setIntegerForKey(kMoney, 6);
    store->saveDataFile();
    store.reset();
    EXPECT_EQ(moneyAtNextStart(dir), 6);

    // The hidden file gets number 7, so the next start takes it ahead of the save with 6 that was
    // written in between.
    std::filesystem::rename(dir.file("." + generation(5) + ".unread"), dir.file(generation(7)));
    for (int run = 0; run < 3; ++run) {
        GameDataMananger again = open();
        // Each run saves something else and passes the balance on, so 5 must come back three times
        // and not only at the first start.
        EXPECT_EQ(again.getIntegerForKey(kMoney, -1), 5) << "run " << run;
        again.setIntegerForKey("run", run);
        again.saveDataFile();
    }
}

// Without a listing the store cannot tell the newest save, and what it wrote could hide or delete it.
TEST_F(SaveTest, ADirectoryThatCannotBeListedIsLeftAsItIs) {
    for (const int number : {1, 4, 5}) writeArchive(dir.file(generation(number)), documentWith(number));
    const Names before = dir.names();
    LoggedLines log;
    {
        const AccessDenied unlistable(dir.path(), AccessDenied::Listing);
        GameDataMananger store = open();
        GameStates player(store, 500);
        // With no save to read, the player gets the starting amount that was passed in. That is
        // why the flush has to fail: saved, this 500 could stand in for the real game.
        EXPECT_EQ(player.getMoney(), 500);
        EXPECT_FALSE(player.FlushGameData());
    }
    const std::vector<std::string> lines = log.take();
    ASSERT_FALSE(lines.empty());
    EXPECT_THAT(lines[0], testing::AllOf(HasSubstr(dir.path()), HasSubstr("Permission denied"),
                                         HasSubstr("saves nothing")));
    EXPECT_THAT(lines[1], testing::StartsWith("fail save to zip file " + dir.path() + ":"));
    EXPECT_EQ(dir.names(), before);
    EXPECT_EQ(moneyAtNextStart(dir), 5);
}

// One line for each flush, however many values it writes. The save before stays, and the next flush tries
// again.
TEST_F(SaveTest, AFailedFlushSaysWhyOnceAndTheNextTriesAgain) {
    // A write beyond the size limit raises SIGXFSZ, which ends the process by default. Ignored, it
    // lets the write fail with an error that the store can report.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    // Only the soft limit drops to 0. The hard one is kept, as a process without privileges could
    // not raise it again.
    const rlimit full{0, limit.rlim_max};
    const std::string away = dir.path() + "-away";
    const struct {
        const char* reason;
        std::function<void()> fail;
        std::function<void()> mend;
    } troubles[] = {
        {"File too large", [&] { setrlimit(RLIMIT_FSIZE, &full); }, [&] { setrlimit(RLIMIT_FSIZE, &limit); }},
        {"No such file or directory", [&] { std::filesystem::rename(dir.path(), away); },
         [&] { std::filesystem::rename(away, dir.path()); }},
        {"Input/output error",
         [] {
             disk::systemCalls().fsync = [](int) {
                 errno = EIO;
                 return -1;
             };
         },
         [] { disk::systemCalls().fsync = ::fsync; }},
    };

    std::vector<std::optional<std::string>> heard;  // also of the last flush, by the destructor
    // The slash at the end must not show up doubled in the reported paths, which are compared with
    // dir.file() below.
    GameDataMananger store(dir.path() + "/", kPassword, "1.0");
    GameStates player(store, 0);
    player.setFlushListener([&](const std::optional<disk::Failure>& failure) {
        heard.push_back(failure ? std::optional(failure->reason) : std::nullopt);
    });
    // Gives the first trouble an earlier save that it must leave alone.
    ASSERT_TRUE(player.FlushGameData());
    LoggedLines log;
    // Lines are expected in the sink. The capture shows at the end that no failure was printed
    // past it.
    testing::internal::CaptureStdout();
    for (const auto& trouble : troubles) {
        player.setMoney(player.getMoney() + 1);
        for (int code = 0; code < kAchievementCount; ++code)
            player.setAchCurNum(code, player.getAchCurNum(code) + 1);
        // Read before the trouble starts, because the check copies files and would itself fail on
        // a full disk.
        const int before = moneyAtNextStart(dir);
        trouble.fail();
        EXPECT_FALSE(player.FlushGameData());
        trouble.mend();
        EXPECT_EQ(moneyAtNextStart(dir), before) << "a failed save leaves the one before";
        EXPECT_THAT(log.take(), ElementsAre(testing::AllOf(testing::StartsWith("fail save to zip file " +
                                                                               dir.file(".saving") + ": "),
                                                           testing::EndsWith(trouble.reason))));
        // No value has changed since the failed flush, so this one succeeds only if the store
        // remembered what was still unsaved.
        EXPECT_TRUE(player.FlushGameData());
        EXPECT_THAT(log.take(), IsEmpty());
        EXPECT_EQ(moneyAtNextStart(dir), player.getMoney());
    }
    EXPECT_THAT(testing::internal::GetCapturedStdout(), testing::Not(HasSubstr("fail save")));
    // One flush at the start, then a failure and a recovery for each of the three troubles: 1 + 3
    // * 2 = 7 entries.
    EXPECT_THAT(heard, ElementsAre(std::nullopt, "File too large", std::nullopt, "No such file or directory",
                                   std::nullopt, "Input/output error", std::nullopt));
}

// A flush syncs its file before the file takes the newest name, and the name after, once each.
TEST_F(SaveTest, AFlushSyncsItsFileAndThenTheDirectory) {
    GameDataMananger store = open();
    GameStates player(store, 0);
    // Made after the store and the player, so syncs from the start of the run are not counted.
    const SyncCounter syncs;
    for (int money = 1; money < 3; ++money) {
        player.setMoney(money);
        player.FlushGameData();
        // The order matters: if the name came first, a loss of power could leave the newest name
        // on a file without content. The exact list also rules out further syncs.
        EXPECT_THAT(syncs.take(), ElementsAre(dir.file(".saving"), dir.path()));
    }
}

// A directory whose names cannot be made safe fails the save like any other trouble, though the new file has
// its name; only a file system that cannot sync a directory at all is no failure.
TEST_F(SaveTest, ADirectoryThatCannotBeSyncedFailsTheSaveAndGivesUpNothing) {
    // Static, since the replaced fsync captures nothing and reads the error from here.
    static int failure = 0;
    const auto failDirectorySyncs = [](int error) {
        failure = error;
        disk::systemCalls().fsync = [](int file) {
            struct stat status {};
            // Files are synced as usual and only directories fail, so the trouble comes after the
            // draft is complete and has taken its name.
            if (fstat(file, &status) != 0 || !S_ISDIR(status.st_mode)) return ::fsync(file);
            errno = failure;
            return -1;
        };
    };
    // EINVAL is how a file system says that it cannot sync a directory, so that save counts as
    // done.
    for (const auto& [error, fails] : {std::pair{EIO, true}, {ENOSPC, true}, {EINVAL, false}}) {
        SCOPED_TRACE(std::strerror(error));
        const TempDirectory files;
        for (const int money : {4, 5}) test::saveMoney(files.path(), money);
        // The first safe save of this run gives up generation 4, the one before the file that it opened.
        GameDataMananger store(files.path(), kPassword, "1.0");
        LoggedLines log;
        store.setIntegerForKey(kMoney, 6);
        failDirectorySyncs(error);
        EXPECT_EQ(store.saveDataFile(), !fails);
        disk::systemCalls().fsync = ::fsync;
        if (fails) {
            EXPECT_THAT(log.take(),
                        ElementsAre(testing::AllOf(
                            testing::StartsWith("fail save to zip file " + files.file(generation(6)) + ": " +
                                                std::strerror(error)),
                            HasSubstr("loss of power may still take it"))));
            // Tells this failure from one in the draft: the new file already stands under its
            // final name.
            EXPECT_TRUE(store.unsaved()->named);
            // Generation 4 must stay while the new name may still be lost. It goes only after the
            // second attempt below has synced the directory.
            EXPECT_EQ(files.names(), generations({6, 5, 4}));
            EXPECT_TRUE(store.saveDataFile());
        }
        EXPECT_THAT(log.take(), IsEmpty());
        EXPECT_EQ(files.names(), generations({6, 5}));
        EXPECT_EQ(moneyAtNextStart(files), 6);
    }
}

// Whatever stands at the draft's name is cleared and the draft is made new, so that no save writes through a
// link, waits on a pipe or fails for good. What cannot be cleared, and an error that only closing the draft
// reports, fail the save and name the draft.
TEST_F(SaveTest, TheDraftIsAFileOfItsOwn) {
    const TempDirectory outside;
    const std::string elsewhere = outside.write("elsewhere", "not a save");
    const std::string draft = dir.file(".saving");
    GameDataMananger store = open();
    LoggedLines log;
    int money = 0;
    // Raises the money even when the save then fails, which the last comparison of this test
    // reckons with.
    const auto save = [&] {
        store.setIntegerForKey(kMoney, ++money);
        return store.saveDataFile();
    };
    const std::function<void()> plants[] = {
        [&] { std::filesystem::create_symlink(elsewhere, draft); },
        [&] { ASSERT_EQ(mkfifo(draft.c_str(), S_IRUSR | S_IWUSR), 0); },
        [&] { std::filesystem::create_directory(draft); },
        [&] { dir.write(".saving", "what a killed run left"); },
    };
    constexpr unsigned kLongerThanAnySave = 10;
    // Opening a pipe for writing waits until someone reads from it. Should a save do that, the
    // alarm ends the process instead of leaving the test hanging.
    alarm(kLongerThanAnySave);
    for (const auto& plant : plants) {
        plant();
        EXPECT_TRUE(save());
        EXPECT_EQ(dir.names(), generations({4}));
        // symlink_status does not follow links, so a planted link that had been renamed into place
        // would show here.
        EXPECT_EQ(std::filesystem::symlink_status(dir.file(generation(4))).type(),
                  std::filesystem::file_type::regular);
        EXPECT_EQ(moneyAtNextStart(dir), money);
    }
    alarm(0);
    EXPECT_EQ(outside.read("elsewhere"), "not a save");
    EXPECT_THAT(log.take(), IsEmpty());

    // A directory with something in it cannot be removed as an empty one can, and its content
    // belongs to someone else, so the save has to give up.
    std::filesystem::create_directories(draft + "/a player's files");
    EXPECT_FALSE(save());
    EXPECT_THAT(log.take(), ElementsAre(testing::StartsWith("fail save to zip file " + draft + ": ")));
    EXPECT_TRUE(std::filesystem::exists(draft + "/a player's files"));
    std::filesystem::remove_all(draft);

    // Closes the file for real before it reports the error, so that no descriptor is left open.
    disk::systemCalls().close = [](int file) {
        ::close(file);
        errno = EIO;
        return -1;
    };
    EXPECT_FALSE(save());
    disk::systemCalls().close = ::close;
    EXPECT_THAT(log.take(), ElementsAre("fail save to zip file " + draft + ": Input/output error"));
    // The four plants brought the money to 4, and the two failed saves raised it to 6 without
    // reaching the disk, so the next start finds 4.
    EXPECT_EQ(moneyAtNextStart(dir), money - 2);
    EXPECT_EQ(dir.names(), generations({4}));
}

// A loss of power at every step of a run's first flush, which also gives up older generations, and of later
// ones. The disk keeps what was written in its cache until it is synced; the names that a rename or a
// deletion changed are lost too, unless the directory was synced, or survive by chance.
TEST_F(SaveTest, APowerCutLosesNoFinishedFlushAndLeavesTheOneBeforeOneCutShort) {
    int money = 100;
    {
        GameDataMananger first = open();
        first.setIntegerForKey(kMoney, money);
        // Two keys set to one value show a save that mixes two flushes, since they would then
        // differ.
        first.setIntegerForKey("game_states_achnum9", money);
        first.saveDataFile();
    }
    for (int run = 0; run < 2; ++run) {
        GameDataMananger store = open();
        for (int flush = 0; flush < 3; ++flush) {
            // Made anew for each flush, so the state before this flush is its starting point.
            const PowerCuts disk(dir);
            store.setIntegerForKey(kMoney, ++money);
            store.setIntegerForKey("game_states_achnum9", money);
            ASSERT_TRUE(store.saveDataFile());
            // Creating, writing, syncing, renaming and syncing the directory make five steps. With
            // fewer, the recorder would have missed the flush and the loop below would prove
            // little.
            ASSERT_GT(disk.steps(), 4U);
            // Step 0 is a cut before anything was done, and the last one is a cut after the flush
            // has returned.
            for (std::size_t step = 0; step <= disk.steps(); ++step) {
                for (const bool namesSurvive : {false, true}) {
                    const TempDirectory after;
                    disk.cutAfter(step, namesSurvive, after);
                    const GameDataMananger next(after.path(), kPassword, "1.0");
                    const int found = next.getIntegerForKey(kMoney, -1);
                    const auto where = testing::Message() << "run " << run << ", flush " << flush << ", step "
                                                          << step << (namesSurvive ? ", names kept" : "");
                    ASSERT_EQ(next.getIntegerForKey("game_states_achnum9", -1), found) << where;
                    if (step == disk.steps()) {
                        // A flush that reported success must be found, even when names that were
                        // not synced are lost.
                        ASSERT_EQ(found, money) << where;
                    } else {
                        // A flush cut short may leave its own value or the one before, such as 100
                        // or 101 for the first. Nothing older and no empty game will do.
                        ASSERT_THAT(found, testing::AnyOf(money - 1, money)) << where;
                    }
                }
            }
        }
    }
}

// Every mix of absent, sound and damaged files among the low generations, whose names the store also makes
// up.
TEST_F(SaveTest, TheNextStartAlwaysFindsTheLastWrite) {
    constexpr int kMixes = 3 * 3 * 3 * 3;
    // Covers the version of the files already there, a newer one, one with four parts, and an
    // older one, whose saves must still be found although files of a higher version lie beside
    // them.
    for (const std::string version : {"1.0", "1.1", "0.9", "1.2.3.4"}) {
        for (int mix = 0; mix < kMixes; ++mix) {
            const TempDirectory files;
            // Reads `mix` as four digits in base 3, one for each file: 0 is absent, 1 sound, 2
            // damaged. Mix 5 is 2 + 1 * 3, so number 0 is damaged, number 1 is sound, and 2 and 3
            // are absent.
            for (int number = 0, rest = mix; number < 4; ++number, rest /= 3) {
                if (rest % 3 == 1) writeArchive(files.file(generation(number)), documentWith(number));
                if (rest % 3 == 2) files.write(generation(number), "damaged");
            }
            // The inner loop raises the money, so this makes two runs of three writes, 100 to 102
            // and 103 to 105. The second run starts from what the first one left.
            for (int money = 100; money < 106;) {
                GameDataMananger store(files.path(), kPassword, version);
                for (int write = 0; write < 3; ++write, ++money) {
                    store.setIntegerForKey(kMoney, money);
                    ASSERT_TRUE(store.saveDataFile());
                    ASSERT_EQ(moneyAtNextStart(files, version), money)
                        << "version " << version << ", mix " << mix;
                }
            }
        }
    }
}

TEST_F(SaveTest, ADamagedSaveLoadsWholeOrGivesWayToTheOlderOne) {
    const auto play = [this](int money) {
        GameDataMananger store = open();
        GameStates player(store, 0);
        player.setMoney(money);
        player.FlushGameData();
    };
    play(111);
    const std::string older = dir.read(generation(4));
    play(222);
    const std::string newest = dir.read(generation(5));
    const std::string whole = readArchive(dir.file(generation(5)));

    // Accepts two outcomes: the text is whole and the newest balance is 222, or the archive is
    // unreadable and the older 111 is used. Text that was changed but still accepted fails the
    // test.
    const auto survives = [&](const std::string& damaged) {
        const TempDirectory files;
        files.write(generation(4), older);
        const std::string loaded = readArchive(files.write(generation(5), damaged));
        const int money = GameDataMananger(files.path(), kPassword, "1.0").getIntegerForKey(kMoney, -1);
        return loaded == whole ? money == 222 : loaded == "unreadable" && money == 111;
    };
    testing::internal::CaptureStdout();
    // Cuts the file at each length from 0 up, and changes each byte twice: once in its lowest bit
    // and once in all eight.
    for (std::size_t at = 0; at < newest.size(); ++at) {
        EXPECT_TRUE(survives(newest.substr(0, at))) << "cut at " << at;
        for (const char bits : {'\x01', '\xFF'}) {
            std::string changed = newest;
            changed[at] = static_cast<char>(changed[at] ^ bits);
            EXPECT_TRUE(survives(changed)) << "changed at " << at;
        }
    }
    EXPECT_THAT(testing::internal::GetCapturedStdout(), HasSubstr("Failed to reading zip file"));
}

// Among them the generation that the run's first safe save gives up, and the two oldest.
TEST_F(SaveTest, AFullDiskLeavesEveryOldFile) {
    for (const int number : {0, 1, 4, 5}) writeArchive(dir.file(generation(number)), documentWith(number));
    const Names before = dir.names();
    GameDataMananger store = open();

    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    // The growing limit makes the write fail at different places in the archive. It stops short of
    // the size of the newest file, as a save with enough room would succeed.
    for (rlim_t room = 0; room < dir.read(generation(5)).size() - 8; room += 20) {
        const rlimit full{room, limit.rlim_max};
        setrlimit(RLIMIT_FSIZE, &full);
        store.setIntegerForKey(kMoney, 6);
        EXPECT_FALSE(store.saveDataFile());
        // Lifted before the checks, because they copy files and would run into the limit
        // themselves.
        setrlimit(RLIMIT_FSIZE, &limit);
        ASSERT_EQ(dir.names(), before) << room;
        ASSERT_EQ(moneyAtNextStart(dir), 5) << room;
    }
    // The value was set before the failures, and with room again the same store can still save it.
    // Only now does generation 4 go.
    EXPECT_TRUE(store.saveDataFile());
    EXPECT_EQ(dir.names(), generations({6, 5, 1, 0}));
    EXPECT_EQ(moneyAtNextStart(dir), 6);
}

TEST_F(SaveTest, AFlushWritesItsFileOnceAndOnlyWhenAValueChanged) {
    // The first run starts a new game and the second opens an existing one, and both must be
    // equally sparing.
    for (int run = 0; run < 2; ++run) {
        GameDataMananger store = open();
        GameStates player(store, 0);
        // Saves what the start of the player has changed, so that the counter begins with nothing
        // left to write.
        player.FlushGameData();

        const WriteCounter writes(dir);
        player.FlushGameData();
        EXPECT_EQ(writes.take(), 0);
        // run + 1 differs from what the run before saved, so the values really change in the
        // second run too.
        for (int code = 0; code < kAchievementCount; ++code)
            player.setAchCurNum(code, static_cast<float>(run + 1));
        player.FlushGameData();
        EXPECT_EQ(writes.take(), 1);
    }
}

// Raises the first, a middle and the last saved value together, and reports each finished flush.
[[noreturn]] void saveForEver(GameDataMananger store, int reports) {
    GameStates player(store, 0);
    // Goes on from the count that the last killed child left, so the rounds do not start over and
    // the parent can compare them across kills.
    for (int round = player.getLaunchCount();; ++round) {
        player.setLaunchCount(round);
        player.setMoney(round);
        player.setAchCurNum(kAchievementCount - 1, static_cast<float>(round));
        player.FlushGameData();
        // Reports only after the flush has returned, so a number in the pipe stands for a finished
        // save. _exit leaves without running the exit handlers that the child got from the test
        // process.
        if (write(reports, &round, sizeof round) < 0) _exit(1);
    }
}

TEST_F(SaveTest, AKillWhileSavingLosesNoFinishedFlush) {
    // The default seed gives the same waits in each run of the test.
    std::minstd_rand dice;
    // Kept from one kill to the next, so a child that dies before its first report is still
    // measured against the last finished flush.
    int finished = 0;
    for (int kills = 0; kills < 200; ++kills) {
        int reports[2];
        ASSERT_EQ(pipe(reports), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) saveForEver(open(), reports[1]);
        // Unless the parent closes its own writing end, the last reads would wait for ever instead
        // of meeting the end of the pipe.
        close(reports[1]);

        // Half of the kills fall around the start and its rotation, and half among the later flushes.
        if (kills % 2 == 0) {
            // Waiting for the first report puts the kill after the first flush. In the other
            // rounds it may fall anywhere from the fork on.
            ASSERT_GT(read(reports[0], &finished, sizeof finished), 0);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(dice() % 6000));
        kill(child, SIGKILL);
        // The child must be gone before the pipe is drained, so that `finished` ends up as the
        // last round it reported.
        waitpid(child, nullptr, 0);
        while (read(reports[0], &finished, sizeof finished) > 0) continue;
        close(reports[0]);

        const TempDirectory copy;
        std::filesystem::copy(dir.path(), copy.path());
        GameDataMananger store(copy.path(), kPassword, "1.0");
        const int round = store.getIntegerForKey("game_states_launchcount", -1);
        // The child may die between a flush and its report, so the disk may be ahead of `finished`
        // but not behind it.
        ASSERT_GE(round, finished);
        ASSERT_EQ(store.getIntegerForKey(kMoney, -1), round) << "a flush is saved whole or not at all";
        ASSERT_EQ(store.getIntegerForKey("game_states_achnum9", -1), round);
    }
    EXPECT_GT(finished, 0);
    EXPECT_LE(dir.names().size(), 8U) << "drafts or generations pile up";
}

TEST_F(SaveTest, ANewPlayerIsSavedUnderTheKnownKeysInTheirOrder) {
    GameDataMananger store = open();
    GameStates(store, 500).FlushGameData();

    std::string expected = "<?xml version=\"1.0\"?>\n<Root>\n";
    // Pairs of key and value, in the order of the saved file. A dot stands for 0.000000, and the
    // common prefix of most keys is added in the loop.
    std::istringstream values(
        "last_bonustime 0 launchcount 0 ismusic true iseffect true issound true isshake true money 500 exp 0 "
        "energy 0 level 1 curgunlevel 1 m_states_maxgunlevel 7 m_states_unlockgun8 0 m_states_unlockgun9 0 "
        "m_states_unlockgun10 0 curguntype 0 totaltime 0 scenetime 0 bonustime 60 gamemode 0 specialmode "
        "false "
        "gamescene 0 scenecount 0 experience 0 total_fish 0 total_score 0 whale_num 0 mermaid_num 0 "
        "skate_num 0 "
        "richest 0 curmission 0 missionstate 0 mission_accepttime . mission_submittime . mission_resettime . "
        "mission_curnum 0 mission_tagnum 0 ratelayer_show false close_time . buy_extra . achnum0 . achnum1 . "
        "achnum2 . achnum3 . achnum4 . achnum5 . achnum6 . achnum7 . achnum8 . achnum9 .");
    for (std::string key, value; values >> key >> value;) {
        if (!key.starts_with("m_states")) key.insert(0, "game_states_");
        expected +=
            format("  <%s>%s</%s>\n", key.c_str(), value == "." ? "0.000000" : value.c_str(), key.c_str());
    }
    EXPECT_EQ(readArchive(dir.file(generation(4))), expected + "</Root>\n");
}

TEST_F(SaveTest, ThePlayerComesBackAsSaved) {
    // Larger than 2147483647, so a time kept in a signed 32-bit number would not survive.
    constexpr std::time_t kYear2100 = 4102444800;
    {
        GameDataMananger store = open();
        GameStates player(store, 500);
        // 500 + INT_MAX would overflow, so the sum is held at INT_MAX.
        player.addMoney(INT_MAX);
        EXPECT_EQ(player.getMoney(), INT_MAX);
        player.setMoney(400);
        player.setIsUnlockGun9(true);
        player.setIsSound(false);
        player.setCurMission(MISSION_OPEN_NETS);
        player.setLastBonusTime(kYear2100);
        // One second apart from the bonus time: a float cannot tell the two numbers apart, so the
        // time has to be kept more exactly than that.
        player.setCloseTime(kYear2100 + 1);
        player.setBuyExtraRatio(0.5F);
        player.setAchCurNum(9, 2.5F);
        // The saved achievements are numbered 0 to 9. Number 10 is ignored when it is set and
        // reads as 0 later.
        player.setAchCurNum(10, 5);
        player.FlushGameData();
    }
    GameDataMananger store = open();
    // Planted in the store before the player is made, since the player takes its values from
    // there: a flag that is neither 0 nor 1, a time far out of range, and a count that is no
    // number.
    store.setStringForKey("m_states_unlockgun8", "2");
    store.setStringForKey("game_states_mission_resettime", "1e300");
    store.setStringForKey("game_states_achnum1", "nan");
    GameStates player(store, 500);
    EXPECT_EQ(player.getMoney(), 400);
    // The money was lowered to 400 afterwards, but the highest balance reached is kept.
    EXPECT_EQ(player.getRichest(), INT_MAX);
    // Gun 8 shows that a number other than 0 counts as unlocked, gun 9 that a set flag returns,
    // and gun 10 that an untouched one stays off.
    EXPECT_TRUE(player.getIsUnlockGun8() && player.getIsUnlockGun9() && !player.getIsUnlockGun10());
    EXPECT_TRUE(player.getIsMusic() && !player.getIsSound());
    EXPECT_EQ(player.getCurMission(), MISSION_OPEN_NETS);
    EXPECT_EQ(player.getLastBonusTime(), kYear2100);
    EXPECT_EQ(player.getCloseTime(), kYear2100 + 1);
    // 1e300 fits no time type. It has to end up as a late time, not wrap into the past.
    EXPECT_GT(player.getMissionResetTime(), kYear2100);
    EXPECT_EQ(store.getStringForKey("game_states_buy_extra", ""), "0.500000");
    EXPECT_EQ(player.getBuyExtraRatio(), 0);
    EXPECT_EQ(player.getAchCurNum(9), 2.5F);
    // A stored "nan" is read as 0, so it cannot spread into later sums.
    EXPECT_EQ(player.getAchCurNum(1), 0);
    EXPECT_EQ(player.getAchCurNum(10), 0);
    EXPECT_EQ(player.getAchCurNum(-1), 0);
}

}  // namespace
}  // namespace dorvane::test
