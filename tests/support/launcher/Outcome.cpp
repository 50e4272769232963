/*
 * Carries a test's outcome from one process to another as a small JSON file. On the writing side a
 * GoogleTest listener turns a finished test's result into a TestOutcome, that into a cJSON tree,
 * and the tree into text at an agreed path. On the reading side readRecord parses the text and
 * rebuilds the same struct. The member names that asJson writes and outcomeIn looks up are the
 * format, so the two must change together.
 */
#include "tests/support/launcher/Outcome.h"

#include <cjson/cJSON.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>

namespace dorvane::test {
namespace {

using Json = std::unique_ptr<cJSON, decltype(&cJSON_Delete)>;

// The words are the ones resultNamed reads back. Failed leaves the switch and shares the last
// return with a value outside the enumeration.
const char* nameOf(TestOutcome::Result result) {
    switch (result) {
        case TestOutcome::Result::Passed:
            return "passed";
        case TestOutcome::Result::Skipped:
            return "skipped";
        case TestOutcome::Result::Failed:
            break;
    }
    return "failed";
}

// Whatever it doesn't recognise counts as Failed, and so does a record without a "result", for
// which text() gives an empty string. An unknown word is therefore never read as a pass.
TestOutcome::Result resultNamed(std::string_view name) {
    if (name == "passed") return TestOutcome::Result::Passed;
    if (name == "skipped") return TestOutcome::Result::Skipped;
    return TestOutcome::Result::Failed;
}

TestOutcome outcomeOf(const testing::TestResult& result) {
    TestOutcome outcome{.result = result.Failed()    ? TestOutcome::Result::Failed
                                  : result.Skipped() ? TestOutcome::Result::Skipped
                                                     : TestOutcome::Result::Passed,
                        .startMs = result.start_timestamp(),
                        .elapsedMs = result.elapsed_time(),
                        .parts = {},
                        .properties = {}};
    for (int i = 0; i < result.total_part_count(); ++i) {
        const testing::TestPartResult& part = result.GetTestPartResult(i);
        // SUCCEED() leaves a part too; only failures and skips are kept, in the order in which
        // they happened.
        if (!part.failed() && !part.skipped()) continue;
        // GoogleTest gives a null file name where it knows no place, and a std::string can't be
        // built from null, so the empty string stands for it from here on.
        outcome.parts.push_back({.skip = part.skipped(),
                                 .file = part.file_name() != nullptr ? part.file_name() : "",
                                 .line = part.line_number(),
                                 .message = part.message()});
    }
    for (int i = 0; i < result.test_property_count(); ++i) {
        outcome.properties.emplace_back(result.GetTestProperty(i).key(), result.GetTestProperty(i).value());
    }
    return outcome;
}

// The returned pointer owns the whole tree: each object or array added below belongs to its
// parent, and one cJSON_Delete on the root frees them together.
Json asJson(const TestOutcome& outcome) {
    Json record(cJSON_CreateObject(), cJSON_Delete);
    cJSON_AddStringToObject(record.get(), "result", nameOf(outcome.result));
    // JSON numbers are doubles in cJSON. They hold whole numbers exactly up to 2^53, far above
    // today's count of milliseconds since the epoch.
    cJSON_AddNumberToObject(record.get(), "start", static_cast<double>(outcome.startMs));
    cJSON_AddNumberToObject(record.get(), "elapsed", static_cast<double>(outcome.elapsedMs));
    cJSON* parts = cJSON_AddArrayToObject(record.get(), "parts");
    for (const ResultPart& part : outcome.parts) {
        cJSON* item = cJSON_CreateObject();
        cJSON_AddBoolToObject(item, "skip", part.skip);
        cJSON_AddStringToObject(item, "file", part.file.c_str());
        cJSON_AddNumberToObject(item, "line", part.line);
        cJSON_AddStringToObject(item, "message", part.message.c_str());
        // From here the array owns the item, so it must not be deleted separately.
        cJSON_AddItemToArray(parts, item);
    }
    cJSON* properties = cJSON_AddArrayToObject(record.get(), "properties");
    for (const auto& [key, value] : outcome.properties) {
        cJSON* item = cJSON_CreateObject();
        cJSON_AddStringToObject(item, "key", key.c_str());
        cJSON_AddStringToObject(item, "value", value.c_str());
        cJSON_AddItemToArray(properties, item);
    }
    return record;
}

// A member that is absent or no string gives an empty string, because cJSON's getters pass a null
// on as null.
std::string text(const cJSON* object, const char* key) {
    const char* value = cJSON_GetStringValue(cJSON_GetObjectItemCaseSensitive(object, key));
    return value != nullptr ? value : "";
}

double number(const cJSON* object, const char* key) {
    return cJSON_GetNumberValue(cJSON_GetObjectItemCaseSensitive(object, key));
}

TestOutcome outcomeIn(const cJSON* record) {
    TestOutcome outcome{.result = resultNamed(text(record, "result")),
                        .startMs = static_cast<std::int64_t>(number(record, "start")),
                        .elapsedMs = static_cast<std::int64_t>(number(record, "elapsed")),
                        .parts = {},
                        .properties = {}};
    const cJSON* item = nullptr;
    // An absent array is null, and cJSON_ArrayForEach then runs no turn, so the outcome just has
    // no parts.
    cJSON_ArrayForEach(item, cJSON_GetObjectItemCaseSensitive(record, "parts")) {
        outcome.parts.push_back({.skip = cJSON_IsTrue(cJSON_GetObjectItemCaseSensitive(item, "skip")) != 0,
                                 .file = text(item, "file"),
                                 .line = static_cast<int>(number(item, "line")),
                                 .message = text(item, "message")});
    }
    cJSON_ArrayForEach(item, cJSON_GetObjectItemCaseSensitive(record, "properties")) {
        outcome.properties.emplace_back(text(item, "key"), text(item, "value"));
    }
    return outcome;
}

// Written whole under another name and then renamed, so that a process that dies while it writes leaves
// no record rather than half of one.
class Recorder : public testing::EmptyTestEventListener {
public:
    explicit Recorder(std::string path) : path_(std::move(path)) {}

    void OnTestEnd(const testing::TestInfo& test) override {
        const Json record = asJson(outcomeOf(*test.result()));
        // cJSON allocates the printed text, so it has to go back through cJSON_free and not
        // through delete.
        const std::unique_ptr<char, decltype(&cJSON_free)> text(cJSON_PrintUnformatted(record.get()),
                                                                cJSON_free);
        const std::string draft = path_ + ".draft";
        // The stream is a temporary: it is flushed and closed at the end of this statement, before
        // the rename gives the draft its final name.
        std::ofstream(draft, std::ios::binary) << text.get();
        // On POSIX the rename replaces what is there, so after several tests in one process the
        // file holds the last one that ended.
        std::rename(draft.c_str(), path_.c_str());
    }

private:
    std::string path_;
};

}  // namespace

// Overrides the result but keeps the earlier parts, so a test that skipped or failed before keeps
// those messages ahead of this one.
void TestOutcome::fail(const testing::TestInfo& test, std::string why) {
    result = Result::Failed;
    parts.push_back({.skip = false, .file = test.file(), .line = test.line(), .message = std::move(why)});
}

TestOutcome TestOutcome::skippedUnrun(const testing::TestInfo& test, std::int64_t nowMs) {
    return {.result = Result::Skipped,
            .startMs = nowMs,
            .elapsedMs = 0,
            .parts = {{.skip = true, .file = test.file(), .line = test.line(), .message = ""}},
            .properties = {}};
}

// GoogleTest's listener list takes ownership of the recorder and deletes it. Call this before the
// tests run, since a test that ended earlier is not recorded.
void recordEachTestTo(std::string path) {
    testing::UnitTest::GetInstance()->listeners().Append(new Recorder(std::move(path)));
}

std::optional<TestOutcome> readRecord(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    const std::string content{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    const Json record(cJSON_Parse(content.c_str()), cJSON_Delete);
    // A missing file was turned away above. Empty or broken text makes cJSON_Parse return null,
    // which is no object either, so both end here, as does valid JSON of another kind, such as an
    // array.
    if (!cJSON_IsObject(record.get())) return std::nullopt;
    return outcomeIn(record.get());
}

std::string placeBeforeAMessage(const ResultPart& part) {
    return placeInAReport(part) + ":";
}

std::string placeInAReport(const ResultPart& part) {
    const std::string file = part.file.empty() ? "unknown file" : part.file;
    return part.line < 0 ? file : file + ":" + std::to_string(part.line);
}

std::int64_t millisecondsSinceTheEpoch() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace dorvane::test
