/*
 * Keeps a save as a libxml2 tree in memory and moves it to and from a zip archive as a whole.
 * Opening runs from openSave() through load(), which reads the bytes, to parse(), which unzips
 * them and builds the tree; flush() takes the way back through writeArchive(). The typed getters
 * and setters convert to and from text and meet in text() and setStringForKey(), which look up one
 * child element of the root. upToDate_ ties the two sides together: loading or writing sets it to
 * a path, a real change clears it, and flush() skips the write while it equals path_.
 */
#include "Classes/core/GameDataOperate.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstdio>

#include "Classes/core/Disk.h"
#include "Classes/core/MyMath.h"
#include "Classes/core/NumberText.h"
#include "Classes/core/zipUtility.h"

namespace dorvane {
namespace {

// Without the options that load a DTD or substitute entities, the parser opens no other file either.
constexpr int kParseOptions = XML_PARSE_RECOVER | XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
// The line breaks that indenting adds come back as text nodes on loading. They do no harm, since
// lookups step from element to element.
constexpr int kIndented = 1;

const xmlChar* xml(const char* text) {
    return reinterpret_cast<const xmlChar*>(text);
}

// Frees the text that libxml2 has handed over.
std::optional<std::string> take(xmlChar* text) {
    // libxml2 answers null when it has no text to give, which must stay distinct from an empty
    // string: the getters use their fallback only for the former.
    if (text == nullptr) return std::nullopt;
    std::string copy(reinterpret_cast<const char*>(text));
    xmlFree(text);
    return copy;
}

}  // namespace

// Defined here because the header only declares the libxml2 types and cannot free them.
void GameDataOperate::DocumentDeleter::operator()(xmlDoc* document) const {
    xmlFreeDoc(document);
}

GameDataOperate::Opened GameDataOperate::openSave(const std::string& path, const std::string& password) {
    std::puts(path.c_str());
    path_ = path;
    // The file on disk is locked with the old password, so it no longer counts as up to date.
    // Unless the load succeeds, the next flush writes it again under the new one.
    if (password != password_) upToDate_.reset();
    password_ = password;
    return load(path);
}

bool GameDataOperate::openFileWithAppID(const std::string& path, const std::string& password, bool create) {
    const Opened opened = openSave(path, password);
    // Only a missing file gives an empty document. A damaged or unreadable one answers false even
    // with `create`, so a blank document does not pass for its contents.
    return opened == Opened::Loaded || (create && opened == Opened::Missing && createDefaultXMLDoc());
}

GameDataOperate::Opened GameDataOperate::load(const std::string& path) {
    disk::Contents file = disk::readAll(path, zipUtility::kArchiveLimit);
    if (file.outcome == disk::Contents::Outcome::Missing) return Opened::Missing;
    if (file.outcome == disk::Contents::Outcome::Unreadable) {
        failure_ = {path, file.failure};
        return Opened::Unreadable;
    }
    return parse(path, std::move(file.bytes));
}

GameDataOperate::Opened GameDataOperate::parse(const std::string& path, std::string bytes) {
    zipUtility archive;
    const std::optional<std::string> content =
        archive.unzipOpenBytes(std::move(bytes), password_) ? archive.unzipFileToMemory() : std::nullopt;
    if (content) {
        document_.reset(xmlReadMemory(content->data(), static_cast<int>(content->size()),
                                      disk::lastComponent(path).c_str(), "utf-8", kParseOptions));
        // In recovery mode the parser may return a document without a root, which could neither be
        // read nor written to, so it counts as damaged.
        if (!isValidateXML()) document_.reset();
    }
    if (!content || !document_) {
        failure_ = {path, "damaged"};
        return Opened::Damaged;
    }
    upToDate_ = path;
    return Opened::Loaded;
}

GameDataOperate::Document GameDataOperate::emptyDocument() {
    Document document(xmlNewDoc(xml("1.0")));
    xmlNode* root = document ? xmlNewDocNode(document.get(), nullptr, xml("Root"), nullptr) : nullptr;
    // A document whose root could not be made is freed on return by its unique_ptr.
    if (root == nullptr) return nullptr;
    xmlDocSetRootElement(document.get(), root);
    return document;
}

bool GameDataOperate::createDefaultXMLDoc() {
    document_ = emptyDocument();
    // The new document is in no file yet, so the next flush must write it even if the path was up
    // to date before.
    upToDate_.reset();
    return document_ != nullptr;
}

bool GameDataOperate::createXMLFile(const std::string& path) {
    const Document document = emptyDocument();
    return document && xmlSaveFile(path.c_str(), document.get()) >= 0;
}

bool GameDataOperate::isFileExist(const std::string& path) {
    return disk::isReadable(path);
}

bool GameDataOperate::flush() {
    if (!document_) {
        failure_ = {path_, "there is nothing to save"};
        return false;
    }
    // After loading A, saveFileTo(B) writes the whole document although no key has changed,
    // because upToDate_ is A and not B. The check on the disk covers a file that was deleted in
    // the meantime.
    if (upToDate_ == path_ && disk::exists(path_)) return true;
    if (!writeArchive()) return false;
    upToDate_ = path_;
    return true;
}

bool GameDataOperate::saveFileTo(const std::string& path) {
    path_ = path;
    return flush();
}

bool GameDataOperate::writeArchive() {
    zipUtility archive;
    bool written = archive.createZipFile(path_, password_);
    if (written) {
        xmlChar* dump = nullptr;
        int length = 0;
        xmlDocDumpFormatMemory(document_.get(), &dump, &length, kIndented);
        const std::optional<std::string> content = take(dump);
        // The chain stops at the first step that fails, and the save counts as written only once
        // the archive has been closed.
        written = content && archive.addFileToZipWithMemory(*content, disk::lastComponent(path_)) &&
                  archive.closeZipFile();
    }
    if (!written)
        failure_ = archive.failure().value_or(SaveFailure{path_, "the document could not be written"});
    return written;
}

xmlNode* GameDataOperate::root() const {
    return document_ ? xmlDocGetRootElement(document_.get()) : nullptr;
}

xmlNode* GameDataOperate::element(const std::string& key) const {
    // A linear search in document order, so of two elements with the same name the first one wins.
    // Without a document root() is null, and the loop ends at once.
    for (xmlNode* node = xmlFirstElementChild(root()); node != nullptr; node = xmlNextElementSibling(node)) {
        if (xmlStrEqual(node->name, xml(key.c_str())) != 0) return node;
    }
    return nullptr;
}

std::optional<std::string> GameDataOperate::text(const std::string& key) const {
    const xmlNode* node = element(key);
    return node != nullptr ? take(xmlNodeGetContent(node)) : std::nullopt;
}

int GameDataOperate::getIntegerForKey(const std::string& key, int fallback) const {
    const std::optional<std::string> value = text(key);
    return value ? saturate(parseInteger(*value)) : fallback;
}

double GameDataOperate::getDoubleForKey(const std::string& key, double fallback) const {
    const std::optional<std::string> value = text(key);
    return value ? parseDouble(*value) : fallback;
}

float GameDataOperate::getFloatForKey(const std::string& key, float fallback) const {
    return static_cast<float>(getDoubleForKey(key, fallback));
}

bool GameDataOperate::getBoolForKey(const std::string& key, bool fallback) const {
    const std::optional<std::string> value = text(key);
    // Only the exact text "true" is true. A stored "1" reads as false, whatever the fallback.
    return value ? *value == "true" : fallback;
}

std::string GameDataOperate::getStringForKey(const std::string& key, const std::string& fallback) const {
    return text(key).value_or(fallback);
}

void GameDataOperate::setIntegerForKey(const std::string& key, int value) {
    setStringForKey(key, std::to_string(value));
}

void GameDataOperate::setDoubleForKey(const std::string& key, double value) {
    setStringForKey(key, formatDouble(value));
}

void GameDataOperate::setFloatForKey(const std::string& key, float value) {
    setDoubleForKey(key, value);
}

void GameDataOperate::setBoolForKey(const std::string& key, bool value) {
    setStringForKey(key, value ? "true" : "false");
}

void GameDataOperate::setStringForKey(const std::string& key, const std::string& value) {
    // An equal value returns before upToDate_ is cleared, so setting the same values again costs
    // no write. A missing key equals nothing, not even "", so storing an empty string still
    // creates its element.
    if (root() == nullptr || key.empty() || text(key) == value) return;
    xmlNode* node = element(key);
    if (node == nullptr) node = xmlNewChild(root(), nullptr, xml(key.c_str()), nullptr);
    // In two steps, because setting the content would read an "&" as the start of an entity.
    xmlNodeSetContent(node, nullptr);
    xmlNodeAddContent(node, xml(value.c_str()));
    upToDate_.reset();
}

}  // namespace dorvane
