// minizip handles only the container, in its raw mode; see ZipCipher.h for why.
#include "Classes/core/zipUtility.h"

#include <unzip.h>
#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <utility>

#include "Classes/core/DateTime.h"
#include "Classes/core/Disk.h"
#include "Classes/core/Prelude.h"
#include "Classes/core/ZipCipher.h"
#include "engine/base/Files.h"

namespace dorvane {
namespace {

// Negative window bits mean bare deflate data without zlib's own header and checksum, which is the
// form that a zip entry holds.
constexpr int kRawStream = -MAX_WBITS;
constexpr int kMemoryLevel = 8;
// In raw mode minizip passes an entry's bytes through as they are; packing and enciphering are
// done here.
constexpr int kRawMode = 1;
// The bit in an entry's flags that tells a reader to expect the encryption header. minizip gets no
// password, so it has to be passed in.
constexpr uLong kEncryptedFlag = 1;
constexpr int kStored = 0;

// One name for all archives, so that the drafts of killed runs do not pile up.
constexpr const char* kDraftName = ".saving";

std::uint32_t crcOf(std::string_view data) {
    return static_cast<std::uint32_t>(crc32_z(0, reinterpret_cast<const Bytef*>(data.data()), data.size()));
}

// Runs one of zlib's two directions over all the input, and cuts the output to what came of it.
bool pump(z_stream& stream, int (*direction)(z_streamp, int), std::string_view input, std::string& output) {
    stream.next_in = reinterpret_cast<const Bytef*>(input.data());
    stream.avail_in = static_cast<uInt>(input.size());
    stream.next_out = reinterpret_cast<Bytef*>(output.data());
    stream.avail_out = static_cast<uInt>(output.size());
    // One call has to finish the job, so the caller must size the output beforehand. Output that
    // is too small, or input that breaks off, does not reach the end of the stream and counts as
    // failure.
    const bool finished = direction(&stream, Z_FINISH) == Z_STREAM_END;
    output.resize(stream.total_out);
    return finished;
}

std::optional<std::string> deflated(std::string_view data) {
    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, kRawStream, kMemoryLevel, Z_DEFAULT_STRATEGY) !=
        Z_OK) {
        return std::nullopt;
    }
    // deflateBound() gives the worst case for these settings, so the single call in pump() has
    // enough room; pump() then cuts the rest away.
    std::string packed(deflateBound(&stream, data.size()), '\0');
    const bool finished = pump(stream, deflate, data, packed);
    deflateEnd(&stream);
    return finished ? std::optional(std::move(packed)) : std::nullopt;
}

// The size is the one that the archive states. A stream that holds more fails in pump(), and one
// that holds less comes back shorter, which readContent() notices.
std::optional<std::string> inflated(std::string_view packed, std::size_t size) {
    z_stream stream{};
    if (inflateInit2(&stream, kRawStream) != Z_OK) return std::nullopt;
    std::string data(size, '\0');
    const bool finished = pump(stream, inflate, packed, data);
    inflateEnd(&stream);
    return finished ? std::optional(std::move(data)) : std::nullopt;
}

zip_fileinfo stampedNow() {
    // Months from 0 and years since 1900 can be copied as they are, since minizip accepts such
    // years. The DOS date stays 0, which makes minizip use these fields.
    const std::tm now = DateTime().local;
    zip_fileinfo info{};
    info.tmz_date.tm_sec = now.tm_sec;
    info.tmz_date.tm_min = now.tm_min;
    info.tmz_date.tm_hour = now.tm_hour;
    info.tmz_date.tm_mday = now.tm_mday;
    info.tmz_date.tm_mon = now.tm_mon;
    info.tmz_date.tm_year = now.tm_year;
    return info;
}

std::optional<std::string> readContent(unzFile reader, const unz_file_info64& info,
                                       const std::string& password) {
    // Both sizes are the archive's own claims, so they are checked before any memory is set aside
    // for them.
    if (std::max(info.compressed_size, info.uncompressed_size) > zipUtility::kEntryLimit) return std::nullopt;

    const auto storedSize = static_cast<unsigned>(info.compressed_size);
    std::optional<std::string> bytes = std::string(storedSize, '\0');
    if (unzReadCurrentFile(reader, bytes->data(), storedSize) != static_cast<int>(storedSize))
        return std::nullopt;

    // Other tools store a directory's empty entry without an encryption header.
    if (!password.empty() && storedSize > 0) bytes = ZipCipher::decipher(std::move(*bytes), password);
    // The reverse of writeEntry(): the cipher comes off first, then the compression. An
    // uncompressed entry of 100 bytes with a password has 112 stored bytes, and decipher() has
    // already taken off the 12 of the header.
    if (bytes && info.compression_method != kStored) bytes = inflated(*bytes, info.uncompressed_size);
    if (!bytes || bytes->size() != info.uncompressed_size || crcOf(*bytes) != info.crc) return std::nullopt;
    return bytes;
}

// minizip's file functions over an archive in memory.
voidpf openSource(voidpf source, const void* /*name*/, int /*mode*/) {
    // The stream that minizip gets is the Source itself, which is why the functions below cast it
    // back and closing has nothing to free.
    return source;
}

uLong readSource(voidpf /*opaque*/, voidpf stream, void* into, uLong size) {
    auto& source = *static_cast<zipUtility::Source*>(stream);
    // With 100 bytes and the cursor at 90, a request for 32 gives 10. The inner minimum keeps the
    // subtraction from wrapping around.
    const std::uint64_t left = source.bytes.size() - std::min<std::uint64_t>(source.at, source.bytes.size());
    const auto count = static_cast<uLong>(std::min<std::uint64_t>(size, left));
    std::copy_n(source.bytes.data() + source.at, count, static_cast<char*>(into));
    source.at += count;
    return count;
}

// Fills the write slot for an archive that is only read; writing 0 bytes tells minizip that the
// write failed.
uLong writeNothing(voidpf /*opaque*/, voidpf /*stream*/, const void* /*from*/, uLong /*size*/) {
    return 0;
}

uLong writeSink(voidpf /*opaque*/, voidpf stream, const void* from, uLong size) {
    auto& sink = *static_cast<zipUtility::Source*>(stream);
    const std::uint64_t end = sink.at + size;
    // Grows only past the end. When an entry is closed, minizip goes back to fill in its header,
    // and those bytes must be overwritten in place: 4 bytes at 14 in an archive of 200 leave its
    // size alone.
    if (end > sink.bytes.size()) sink.bytes.resize(end);
    std::copy_n(static_cast<const char*>(from), size, sink.bytes.data() + sink.at);
    sink.at = end;
    return size;
}

ZPOS64_T tellSource(voidpf /*opaque*/, voidpf stream) {
    return static_cast<zipUtility::Source*>(stream)->at;
}

long seekSource(voidpf /*opaque*/, voidpf stream, ZPOS64_T offset, int origin) {
    auto& source = *static_cast<zipUtility::Source*>(stream);
    const std::uint64_t from = origin == ZLIB_FILEFUNC_SEEK_CUR   ? source.at
                               : origin == ZLIB_FILEFUNC_SEEK_END ? source.bytes.size()
                                                                  : 0;
    // Compared with the room that is left rather than by adding first, so a huge offset cannot
    // overflow. The end itself is a valid position; anything beyond it is refused and the cursor
    // stays.
    if (offset > source.bytes.size() - std::min<std::uint64_t>(from, source.bytes.size())) return -1;
    source.at = from + offset;
    return 0;
}

int closeSource(voidpf /*opaque*/, voidpf /*stream*/) {
    return 0;
}

int sourceError(voidpf /*opaque*/, voidpf /*stream*/) {
    return 0;
}

// minizip keeps the pointer to the source, so the source has to outlive the handle; both users
// pass a member. The order is that of the fields in zlib_filefunc64_def.
zlib_filefunc64_def overMemory(zipUtility::Source& source, write_file_func write) {
    return {openSource, readSource, write, tellSource, seekSource, closeSource, sourceError, &source};
}

// Any ".." is refused, even in "a/../b", which would not leave the directory; "saves/a.dat" passes
// and "/a.dat" does not.
bool staysInside(const std::filesystem::path& name) {
    return !name.empty() && name.is_relative() && std::find(name.begin(), name.end(), "..") == name.end();
}

bool extract(const std::string& path, const std::string& content) {
    std::printf("fullpath : %s\n", path.c_str());
    std::error_code error;
    std::filesystem::create_directories(disk::beside(path, "."), error);
    // A name that ends in a slash is a directory, and making it was all there was to do. For a
    // file the error is not looked at, since replace() fails by itself without its directory.
    return path.ends_with('/') ? !error : disk::replace(path, content);
}

}  // namespace

zipUtility::~zipUtility() {
    // An archive that was not closed with closeZipFile() is dropped here and never reaches the
    // disk.
    discardWriter();
    unzipCloseFile();
}

bool zipUtility::createZipFile(const std::string& path, std::string password) {
    // First of all, because closing an old writer still writes into archive_, which the new one is
    // about to use.
    discardWriter();
    failure_.reset();
    password_ = std::move(password);
    path_ = path;
    archive_ = {};
    zlib_filefunc64_def functions = overMemory(archive_, writeSink);
    writer_ = zipOpen2_64("", APPEND_STATUS_CREATE, nullptr, &functions);
    if (writer_ == nullptr) fail("the archive could not be started");
    return writer_ != nullptr;
}

bool zipUtility::addFileToZipWithMemory(std::string_view data, const std::string& entryName) {
    if (writer_ == nullptr) return false;
    const bool written = writeEntry(data, entryName);
    // The failure is remembered, so closeZipFile() refuses the whole archive even if later entries
    // succeed.
    if (!written) fail("the entry could not be packed");
    return written;
}

void zipUtility::fail(std::string reason) {
    // The first reason is kept; later ones may only be its consequences.
    if (!failure_) failure_ = disk::Failure{path_, std::move(reason)};
}

bool zipUtility::writeEntry(std::string_view data, const std::string& entryName) {
    const std::optional<std::string> packed = data.size() <= kEntryLimit ? deflated(data) : std::nullopt;
    if (!packed) return false;
    const std::uint32_t crc = crcOf(data);
    // Packed before it is enciphered, as the cipher's noise would not compress. The CRC is that of
    // the plain data, which is what readContent() compares.
    const std::string stored = password_.empty() ? *packed : ZipCipher::encipher(*packed, password_, crc);

    const zip_fileinfo info = stampedNow();
    const uLong flags = password_.empty() ? 0 : kEncryptedFlag;
    if (zipOpenNewFileInZip4_64(
            writer_, entryName.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
            Z_BEST_COMPRESSION, kRawMode, kRawStream, kMemoryLevel, Z_DEFAULT_STRATEGY,
            /*password=*/nullptr, crc, /*versionMadeBy=*/0, flags, /*zip64=*/0) != ZIP_OK) {
        return false;
    }
    // The entry is closed even after a failed write, so the result of the write is looked at last.
    // Raw mode cannot know the unpacked size, so it is handed over on closing.
    const bool written =
        zipWriteInFileInZip(writer_, stored.data(), static_cast<unsigned>(stored.size())) == ZIP_OK;
    return zipCloseFileInZipRaw64(writer_, data.size(), crc) == ZIP_OK && written;
}

bool zipUtility::addFileToZip(const std::string& filePath, const std::string& entryName) {
    const std::optional<std::string> content = files::read(filePath);
    if (!content) {
        std::printf("error in oping %s for reading\n", filePath.c_str());
        return false;
    }
    // Only the success of getFileCrc() counts here, and a CRC of 0, as an empty file has, is a
    // success too. The entry's own CRC comes from writeEntry().
    return getFileCrc(filePath) && addFileToZipWithMemory(*content, entryName);
}

std::optional<std::uint32_t> zipUtility::getFileCrc(const std::string& filePath) {
    const std::optional<std::string> content = files::read(filePath);
    if (!content) {
        std::printf("error in reading %s\n", filePath.c_str());
        return std::nullopt;
    }
    const std::uint32_t crc = crcOf(*content);
    std::printf("file %s crc %lx\n", filePath.c_str(), uLong{crc});
    return crc;
}

bool zipUtility::closeZipFile() {
    password_.clear();
    if (writer_ == nullptr) return false;
    // The member is null before the archive is closed, so a second call returns false instead of
    // closing it twice.
    if (zipClose(std::exchange(writer_, nullptr), nullptr) != ZIP_OK)
        fail("the archive could not be finished");
    // Nothing has touched the disk up to here, so after a failed entry an older archive at path_
    // is left as it was.
    if (failure_) return false;
    disk::Draft draft(path_, disk::beside(path_, kDraftName));
    if (draft.write(std::exchange(archive_, {}).bytes) && draft.commit()) return true;
    failure_ = draft.failure();
    return false;
}

void zipUtility::discardWriter() {
    // Closing still appends the archive's directory to archive_, so the bytes can be dropped only
    // afterwards.
    if (writer_ != nullptr) zipClose(std::exchange(writer_, nullptr), nullptr);
    archive_ = {};
}

bool zipUtility::unzipOpenFile(const std::string& path, std::string password) {
    // When the file cannot be read, an archive that was opened earlier stays open.
    disk::Contents file = disk::readAll(path, kArchiveLimit);
    return file.outcome == disk::Contents::Outcome::Read &&
           unzipOpenBytes(std::move(file.bytes), std::move(password));
}

bool zipUtility::unzipOpenBytes(std::string bytes, std::string password) {
    // Has to come first: the old reader still points at source_, and closing also clears
    // password_.
    unzipCloseFile();
    password_ = std::move(password);
    // Filled before the reader is opened, since minizip looks for the archive's directory right
    // away.
    source_ = {std::move(bytes), 0};
    zlib_filefunc64_def functions = overMemory(source_, writeNothing);
    reader_ = unzOpen2_64("", &functions);
    unz_global_info64 info{};
    if (reader_ != nullptr && unzGetGlobalInfo64(reader_, &info) == UNZ_OK) {
        std::printf("%ld entries in the zip file\n", static_cast<long>(info.number_entry));
    }
    return reader_ != nullptr;
}

// Goes through all entries and keeps the content of the last; a single bad entry means no result
// at all.
std::optional<std::string> zipUtility::unzipFileToMemory() {
    std::string last;
    const bool whole = forEachEntry("", [&](Entry entry) {
        last = std::move(entry.content);
        return true;
    });
    return whole ? std::optional(std::move(last)) : std::nullopt;
}

bool zipUtility::unzipFile(const std::string& archivePath, bool /*flag*/) {
    return forEachEntry(": " + archivePath, [&](const Entry& entry) {
        const bool unpacked =
            staysInside(entry.name) && extract(disk::beside(archivePath, entry.name), entry.content);
        if (!unpacked) std::printf("error unzip fail file: %s\n", archivePath.c_str());
        return unpacked;
    });
}

bool zipUtility::forEachEntry(const std::string& context, const std::function<bool(Entry)>& take) {
    // Without an open archive the loop is skipped, and the call ends in the message and false at
    // the bottom.
    int status = reader_ != nullptr ? unzGoToFirstFile(reader_) : UNZ_PARAMERROR;
    while (status == UNZ_OK) {
        if (unzOpenCurrentFile2(reader_, nullptr, nullptr, kRawMode) != UNZ_OK) {
            std::printf("error unzip fail file%s\n", context.c_str());
            return false;
        }
        std::optional<Entry> entry = readOpenEntry();
        // Closed before the result is looked at, so a bad entry does not stay open. In raw mode
        // minizip checks no CRC here; readContent() has done that.
        unzCloseCurrentFile(reader_);
        if (!entry || !take(std::move(*entry))) return false;

        status = unzGoToNextFile(reader_);
        // The only way to succeed is to reach the end of the list; any other status leaves the
        // loop and fails.
        if (status == UNZ_END_OF_LIST_OF_FILE) return true;
    }
    std::printf("error uncompress zip file%s\n", context.c_str());
    return false;
}

std::optional<zipUtility::Entry> zipUtility::readOpenEntry() {
    unz_file_info64 info{};
    std::string name(FILENAME_MAX, '\0');
    // minizip cuts a name that is longer than the buffer, so one that does not fit with its final
    // zero is refused rather than used in part.
    if (unzGetCurrentFileInfo64(reader_, &info, name.data(), name.size(), nullptr, 0, nullptr, 0) != UNZ_OK ||
        info.size_filename >= name.size()) {
        std::puts("Error occurs while getting file info");
        return std::nullopt;
    }
    name.resize(name.find('\0'));

    std::optional<std::string> content = readContent(reader_, info, password_);
    if (!content) {
        std::puts("Failed to reading zip file");
        return std::nullopt;
    }
    return Entry{std::move(name), std::move(*content)};
}

bool zipUtility::unzipCloseFile() {
    password_.clear();
    // Having nothing to close counts as success, so this may be called at any time and more than
    // once.
    return reader_ == nullptr || unzClose(std::exchange(reader_, nullptr)) == UNZ_OK;
}

}  // namespace dorvane
