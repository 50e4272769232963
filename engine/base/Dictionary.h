// A read-only property-list dictionary: texts, numbers, lists of texts and further dictionaries by key.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

class Dictionary {
public:
    // Reports an asset that is missing or no XML property list, and answers an empty dictionary for it.
    static Dictionary load(std::string_view asset);

    // Each answers null, or nothing, for a key that is absent or holds another type.
    const std::string* text(std::string_view key) const;
    std::optional<double> number(std::string_view key) const;
    const std::vector<std::string>* texts(std::string_view key) const;
    const Dictionary* dictionary(std::string_view key) const;

    std::vector<std::string> keys() const;
    bool empty() const { return values_.empty(); }

private:
    using Value = std::variant<std::string, double, std::vector<std::string>, std::shared_ptr<Dictionary>>;

    static Dictionary fromPlist(void* node);
    template <class T>
    const T* find(std::string_view key) const;

    std::map<std::string, Value, std::less<>> values_;
};

}  // namespace engine
