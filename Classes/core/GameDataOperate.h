// The save document: an XML root with one element for each key, in the order of their first writing. Reads
// and writes touch only memory; flush() puts the whole document into its current file, a zip archive of one
// entry, at once. The file is replaced as a draft that is on the disk before it takes the name, so a kill or
// a loss of power at any moment leaves the old document or the new one.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Classes/core/Disk.h"

struct _xmlDoc;   // NOLINT(bugprone-reserved-identifier): libxml2's name
struct _xmlNode;  // NOLINT(bugprone-reserved-identifier): libxml2's name

namespace dorvane {

// What went wrong, and with which file.
using SaveFailure = disk::Failure;

class GameDataOperate {
public:
    // What opening a file came to. Only a file whose bytes were all read, and are no save, is damaged.
    enum class Opened { Loaded, Missing, Damaged, Unreadable };

    // Writes nothing when it goes: whatever is to be saved, its owner has flushed.
    GameDataOperate() = default;
    GameDataOperate(const GameDataOperate&) = delete;
    GameDataOperate& operator=(const GameDataOperate&) = delete;

    // Makes the path the current file and loads it.
    Opened openSave(const std::string& path, const std::string& password);
    // The same, and with `create` a file that does not exist gives an empty document.
    bool openFileWithAppID(const std::string& path, const std::string& password, bool create);
    bool openXMLFile(const std::string& path) { return load(path) == Opened::Loaded; }
    bool createDefaultXMLDoc();
    bool isValidateXML() const { return root() != nullptr; }

    // Both answer whether the file now holds the document, safe from a loss of power. A file that already
    // does is not written again.
    bool flush();
    // Makes the path the current file, and flushes.
    bool saveFileTo(const std::string& path);
    // Why the last open or flush failed.
    const SaveFailure& failure() const { return failure_; }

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
    std::optional<std::string> upToDate_;  // the path that holds the document as it is now
    SaveFailure failure_;
};

}  // namespace dorvane
