// GoogleTest's JSON report, read and put together with cJSON: a test's object is taken whole from the
// report of the process that ran it.
#include <cjson/cJSON.h>

#include <algorithm>
#include <array>
#include <memory>

#include "tests/support/launcher/Report.h"

namespace dorvane::test {
namespace {

using Json = std::unique_ptr<cJSON, decltype(&cJSON_Delete)>;

// The keys that GoogleTest gives the program and every suite: any other holds a property.
constexpr std::array<std::string_view, 9> kProgramKeys{
    "tests", "failures", "disabled", "errors", "random_seed", "timestamp", "time", "name", "testsuites"};
// A string under a key that is missing here would pass for a property of the suite, and could then
// be written again beside the key of the same name that write adds.
constexpr std::array<std::string_view, 9> kSuiteKeys{"name",   "tests",     "failures", "disabled", "skipped",
                                                     "errors", "timestamp", "time",     "testsuite"};

// A missing object, a missing key and a value that is no string all give an empty string, as
// cJSON's lookups hand null on.
std::string textOf(const cJSON* object, const char* key) {
    const char* value = cJSON_GetStringValue(cJSON_GetObjectItemCaseSensitive(object, key));
    return value != nullptr ? value : "";
}

// Properties are written as strings, so a value of another type is left out even under an unknown
// key. A name that occurs twice is taken twice, in the report's order.
template <std::size_t N>
Properties propertiesOf(const cJSON* object, const std::array<std::string_view, N>& known) {
    Properties properties;
    const cJSON* item = nullptr;
    cJSON_ArrayForEach(item, object) {
        if (std::ranges::find(known, item->string) == known.end() && cJSON_IsString(item))
            properties.emplace_back(item->string, item->valuestring);
    }
    return properties;
}

// GoogleTest 1.12 leaves out the comma before the suite that holds the failures of its environments.
Json parsed(std::string_view report) {
    // cJSON_Parse reads up to a null character, which a string_view does not promise, hence the
    // copy.
    const std::string text(report);
    Json json(cJSON_Parse(text.c_str()), cJSON_Delete);
    const std::size_t suite = text.find("{\n      \"name\": \"NonTestSuiteFailure\"");
    if (json || suite == std::string::npos || suite == 0) return json;
    // The search goes back from the suite's "{" over blanks and line breaks. If it meets "}", as
    // in "}\n    {", the text becomes "},\n    {" and is parsed again. After another character,
    // such as the "[" before a first suite, no comma is missing and the failed parse is returned
    // as null.
    const std::size_t before = text.find_last_not_of(" \n", suite - 1);
    if (before == std::string::npos || text[before] != '}') return json;
    const std::string mended = text.substr(0, before + 1) + "," + text.substr(before + 1);
    return {cJSON_Parse(mended.c_str()), cJSON_Delete};
}

// Only the suite of environment failures is written with "skipped"; the root and the other suites
// go without it, so their skipped tests are not counted in JSON.
void addCounts(cJSON* object, const ReportForm::Counts& counts, bool skipped) {
    cJSON_AddNumberToObject(object, "tests", counts.tests);
    cJSON_AddNumberToObject(object, "failures", counts.failures);
    cJSON_AddNumberToObject(object, "disabled", counts.disabled);
    if (skipped) cJSON_AddNumberToObject(object, "skipped", counts.skipped);
    cJSON_AddNumberToObject(object, "errors", 0);
}

// The time carries a unit here, unlike in XML: 12 ms become "0.012s".
void addTimes(cJSON* object, std::int64_t startMs, std::int64_t elapsedMs) {
    cJSON_AddStringToObject(object, "timestamp", stamp(startMs, true).c_str());
    cJSON_AddStringToObject(object, "time", (seconds(elapsedMs) + "s").c_str());
}

void addProperties(cJSON* object, const Properties& properties) {
    for (const auto& [name, value] : properties) cJSON_AddStringToObject(object, name.c_str(), value.c_str());
}

// The array comes with the first failure, since an entry from make starts without one; later
// failures go behind those it holds. take looks at this array to tell that a test failed.
void addFailureTo(cJSON* object, const std::string& failure) {
    cJSON* failures = cJSON_GetObjectItemCaseSensitive(object, "failures");
    if (failures == nullptr) failures = cJSON_AddArrayToObject(object, "failures");
    cJSON* item = cJSON_CreateObject();
    cJSON_AddStringToObject(item, "failure", failure.c_str());
    cJSON_AddStringToObject(item, "type", "");
    cJSON_AddItemToArray(failures, item);
}

// Owns its object, which must stay outside any tree: a tree would free it a second time, and
// cJSON_Delete also frees the siblings that follow an item. Two copies of an entry would delete
// the same object, so copying is ruled out.
class JsonEntry : public ReportForm::Entry {
public:
    explicit JsonEntry(cJSON* object) : object(object) {}
    ~JsonEntry() override { cJSON_Delete(object); }
    JsonEntry(const JsonEntry&) = delete;
    JsonEntry& operator=(const JsonEntry&) = delete;

    cJSON* object;
};

class JsonForm : public ReportForm {
public:
    std::string format() const override { return "json"; }

    Read read(std::string_view report, const testing::TestInfo& test) const override {
        Read read;
        const Json root = parsed(report);
        // An empty or unreadable report leaves the Read as it began: no entry, and a result of
        // Failed.
        if (!cJSON_IsObject(root.get())) return read;
        read.programProperties = propertiesOf(root.get(), kProgramKeys);
        const cJSON* suite = nullptr;
        cJSON_ArrayForEach(suite, cJSON_GetObjectItemCaseSensitive(root.get(), "testsuites")) {
            const std::string name = textOf(suite, "name");
            const cJSON* entry = nullptr;
            if (name == "NonTestSuiteFailure") {
                cJSON_ArrayForEach(entry, cJSON_GetObjectItemCaseSensitive(suite, "testsuite")) {
                    const cJSON* failure = nullptr;
                    cJSON_ArrayForEach(failure, cJSON_GetObjectItemCaseSensitive(entry, "failures")) {
                        read.environmentFailures.push_back(textOf(failure, "failure"));
                    }
                }
                // The suite's presence is enough, even without failure texts. There is no
                // continue, so a test suite of that very name is still searched for the test.
                read.reported.environmentFailed = true;
            }
            if (name != test.test_suite_name()) continue;
            // A kSuiteFailed mark arrives here as one of the properties; reported.suiteFailed is
            // not set by this method.
            read.suiteProperties = propertiesOf(suite, kSuiteKeys);
            cJSON_ArrayForEach(entry, cJSON_GetObjectItemCaseSensitive(suite, "testsuite")) {
                if (textOf(entry, "name") == test.name()) take(entry, read);
            }
        }
        return read;
    }

    std::unique_ptr<Entry> make(const Made& made) const override {
        const testing::TestInfo& test = *made.test;
        cJSON* object = cJSON_CreateObject();
        cJSON_AddStringToObject(object, "name", test.name());
        if (test.value_param() != nullptr) cJSON_AddStringToObject(object, "value_param", test.value_param());
        if (test.type_param() != nullptr) cJSON_AddStringToObject(object, "type_param", test.type_param());
        cJSON_AddStringToObject(object, "file", test.file());
        cJSON_AddNumberToObject(object, "line", test.line());
        cJSON_AddStringToObject(object, "status", made.ran ? "RUN" : "NOTRUN");
        // ran is asked first, so skipped counts only when ran is set: both set give "RUN" and
        // "SKIPPED", while ran unset gives "SUPPRESSED" whatever skipped says.
        cJSON_AddStringToObject(object, "result",
                                !made.ran      ? "SUPPRESSED"
                                : made.skipped ? "SKIPPED"
                                               : "COMPLETED");
        addTimes(object, made.startMs, made.elapsedMs);
        cJSON_AddStringToObject(object, "classname", test.test_suite_name());
        return std::make_unique<JsonEntry>(object);
    }

    void addFailure(Entry& entry, const std::string& failure) const override {
        // The cast holds only for entries that this form's read or make gave out. The entry's
        // "result" stays as it was.
        addFailureTo(static_cast<JsonEntry&>(entry).object, failure);
    }

    std::string write(const Whole& whole) const override {
        const Json root(cJSON_CreateObject(), cJSON_Delete);
        addCounts(root.get(), whole.counts, false);
        if (whole.randomSeed) cJSON_AddNumberToObject(root.get(), "random_seed", *whole.randomSeed);
        addTimes(root.get(), whole.startMs, whole.elapsedMs);
        addProperties(root.get(), whole.properties);
        cJSON_AddStringToObject(root.get(), "name", "AllTests");
        cJSON* suites = cJSON_AddArrayToObject(root.get(), "testsuites");
        for (const Suite& suite : whole.suites) {
            cJSON* object = cJSON_CreateObject();
            cJSON_AddStringToObject(object, "name", suite.name.c_str());
            addCounts(object, suite.counts, false);
            addTimes(object, suite.startMs, suite.elapsedMs);
            addProperties(object, suite.properties);
            cJSON* entries = cJSON_AddArrayToObject(object, "testsuite");
            // The root frees whatever is added to it, while these entries belong to others, so
            // deep copies go in.
            for (const Entry* entry : suite.entries) {
                cJSON_AddItemToArray(entries,
                                     cJSON_Duplicate(static_cast<const JsonEntry*>(entry)->object, 1));
            }
            cJSON_AddItemToArray(suites, object);
        }
        if (!whole.environmentFailures.empty()) cJSON_AddItemToArray(suites, environmentFailures(whole));
        const std::unique_ptr<char, decltype(&cJSON_free)> text(cJSON_Print(root.get()), cJSON_free);
        return std::string(text.get()) + "\n";
    }

private:
    static void take(const cJSON* entry, Read& read) {
        // The copy has to outlive the parsed report, which is freed when read returns.
        read.entry = std::make_unique<JsonEntry>(cJSON_Duplicate(entry, 1));
        // "COMPLETED" is said of passed and failed tests alike, so the failures decide between
        // them, and they win over "SKIPPED" too.
        read.reported.result = textOf(entry, "result") == "SKIPPED" ? Result::Skipped : Result::Passed;
        if (cJSON_GetArraySize(cJSON_GetObjectItemCaseSensitive(entry, "failures")) > 0)
            read.reported.result = Result::Failed;
    }

    // As GoogleTest writes the failures of its environments: a suite of their own, with one nameless test.
    static cJSON* environmentFailures(const Whole& whole) {
        cJSON* suite = cJSON_CreateObject();
        cJSON_AddStringToObject(suite, "name", "NonTestSuiteFailure");
        // Three failures still count as one failed test: they become three items in the one
        // entry's array.
        addCounts(suite, {.tests = 1, .failures = 1, .disabled = 0, .skipped = 0}, true);
        // The time stands before the timestamp here, the reverse of what addTimes does, so the two
        // are added singly.
        cJSON_AddStringToObject(suite, "time", (seconds(whole.elapsedMs) + "s").c_str());
        cJSON_AddStringToObject(suite, "timestamp", stamp(whole.startMs, true).c_str());
        cJSON* entry = cJSON_CreateObject();
        cJSON_AddStringToObject(entry, "name", "");
        cJSON_AddStringToObject(entry, "status", "RUN");
        cJSON_AddStringToObject(entry, "result", "COMPLETED");
        addTimes(entry, whole.startMs, whole.elapsedMs);
        cJSON_AddStringToObject(entry, "classname", "");
        addProperties(entry, whole.properties);
        for (const std::string& failure : whole.environmentFailures) addFailureTo(entry, failure);
        cJSON_AddItemToArray(cJSON_AddArrayToObject(suite, "testsuite"), entry);
        return suite;
    }
};

}  // namespace

std::unique_ptr<ReportForm> ReportForm::json() {
    return std::make_unique<JsonForm>();
}

}  // namespace dorvane::test
