/*
 * Gathers the results of tests run in separate processes into one report and puts it on disk in
 * one step. RunReport keeps a slot for each suite, fills it from reports read back (take) or
 * entries made here (make), and hands the sums and entries to a ReportForm, which knows the XML or
 * JSON syntax. A suite must be held before its tests are taken, made or failed. ReportFile works
 * out from GoogleTest's output flag where the text goes and writes it there.
 */
#include "tests/support/launcher/Report.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <sstream>

namespace dorvane::test {
namespace {

// A name already present keeps its place and takes the newer value, so a property that many
// processes record appears once.
void addTo(Properties& properties, const Properties& more) {
    for (const auto& [name, value] : more) {
        const auto found = std::ranges::find(properties, name, &Properties::value_type::first);
        if (found != properties.end())
            found->second = value;
        else
            properties.emplace_back(name, value);
    }
}

// Where GoogleTest would write it, relative paths from the directory where the program started: a folder,
// and so an empty path, takes the program's name, numbered where that is taken.
std::string pathAskedFor(const std::string& flag, const std::string& format, const std::string& program) {
    // The directory GoogleTest noted at its start, so a later change of directory doesn't move the
    // report.
    const std::filesystem::path start = testing::UnitTest::GetInstance()->original_working_dir();
    const std::size_t colon = flag.find(':');
    if (colon == std::string::npos) return start / ("test_detail." + format);
    // Only the first colon separates, so the path may contain others. With the program "t", "xml"
    // gives test_detail.xml, "xml:out/r.xml" gives out/r.xml, and "xml:out/" gives out/t.xml, or
    // out/t_1.xml if that exists, all under the start directory.
    const std::string asked = flag.substr(colon + 1);
    const std::filesystem::path path = asked.starts_with('/') ? std::filesystem::path(asked) : start / asked;
    if (!asked.empty() && !asked.ends_with('/')) return path;
    std::filesystem::path unique = path / program;
    unique += "." + format;
    for (int number = 1; std::filesystem::exists(unique); ++number) {
        unique = path / program;
        unique += "_" + std::to_string(number) + "." + format;
    }
    return unique;
}

// One write may take only part of the text, so the loop goes on from what was taken, and a call
// interrupted by a signal is tried again. A return of 0 counts as failure, or the loop might never
// end. Empty text succeeds without a call.
bool writeAll(int fd, const std::string& text) {
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t wrote = ::write(fd, text.data() + done, text.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) return false;
        done += static_cast<std::size_t>(wrote);
    }
    return true;
}

}  // namespace

std::unique_ptr<ReportForm> ReportForm::named(std::string_view format) {
    // Anything but "json" gives XML; ReportFile::requested has a stricter check and accepts just
    // the two names.
    return format == "json" ? json() : xml();
}

const std::string kNoPlace = "unknown file\n";

std::string placeOf(const testing::TestInfo& test) {
    return std::string(test.file()) + ":" + std::to_string(test.line()) + "\n";
}

RunReport::RunReport(std::unique_ptr<ReportForm> form) : form_(std::move(form)) {}

// Called for its effect: of() adds an empty slot if there is none. The order of these calls is the
// order of suites in the report, and a suite that gets no entry is left out by whole().
void RunReport::hold(const testing::TestSuite& suite) {
    of(suite);
}

std::optional<Reported> RunReport::take(const testing::TestInfo& test, bool disabled,
                                        std::string_view report) {
    ReportForm::Read read = form_->read(report, test);
    // Program properties and environment failures are merged before the check for an entry, so
    // they are kept even when the report has none for this test.
    addTo(properties_, read.programProperties);
    for (std::string& failure : read.environmentFailures) {
        // Each process sets the environment up again; a failure that each of them meets is one.
        if (std::ranges::find(environmentFailures_, failure) == environmentFailures_.end())
            environmentFailures_.push_back(std::move(failure));
    }
    if (!read.entry) return std::nullopt;
    // The marker property is a signal between processes, not something to report: it is taken out
    // of the list, and its presence becomes the suiteFailed flag.
    read.reported.suiteFailed = std::erase_if(read.suiteProperties, [](const auto& property) {
                                    return property.first == kSuiteFailed;
                                }) > 0;
    Suite& suite = of(test);
    addTo(suite.properties, read.suiteProperties);
    // Only the entry is moved out of read, so read.reported is still whole for the return below.
    suite.entries.push_back({.test = &test,
                             .disabled = disabled,
                             .ran = true,
                             .result = read.reported.result,
                             .entry = std::move(read.entry)});
    return read.reported;
}

// For a test with no report to read: the form builds the entry from the given facts, while ran and
// disabled are kept beside it for countsOf.
void RunReport::make(const ReportForm::Made& made, bool disabled, Result result) {
    of(*made.test)
        .entries.push_back({.test = made.test,
                            .disabled = disabled,
                            .ran = made.ran,
                            .result = result,
                            .entry = form_->make(made)});
}

// Changes the newest entry of the test's suite without comparing it with the test. Call it after
// take has returned a value or after make for this test, and before the suite gets another entry;
// with no entry there is nothing for back() to return.
void RunReport::fail(const testing::TestInfo& test, const std::string& failure) {
    Entry& last = of(test).entries.back();
    // The stored result feeds the counts and the entry feeds the text, so both have to change.
    last.result = Result::Failed;
    form_->addFailure(*last.entry, failure);
}

void RunReport::failTheRun(const std::string& failure) {
    environmentFailures_.push_back(failure);
}

// A suite's tests may be timed in several pieces. The first start stays, with 0 meaning not yet
// set, and the durations add up: (1000, 40) and then (2000, 60) leave a start of 1000 and 100 ms
// elapsed.
void RunReport::timeSuite(const testing::TestSuite& suite, std::int64_t startMs, std::int64_t elapsedMs) {
    Suite& held = of(suite);
    if (held.startMs == 0) held.startMs = startMs;
    held.elapsedMs += elapsedMs;
}

std::string RunReport::whole(std::int64_t startMs, std::int64_t elapsedMs,
                             std::optional<int> randomSeed) const {
    ReportForm::Whole whole{.counts = {},
                            .startMs = startMs,
                            .elapsedMs = elapsedMs,
                            .randomSeed = randomSeed,
                            .properties = properties_,
                            .suites = {},
                            .environmentFailures = environmentFailures_};
    for (const Suite& suite : suites_) {
        if (suite.entries.empty()) continue;
        ReportForm::Suite& written =
            whole.suites.emplace_back(ReportForm::Suite{.name = suite.suite->name(),
                                                        .counts = countsOf(suite.entries),
                                                        .startMs = suite.startMs,
                                                        .elapsedMs = suite.elapsedMs,
                                                        .properties = suite.properties,
                                                        .entries = {}});
        // The pointers are lent: suites_ still owns the entries, which must outlive the call to
        // write below.
        for (const Entry& entry : suite.entries) written.entries.push_back(entry.entry.get());
        whole.counts.tests += written.counts.tests;
        whole.counts.failures += written.counts.failures;
        whole.counts.disabled += written.counts.disabled;
    }
    return form_->write(whole);
}

// Builds a complete report for a run cut short, from its arguments alone and without the suites
// gathered so far. A null test means that none had started, so the failure belongs to the run
// itself.
std::string RunReport::endedIn(const testing::TestInfo* test, std::int64_t startMs) const {
    const std::int64_t now = millisecondsSinceTheEpoch();
    if (test == nullptr) {
        return form_->write({.counts = {},
                             .startMs = startMs,
                             .elapsedMs = now - startMs,
                             .randomSeed = std::nullopt,
                             .properties = {},
                             .suites = {},
                             .environmentFailures = {kNoPlace + "The run ended before its first test."}});
    }
    // The suite below holds only a raw pointer to this entry, so the owner has to live until write
    // returns.
    const std::unique_ptr<ReportForm::Entry> running =
        form_->make({.test = test, .ran = true, .skipped = false, .startMs = now, .elapsedMs = 0});
    form_->addFailure(*running, placeOf(*test) + "The run ended while this test was running.");
    const ReportForm::Counts counts{.tests = 1, .failures = 1, .disabled = 0, .skipped = 0};
    return form_->write({.counts = counts,
                         .startMs = startMs,
                         .elapsedMs = now - startMs,
                         .randomSeed = std::nullopt,
                         .properties = {},
                         .suites = {{.name = test->test_suite_name(),
                                     .counts = counts,
                                     .startMs = now,
                                     .elapsedMs = 0,
                                     .properties = {},
                                     .entries = {running.get()}}},
                         .environmentFailures = {}});
}

RunReport::Suite& RunReport::of(const testing::TestSuite& suite) {
    // Suites are compared by address here, since GoogleTest keeps one TestSuite object for each.
    const auto found = std::ranges::find(suites_, &suite, &Suite::suite);
    if (found != suites_.end()) return *found;
    return suites_.emplace_back(
        Suite{.suite = &suite, .startMs = 0, .elapsedMs = 0, .properties = {}, .entries = {}});
}

RunReport::Suite& RunReport::of(const testing::TestInfo& test) {
    // A TestInfo gives its suite's name but not the suite, so the text of the names is compared.
    // The result is used unchecked, which is why hold must have come first.
    const auto found = std::ranges::find_if(suites_, [&](const Suite& suite) {
        return std::string_view(suite.suite->name()) == test.test_suite_name();
    });
    return *found;
}

// As GoogleTest counts them: a disabled test is counted as such whether it ran or not.
ReportForm::Counts RunReport::countsOf(const std::vector<Entry>& entries) {
    ReportForm::Counts counts;
    for (const Entry& entry : entries) {
        ++counts.tests;
        counts.disabled += entry.disabled ? 1 : 0;
        // A test that didn't run can't add a failure or a skip. A disabled test that ran and
        // failed counts under both disabled and failures; one that stayed unrun counts only under
        // tests and disabled.
        if (!entry.ran) continue;
        counts.failures += entry.result == Result::Failed ? 1 : 0;
        counts.skipped += entry.result == Result::Skipped ? 1 : 0;
    }
    return counts;
}

std::optional<ReportFile> ReportFile::requested(const std::string& program) {
    const std::string flag = GTEST_FLAG_GET(output);
    // Without a colon find gives npos, and substr then takes the whole flag. An empty flag matches
    // neither format, so no report is asked for.
    const std::string format = flag.substr(0, flag.find(':'));
    if (format != "xml" && format != "json") return std::nullopt;
    return ReportFile{.path = pathAskedFor(flag, format, program), .format = format};
}

void ReportFile::write(const std::string& text) const {
    const std::filesystem::path file(path);
    std::error_code ignored;
    // The error is dropped because a folder that couldn't be made shows up below, when no file can
    // be opened in it.
    std::filesystem::create_directories(file.parent_path(), ignored);
    // The process id keeps two programs that write to the same path at one time from sharing a
    // draft. The draft lies in the target's folder, so the rename stays within one directory.
    const std::string draft = path + "." + std::to_string(getpid()) + ".draft";
    // A file without a name until it is whole, where the file system has them, so that a run killed as it
    // writes leaves nothing behind.
    int fd = open(file.parent_path().c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    // The unnamed file gets its name through its link in /proc, hence AT_SYMLINK_FOLLOW. linkat
    // can't replace an existing file, so it makes the draft and the rename below puts that over an
    // older report.
    bool written = fd >= 0 && writeAll(fd, text) &&
                   linkat(AT_FDCWD, ("/proc/self/fd/" + std::to_string(fd)).c_str(), AT_FDCWD, draft.c_str(),
                          AT_SYMLINK_FOLLOW) == 0;
    // Only a failed open leads here, as on a file system without O_TMPFILE. A write or link that
    // failed is not tried again and ends in the fatal message.
    if (fd < 0) {
        fd = open(draft.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        written = fd >= 0 && writeAll(fd, text);
    }
    if (fd >= 0) close(fd);
    if (written && std::rename(draft.c_str(), path.c_str()) == 0) return;
    std::remove(draft.c_str());
    std::fprintf(stderr, "[  FATAL ] Unable to open file \"%s\"\n", path.c_str());
    std::exit(EXIT_FAILURE);
}

std::int64_t millisecondsSinceTheEpoch() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The stream's default form drops trailing zeros and keeps six significant digits: 1500 gives
// "1.5", 2000 gives "2" and 1234567 gives "1234.57".
std::string seconds(std::int64_t milliseconds) {
    std::ostringstream text;
    text << static_cast<double>(milliseconds) * 1e-3;
    return text.str();
}

// Local time, with the milliseconds only outside JSON: where local time is UTC, 1007 gives
// "1970-01-01T00:00:01.007", or "1970-01-01T00:00:01Z" for JSON. A time that can't be converted
// gives an empty string.
std::string stamp(std::int64_t milliseconds, bool json) {
    const auto time = static_cast<std::time_t>(milliseconds / 1000);
    std::tm local{};
    if (localtime_r(&time, &local) == nullptr) return "";
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    char fraction[8];
    std::snprintf(fraction, sizeof fraction, ".%03d", static_cast<int>(milliseconds % 1000));
    return std::string(text) + (json ? "Z" : fraction);
}

}  // namespace dorvane::test
