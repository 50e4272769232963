// A shared list of integers that can be filled from arguments ending in a 0.
#pragma once

#include <algorithm>
#include <concepts>
#include <initializer_list>
#include <vector>

#include "Classes/core/Prelude.h"

namespace dorvane {

class NumberArray : public Object {
public:
    // What intWithIndex() answers where there is no number.
    static constexpr int kNoNumber = -43;

    static Ref<NumberArray> create() { return make<NumberArray>(); }
    static Ref<NumberArray> create(int first, std::same_as<int> auto... more) {
        Ref<NumberArray> list = create();
        list->initWithInt(first, more...);
        return list;
    }

    bool init() {
        removeAllNumber();
        return true;
    }
    // Takes `first`, even when it is 0, and the others up to the first 0.
    bool initWithInt(int first, std::same_as<int> auto... more) {
        const std::initializer_list<int> others{more...};
        numbers_ = {first};
        numbers_.insert(numbers_.end(), others.begin(), std::ranges::find(others, 0));
        return true;
    }

    void addInt(int value) { numbers_.push_back(value); }
    void removeAllNumber() { numbers_.clear(); }

    int count() const { return static_cast<int>(numbers_.size()); }
    int intWithIndex(int index) const { return index >= 0 && index < count() ? numbers_[index] : kNoNumber; }
    bool containsInt(int value) const { return std::ranges::find(numbers_, value) != numbers_.end(); }

private:
    std::vector<int> numbers_;
};

}  // namespace dorvane
