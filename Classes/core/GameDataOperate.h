// The save document: an XML root with one element for each key, in the order of their first writing. Reads
// and writes touch only memory; flush() puts the document into its current file, a zip archive of one entry.
//
// A file is replaced whole: it is written under a hidden name and takes its own only when it is complete, so
// a kill leaves the old file or the new one. A loss of power is worse, since a file that was replaced and not
// yet synced can come back empty. So the first time a file is replaced after a sync(), what it held (which
// the last sync made safe) is kept beside it as ".<name>.spare"; later replacements before the next sync keep
// no further spare. The sync drops the spares. Opening a file that proves damaged puts its spare back in its
// place; opening one that loads, or dropSpare(), gives up a spare that an interrupted run has left.
#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>

struct _xmlDoc;   // NOLINT(bugprone-reserved-identifier): libxml2's name
struct _xmlNode;  // NOLINT(bugprone-reserved-identifier): libxml2's name

namespace dorvane {

// What went wrong, and with which file.
struct SaveFailure {
    std::string path;
    std::string reason;  // the system's words, such as "No space left on device"
};

class GameDataOperate {
public:
    // What opening a file came to. Only a file whose bytes were all read, and are no save, is damaged.
    enum class Opened { Loaded, Missing, Damaged, Unreadable };

    GameDataOperate() = default;
    // Flushes and syncs, and leaves no spare behind.
    ~GameDataOperate();
    GameDataOperate(const GameDataOperate&) = delete;
    GameDataOperate& operator=(const GameDataOperate&) = delete;

    // Makes the path the current file and loads it.
    Opened openSave(const std::string& path, const std::string& password);
    // The same, and with `create` a file that does not exist gives an empty document.
    bool openFileWithAppID(const std::string& path, const std::string& password, bool create);
    bool openXMLFile(const std::string& path) { return load(path) == Opened::Loaded; }
    bool createDefaultXMLDoc();
    bool isValidateXML() const { return root() != nullptr; }

    // Both answer whether the file now holds the document. One that already does is not written again.
    bool flush();
    // Makes the path the current file, and flushes.
    bool saveFileTo(const std::string& path);
    // Makes sure of the files written since the last time against a loss of power, and answers whether they
    // are.
    bool sync();
    // Why the last open, flush or sync failed.
    const SaveFailure& failure() const { return failure_; }

    // Gives up a spare that an interrupted run has left beside the file, once the file is safe without it.
    static void dropSpare(const std::string& path);

    // Writes an empty document as plain XML.
    static bool createXMLFile(const std::string& path);
    static bool isFileExist(const std::string& path);

    // The fallback is for a key without an element; an empty element reads as zero.
    int getIntegerForKey(const std::string& key, int fallback) const;
    double getDoubleForKey(const std::string& key, double fallback) const;
    float getFloatForKey(const std::string& key, float fallback) const;
    bool getBoolForKey(const std::string& key, bool fallback) const;
    std::string getStringForKey(const std::string& key, const std::string& fallback) const;

    void setIntegerForKey(const std::string& key, int value);
    void setDoubleForKey(const std::string& key, double value);
    void setFloatForKey(const std::string& key, float value);
    void setBoolForKey(const std::string& key, bool value);
    void setStringForKey(const std::string& key, const std::string& value);

private:
    struct DocumentDeleter {
        void operator()(_xmlDoc* document) const;
    };
    using Document = std::unique_ptr<_xmlDoc, DocumentDeleter>;

    static Document emptyDocument();
    Opened load(const std::string& path);
    Opened parse(const std::string& path, std::string bytes);
    _xmlNode* root() const;
    _xmlNode* element(const std::string& key) const;
    std::optional<std::string> text(const std::string& key) const;
    bool writeArchive();

    Document document_;
    std::string path_;
    std::string password_;
    std::set<std::string> upToDate_;  // the paths that hold the document as it is now
    std::set<std::string> unsynced_;  // and so have a spare, if they replaced a file
    SaveFailure failure_;
};

}  // namespace dorvane
