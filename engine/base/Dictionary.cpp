/*
 * Turns an XML property list into plain C++ values through libplist. load() reads and parses the
 * asset, then fromPlist() converts one dictionary node and calls itself for the nested ones. The
 * whole tree is converted before load() frees the libplist nodes, so a Dictionary holds no pointer
 * into them. The typed getters share find(), which looks up the key and checks the type.
 */
#include "engine/base/Dictionary.h"

#include <plist/plist.h>

#include <cstdlib>

#include "engine/base/Files.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

template <class T>
using Malloced = std::unique_ptr<T, decltype([](void* memory) { std::free(memory); })>;

std::string textOf(plist_t node) {
    const char* text = plist_get_string_ptr(node, nullptr);
    return text ? text : "";
}

// libplist hands integers out as unsigned 64-bit values. The detour through int64_t brings the
// sign back: -5 arrives as 2^64 - 5 and becomes -5.0. Integers beyond 2^53 may be rounded.
double numberOf(plist_t node) {
    if (plist_get_node_type(node) == PLIST_REAL) {
        double real = 0;
        plist_get_real_val(node, &real);
        return real;
    }
    std::uint64_t integer = 0;
    plist_get_uint_val(node, &integer);
    return static_cast<double>(static_cast<std::int64_t>(integer));
}

std::vector<std::string> textsOf(plist_t array) {
    std::vector<std::string> texts;
    for (std::uint32_t i = 0; i < plist_array_get_size(array); ++i) {
        texts.push_back(textOf(plist_array_get_item(array, i)));
    }
    return texts;
}

}  // namespace

Dictionary Dictionary::load(std::string_view asset) {
    plist_t root = nullptr;
    if (const auto xml = files::read(files::assetPath(asset)))
        plist_from_xml(xml->data(), xml->size(), &root);
    const std::unique_ptr<void, decltype(&plist_free)> owner(root, plist_free);
    // The root stays null when the file cannot be read or parsed, and a null node has no
    // dictionary type, so this one check covers those cases and a root of another type.
    if (plist_get_node_type(root) != PLIST_DICT) {
        reportMissing("property list", asset);
        return {};
    }
    return fromPlist(root);
}

Dictionary Dictionary::fromPlist(void* node) {
    plist_dict_iter position = nullptr;
    plist_dict_new_iter(node, &position);
    // libplist allocates the iterator and each key with malloc, so they need free() and not
    // plist_free().
    const Malloced<void> positionOwner(position);

    Dictionary result;
    for (;;) {
        char* key = nullptr;
        plist_t value = nullptr;
        plist_dict_next_item(node, position, &key, &value);
        const Malloced<char> keyOwner(key);
        // A null value marks the end of the dictionary.
        if (!value) return result;

        switch (plist_get_node_type(value)) {
            case PLIST_STRING:
                result.values_.emplace(key, textOf(value));
                break;
            case PLIST_UINT:
            case PLIST_REAL:
                result.values_.emplace(key, numberOf(value));
                break;
            case PLIST_ARRAY:
                result.values_.emplace(key, textsOf(value));
                break;
            case PLIST_DICT:
                result.values_.emplace(key, std::make_shared<Dictionary>(fromPlist(value)));
                break;
            // Other types, such as booleans, dates and raw data, are dropped, and their keys do
            // not show up in keys().
            default:
                break;
        }
    }
}

template <class T>
const T* Dictionary::find(std::string_view key) const {
    const auto entry = values_.find(key);
    // The pointer leads into the map, so it is good only while this Dictionary lives.
    return entry == values_.end() ? nullptr : std::get_if<T>(&entry->second);
}

const std::string* Dictionary::text(std::string_view key) const {
    return find<std::string>(key);
}

std::optional<double> Dictionary::number(std::string_view key) const {
    const auto* value = find<double>(key);
    return value ? std::optional(*value) : std::nullopt;
}

const std::vector<std::string>* Dictionary::texts(std::string_view key) const {
    return find<std::vector<std::string>>(key);
}

const Dictionary* Dictionary::dictionary(std::string_view key) const {
    const auto* value = find<std::shared_ptr<Dictionary>>(key);
    return value ? value->get() : nullptr;
}

std::vector<std::string> Dictionary::keys() const {
    std::vector<std::string> keys;
    keys.reserve(values_.size());
    for (const auto& [key, value] : values_) keys.push_back(key);
    return keys;
}

}  // namespace engine
