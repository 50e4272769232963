// A plain value with its get/set pair, so that a class of many such values reads as the table that it is:
//
//     DORVANE_PROPERTY(int, Level, 1);  // getLevel(), setLevel() and the private field valueLevel_
//
// It leaves the class in a public section.
#pragma once

#include <utility>

#define DORVANE_PROPERTY(Type, Name, ...)  \
private:                                   \
    Type value##Name##_{__VA_ARGS__};      \
                                           \
public:                                    \
    Type get##Name() const {               \
        return value##Name##_;             \
    }                                      \
    void set##Name(Type value) {           \
        value##Name##_ = std::move(value); \
    }                                      \
    static_assert(true)
