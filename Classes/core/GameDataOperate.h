// The save document: an XML root with one element for each key, in the order of their first writing. Reads
// and writes touch only memory; flush() puts the document into its current file, a zip archive of one entry.
//
// A loss of power can leave a file empty that has been written and not yet synced. So from a file's first
// write to the next sync(), what it held before is kept beside it as a hidden spare.
#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>

struct _xmlDoc;   // NOLINT(bugprone-reserved-identifier): libxml2's name
struct _xmlNode;  // NOLINT(bugprone-reserved-identifier): libxml2's name

namespace dorvane {

class GameDataOperate {
public:
    GameDataOperate() = default;
    // Flushes, and leaves no spare behind.
    ~GameDataOperate();
    GameDataOperate(const GameDataOperate&) = delete;
    GameDataOperate& operator=(const GameDataOperate&) = delete;

    // Makes the path the current file and loads it. With `create`, a file that does not exist gives an empty
    // document; one that exists and does not load is a failure all the same.
    bool openFileWithAppID(const std::string& path, const std::string& password, bool create);
    bool openXMLFile(const std::string& path);
    bool createDefaultXMLDoc();
    bool isValidateXML() const { return root() != nullptr; }

    // Both answer whether the file now holds the document. One that already does is not written again.
    bool flush();
    // Makes the path the current file, and flushes.
    bool saveFileTo(const std::string& path);
    // Makes sure of the files written since the last time against a loss of power.
    void sync();

    // For a spare that an interrupted run has left. The first puts it in the file's place and answers whether
    // there was one; the second gives it up, once the file is safe without it.
    static bool restoreSpare(const std::string& path);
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
    _xmlNode* root() const;
    _xmlNode* element(const std::string& key) const;
    std::optional<std::string> text(const std::string& key) const;
    bool writeArchive() const;

    Document document_;
    std::string path_;
    std::string password_;
    std::set<std::string> upToDate_;  // the paths that hold the document as it is now
    std::set<std::string> unsynced_;
};

}  // namespace dorvane
