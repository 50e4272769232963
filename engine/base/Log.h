// The log, the message box and the failed-precondition report. Nothing in the engine throws: a fault is
// reported here and the game goes on.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

// Info is chatter. Warning is trouble from outside (no sound device, a bad download). Error is a fault of
// the game or its assets, and fails any test that meets it.
enum class LogLevel { Info, Warning, Error };

using LogSink = std::function<void(LogLevel, std::string_view line)>;
using MessageBoxHandler = std::function<void(const std::string& title, const std::string& text)>;

// printf into a string.
[[gnu::format(printf, 1, 2)]] std::string format(const char* pattern, ...);

// Safe on any thread. Without a sink, warnings and errors go to standard error, or on a phone to the system
// log, and chatter is dropped.
void log(LogLevel level, std::string_view line);
void setLogSink(LogSink sink);

// Logs the error "missing or broken <kind>: <name>", once for each name.
void reportMissing(std::string_view kind, std::string_view name);

// Logs the text as an error and hands it to the host's handler, if it has set one.
void messageBox(const std::string& title, const std::string& text);
void setMessageBoxHandler(MessageBoxHandler handler);

// Shows the "Assert error" box and answers false.
bool reportFailedPrecondition(const char* file, const char* function, int line);

}  // namespace engine

// Answers whether the condition holds, and reports it when it does not.
#define ENGINE_REQUIRE(condition) \
    (static_cast<bool>(condition) || ::engine::reportFailedPrecondition(__FILE__, __func__, __LINE__))
