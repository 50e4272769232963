#include "tests/support/launcher/Report.h"

#include <cjson/cJSON.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace dorvane::test {
namespace {

// --- What both forms say, counted as GoogleTest counts it ---

struct Counts {
    int tests = 0, failures = 0, disabled = 0, skipped = 0;
};

Counts countsOf(const std::vector<ReportedTest>& tests) {
    Counts counts;
    for (const ReportedTest& test : tests) {
        ++counts.tests;
        counts.disabled += test.disabled ? 1 : 0;
        if (!test.ran) continue;
        counts.failures += test.outcome.result == TestOutcome::Result::Failed ? 1 : 0;
        counts.skipped += test.outcome.result == TestOutcome::Result::Skipped ? 1 : 0;
    }
    return counts;
}

Counts countsOf(const RunReport& report) {
    Counts all;
    for (const ReportedSuite& suite : report.suites) {
        const Counts counts = countsOf(suite.tests);
        all.tests += counts.tests;
        all.failures += counts.failures;
        all.disabled += counts.disabled;
    }
    return all;
}

std::string seconds(std::int64_t milliseconds) {
    std::ostringstream text;
    text << static_cast<double>(milliseconds) * 1e-3;
    return text.str();
}

// In local time, as GoogleTest stamps it: "2027-01-04T03:08:57.123" in XML, and "2027-01-04T03:08:57Z" in
// JSON.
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

const char* statusOf(const ReportedTest& test, bool json) {
    if (!test.ran) return json ? "NOTRUN" : "notrun";
    return json ? "RUN" : "run";
}

const char* resultOf(const ReportedTest& test, bool json) {
    if (!test.ran) return json ? "SUPPRESSED" : "suppressed";
    if (test.outcome.result == TestOutcome::Result::Skipped) return json ? "SKIPPED" : "skipped";
    return json ? "COMPLETED" : "completed";
}

// A failure's message less the stack trace that may follow it.
std::string summaryOf(const std::string& message) {
    return message.substr(0, message.find("\nStack trace:\n"));
}

// --- XML ---

std::string escaped(const std::string& text, bool attribute) {
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '&':
                out += "&amp;";
                break;
            case '\'':
                out += attribute ? "&apos;" : "'";
                break;
            case '"':
                out += attribute ? "&quot;" : "\"";
                break;
            default:
                if (attribute && (c == '\t' || c == '\n' || c == '\r')) {
                    char reference[8];
                    std::snprintf(reference, sizeof reference, "&#x%02X;", byte);
                    out += reference;
                } else if (byte >= 0x20 || c == '\t' || c == '\n' || c == '\r') {
                    out += c;
                }
        }
    }
    return out;
}

std::string attribute(const std::string& name, const std::string& value) {
    return " " + name + "=\"" + escaped(value, true) + "\"";
}

// What XML cannot hold is left out, and a "]]>" in the text splits the section.
std::string cdata(const std::string& text) {
    std::string valid;
    std::copy_if(text.begin(), text.end(), std::back_inserter(valid), [](char c) {
        return static_cast<unsigned char>(c) >= 0x20 || c == '\t' || c == '\n' || c == '\r';
    });
    std::string out = "<![CDATA[";
    std::size_t from = 0;
    for (std::size_t at = 0; (at = valid.find("]]>", from)) != std::string::npos; from = at + 3) {
        out += valid.substr(from, at - from) + "]]>]]&gt;<![CDATA[";
    }
    return out + valid.substr(from) + "]]>";
}

void writeXmlParts(std::ostream& out, const TestOutcome& outcome) {
    for (const ResultPart& part : outcome.parts) {
        const std::string place = placeInAReport(part);
        const char* element = part.skip ? "skipped" : "failure";
        out << "      <" << element << " message=\"" << escaped(place + "\n" + summaryOf(part.message), true)
            << "\"" << (part.skip ? "" : " type=\"\"") << ">" << cdata(place + "\n" + part.message) << "</"
            << element << ">\n";
    }
    if (outcome.properties.empty()) return;
    out << "      <properties>\n";
    for (const auto& [key, value] : outcome.properties) {
        out << "        <property" << attribute("name", key) << attribute("value", value) << "/>\n";
    }
    out << "      </properties>\n";
}

void writeXmlTest(std::ostream& out, const ReportedTest& reported) {
    const testing::TestInfo& test = *reported.test;
    const TestOutcome& outcome = reported.outcome;
    out << "    <testcase" << attribute("name", test.name());
    if (test.value_param() != nullptr) out << attribute("value_param", test.value_param());
    if (test.type_param() != nullptr) out << attribute("type_param", test.type_param());
    out << attribute("file", test.file()) << attribute("line", std::to_string(test.line()))
        << attribute("status", statusOf(reported, false)) << attribute("result", resultOf(reported, false))
        << attribute("time", seconds(outcome.elapsedMs))
        << attribute("timestamp", stamp(outcome.startMs, false))
        << attribute("classname", test.test_suite_name());
    if (outcome.parts.empty() && outcome.properties.empty()) {
        out << " />\n";
        return;
    }
    out << ">\n";
    writeXmlParts(out, outcome);
    out << "    </testcase>\n";
}

void writeXmlSuite(std::ostream& out, const ReportedSuite& suite) {
    const Counts counts = countsOf(suite.tests);
    out << "  <testsuite" << attribute("name", suite.suite->name())
        << attribute("tests", std::to_string(counts.tests))
        << attribute("failures", std::to_string(counts.failures))
        << attribute("disabled", std::to_string(counts.disabled))
        << attribute("skipped", std::to_string(counts.skipped)) << attribute("errors", "0")
        << attribute("time", seconds(suite.elapsedMs)) << attribute("timestamp", stamp(suite.startMs, false))
        << ">\n";
    for (const ReportedTest& test : suite.tests) writeXmlTest(out, test);
    out << "  </testsuite>\n";
}

// --- JSON ---

using Json = std::unique_ptr<cJSON, decltype(&cJSON_Delete)>;

cJSON* jsonTest(const ReportedTest& reported) {
    const testing::TestInfo& test = *reported.test;
    const TestOutcome& outcome = reported.outcome;
    cJSON* item = cJSON_CreateObject();
    cJSON_AddStringToObject(item, "name", test.name());
    if (test.value_param() != nullptr) cJSON_AddStringToObject(item, "value_param", test.value_param());
    if (test.type_param() != nullptr) cJSON_AddStringToObject(item, "type_param", test.type_param());
    cJSON_AddStringToObject(item, "file", test.file());
    cJSON_AddNumberToObject(item, "line", test.line());
    cJSON_AddStringToObject(item, "status", statusOf(reported, true));
    cJSON_AddStringToObject(item, "result", resultOf(reported, true));
    cJSON_AddStringToObject(item, "timestamp", stamp(outcome.startMs, true).c_str());
    cJSON_AddStringToObject(item, "time", (seconds(outcome.elapsedMs) + "s").c_str());
    cJSON_AddStringToObject(item, "classname", test.test_suite_name());
    for (const auto& [key, value] : outcome.properties)
        cJSON_AddStringToObject(item, key.c_str(), value.c_str());
    cJSON* failures = nullptr;
    for (const ResultPart& part : outcome.parts) {
        if (part.skip) continue;
        if (failures == nullptr) failures = cJSON_AddArrayToObject(item, "failures");
        cJSON* failure = cJSON_CreateObject();
        cJSON_AddStringToObject(failure, "failure", (placeInAReport(part) + "\n" + part.message).c_str());
        cJSON_AddStringToObject(failure, "type", "");
        cJSON_AddItemToArray(failures, failure);
    }
    return item;
}

cJSON* jsonSuite(const ReportedSuite& suite) {
    const Counts counts = countsOf(suite.tests);
    cJSON* item = cJSON_CreateObject();
    cJSON_AddStringToObject(item, "name", suite.suite->name());
    cJSON_AddNumberToObject(item, "tests", counts.tests);
    cJSON_AddNumberToObject(item, "failures", counts.failures);
    cJSON_AddNumberToObject(item, "disabled", counts.disabled);
    cJSON_AddNumberToObject(item, "errors", 0);
    cJSON_AddStringToObject(item, "timestamp", stamp(suite.startMs, true).c_str());
    cJSON_AddStringToObject(item, "time", (seconds(suite.elapsedMs) + "s").c_str());
    cJSON* tests = cJSON_AddArrayToObject(item, "testsuite");
    for (const ReportedTest& test : suite.tests) cJSON_AddItemToArray(tests, jsonTest(test));
    return item;
}

// Where GoogleTest would write it, relative paths from the directory where the program started.
std::string pathAskedFor(const std::string& flag, const std::string& format, const std::string& program) {
    const std::filesystem::path start = testing::UnitTest::GetInstance()->original_working_dir();
    const std::size_t colon = flag.find(':');
    if (colon == std::string::npos) return start / ("test_detail." + format);
    const std::string asked = flag.substr(colon + 1);
    const std::filesystem::path path = asked.starts_with('/') ? std::filesystem::path(asked) : start / asked;
    if (!asked.ends_with('/')) return path;
    std::filesystem::path unique = path / program;
    unique += "." + format;
    for (int number = 1; std::filesystem::exists(unique); ++number) {
        unique = path / program;
        unique += "_" + std::to_string(number) + "." + format;
    }
    return unique;
}

}  // namespace

ReportedSuite& RunReport::of(const testing::TestSuite& suite) {
    const auto found = std::ranges::find(suites, &suite, &ReportedSuite::suite);
    if (found != suites.end()) return *found;
    return suites.emplace_back(ReportedSuite{.suite = &suite, .startMs = 0, .elapsedMs = 0, .tests = {}});
}

std::string asXml(const RunReport& report) {
    const Counts counts = countsOf(report);
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<testsuites"
        << attribute("tests", std::to_string(counts.tests))
        << attribute("failures", std::to_string(counts.failures))
        << attribute("disabled", std::to_string(counts.disabled)) << attribute("errors", "0")
        << attribute("time", seconds(report.elapsedMs))
        << attribute("timestamp", stamp(report.startMs, false));
    if (report.randomSeed) out << attribute("random_seed", std::to_string(*report.randomSeed));
    out << attribute("name", "AllTests") << ">\n";
    for (const ReportedSuite& suite : report.suites) {
        if (!suite.tests.empty()) writeXmlSuite(out, suite);
    }
    out << "</testsuites>\n";
    return out.str();
}

std::string asJson(const RunReport& report) {
    const Counts counts = countsOf(report);
    const Json root(cJSON_CreateObject(), cJSON_Delete);
    cJSON_AddNumberToObject(root.get(), "tests", counts.tests);
    cJSON_AddNumberToObject(root.get(), "failures", counts.failures);
    cJSON_AddNumberToObject(root.get(), "disabled", counts.disabled);
    cJSON_AddNumberToObject(root.get(), "errors", 0);
    if (report.randomSeed) cJSON_AddNumberToObject(root.get(), "random_seed", *report.randomSeed);
    cJSON_AddStringToObject(root.get(), "timestamp", stamp(report.startMs, true).c_str());
    cJSON_AddStringToObject(root.get(), "time", (seconds(report.elapsedMs) + "s").c_str());
    cJSON_AddStringToObject(root.get(), "name", "AllTests");
    cJSON* suites = cJSON_AddArrayToObject(root.get(), "testsuites");
    for (const ReportedSuite& suite : report.suites) {
        if (!suite.tests.empty()) cJSON_AddItemToArray(suites, jsonSuite(suite));
    }
    const std::unique_ptr<char, decltype(&cJSON_free)> text(cJSON_Print(root.get()), cJSON_free);
    return std::string(text.get()) + "\n";
}

std::optional<ReportFile> ReportFile::requested(const std::string& program) {
    const std::string flag = GTEST_FLAG_GET(output);
    const std::string format = flag.substr(0, flag.find(':'));
    if (format != "xml" && format != "json") return std::nullopt;
    return ReportFile{.path = pathAskedFor(flag, format, program), .json = format == "json"};
}

void ReportFile::write(const RunReport& report) const {
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << (json ? asJson(report) : asXml(report));
    if (file.flush()) return;
    std::fprintf(stderr, "[  FATAL ] Unable to open file \"%s\"\n", path.c_str());
    std::exit(EXIT_FAILURE);
}

}  // namespace dorvane::test
