// Small zip archives, each held whole in memory. An archive that is written takes its name only once it is
// complete and on the disk, and an entry is handed out only when its size and CRC prove it whole. An empty
// password means no encryption. Its messages go to standard output.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "Classes/core/Disk.h"

namespace dorvane {

class zipUtility {
public:
    // An entry that claims more bytes than this is taken for damaged.
    static constexpr std::size_t kEntryLimit = std::size_t{16} << 20;
    // And so is an archive that is longer than this. A save takes a few kilobytes.
    static constexpr std::size_t kArchiveLimit = 2 * kEntryLimit;

    zipUtility() = default;
    // An archive that was not closed is thrown away.
    ~zipUtility();
    zipUtility(const zipUtility&) = delete;
    zipUtility& operator=(const zipUtility&) = delete;

    bool createZipFile(const std::string& path, std::string password);
    bool addFileToZipWithMemory(std::string_view data, const std::string& entryName);
    bool addFileToZip(const std::string& filePath, const std::string& entryName);
    // Replaces the file at the path, unless anything has failed.
    bool closeZipFile();
    // Why the archive being written did not take its name: the system's reason, or the library's.
    const std::optional<disk::Failure>& failure() const { return failure_; }

    bool unzipOpenFile(const std::string& path, std::string password);
    // An archive that has been read into memory whole.
    bool unzipOpenBytes(std::string bytes, std::string password);
    // The last entry; nothing when any entry is damaged.
    std::optional<std::string> unzipFileToMemory();
    // Unpacks the open archive into the directory of `archivePath`. It stops at an entry that is damaged or
    // whose name leads elsewhere. The flag has no meaning.
    bool unzipFile(const std::string& archivePath, bool flag = false);
    bool unzipCloseFile();

    static std::optional<std::uint32_t> getFileCrc(const std::string& filePath);

    // An archive in memory, as minizip reads or writes it.
    struct Source {
        std::string bytes;
        std::uint64_t at = 0;
    };

private:
    struct Entry {
        std::string name;
        std::string content;
    };

    void discardWriter();
    bool writeEntry(std::string_view data, const std::string& entryName);
    // `context` ends the failure messages.
    bool forEachEntry(const std::string& context, const std::function<bool(Entry)>& take);
    std::optional<Entry> readOpenEntry();

    void fail(std::string reason);

    void* writer_ = nullptr;  // minizip's handles
    void* reader_ = nullptr;
    std::string path_;  // of the archive being written
    Source archive_;
    std::string password_;
    std::optional<disk::Failure> failure_;
    Source source_;
};

}  // namespace dorvane
