// A system at its limit: while `refusingThreads` is set, every new thread is refused, those of the C++
// library and of the system's own libraries alike. Only one source of a test program may include this.
#pragma once

#include <dlfcn.h>
#include <pthread.h>

#include <atomic>
#include <cerrno>

namespace dorvane::test {

inline std::atomic<bool> refusingThreads = false;

}  // namespace dorvane::test

// Stands in for the system's own, once in each program that includes this, and so defined here; the system
// names its parameters otherwise.
// NOLINTNEXTLINE(misc-definitions-in-headers,readability-inconsistent-declaration-parameter-name)
extern "C" [[gnu::visibility("default")]] int pthread_create(pthread_t* thread,
                                                             const pthread_attr_t* attributes,
                                                             void* (*start)(void*), void* argument) noexcept {
    static auto* const system =
        reinterpret_cast<decltype(&pthread_create)>(dlsym(RTLD_NEXT, "pthread_create"));
    return dorvane::test::refusingThreads ? EAGAIN : system(thread, attributes, start, argument);
}
