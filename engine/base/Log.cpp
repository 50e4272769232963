/*
 * Funnels each report into log(), which passes the line to the host's sink or, without one, writes
 * down warnings and errors itself. The sink, the message-box handler and the set of items already
 * reported missing live in one process-wide Logger.
 */
#include "engine/base/Log.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <set>

#ifdef __ANDROID__
#include <android/log.h>
#endif

namespace engine {
namespace {

struct Logger {
    // Recursive because reportMissing() calls log() with the lock held, and a sink may itself log
    // on the same thread.
    std::recursive_mutex mutex;
    LogSink sink;
    MessageBoxHandler messageBox;
    std::set<std::string> reported;
};

// Never destroyed: a worker thread or a save at exit may still log.
Logger& logger() {
    static auto* instance = new Logger;
    return *instance;
}

// Where the host has not said otherwise. A phone throws standard error away, but keeps its system log.
void writeDown([[maybe_unused]] LogLevel level, std::string_view line) {
#ifdef __ANDROID__
    const std::string text(line);
    __android_log_write(level == LogLevel::Error ? ANDROID_LOG_ERROR : ANDROID_LOG_WARN, "dorvane",
                        text.c_str());
#else
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
#endif
}

}  // namespace

std::string format(const char* pattern, ...) {
    std::va_list arguments;
    va_start(arguments, pattern);
    // The first pass only measures. It uses up the argument list, so the second pass has to start
    // it again.
    const int length = std::vsnprintf(nullptr, 0, pattern, arguments);
    va_end(arguments);

    // A formatting error gives a negative length, which becomes an empty text.
    std::string text(std::max(length, 0), '\0');
    va_start(arguments, pattern);
    // The extra one is room for the closing zero, which lands on the string's own terminator: for
    // "42" the text has two characters and the limit is three.
    std::vsnprintf(text.data(), text.size() + 1, pattern, arguments);
    va_end(arguments);
    return text;
}

void log(LogLevel level, std::string_view line) {
    const std::lock_guard lock(logger().mutex);
    if (logger().sink) {
        logger().sink(level, line);
    } else if (level != LogLevel::Info) {
        writeDown(level, line);
    }
}

void setLogSink(LogSink sink) {
    const std::lock_guard lock(logger().mutex);
    logger().sink = std::move(sink);
}

void reportMissing(std::string_view kind, std::string_view name) {
    const std::string line = "missing or broken " + std::string(kind) + ": " + std::string(name);
    const std::lock_guard lock(logger().mutex);
    // The whole line is the key, so the same name under another kind is reported again.
    if (logger().reported.insert(line).second) log(LogLevel::Error, line);
}

void messageBox(const std::string& title, const std::string& text) {
    log(LogLevel::Error, title + ": " + text);
    if (logger().messageBox) logger().messageBox(title, text);
}

void setMessageBoxHandler(MessageBoxHandler handler) {
    logger().messageBox = std::move(handler);
}

bool reportFailedPrecondition(const char* file, const char* function, int line) {
    messageBox("Assert error", format("%s function:%s line:%d", file, function, line));
    return false;
}

}  // namespace engine
