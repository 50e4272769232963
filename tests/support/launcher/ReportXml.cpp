// GoogleTest's XML report, read and put together with libxml2: a test's <testcase> is taken whole from the
// report of the process that ran it.
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <array>
#include <memory>

#include "tests/support/launcher/Report.h"

namespace dorvane::test {
namespace {

using Document = std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)>;

// The attributes that GoogleTest gives every <testsuites> and <testsuite>: any other holds a property.
constexpr std::array<std::string_view, 8> kProgramAttributes{"tests", "failures",  "disabled",    "errors",
                                                             "time",  "timestamp", "random_seed", "name"};
// Every attribute is text, so unlike in JSON the type of a value is no help: this list alone keeps
// GoogleTest's own attributes out of the properties.
constexpr std::array<std::string_view, 8> kSuiteAttributes{"name",    "tests",  "failures", "disabled",
                                                           "skipped", "errors", "time",     "timestamp"};

// libxml2's characters are unsigned. Only the pointer is cast and nothing is copied, so the text
// must live as long as the call that uses it.
const xmlChar* chars(const char* text) {
    return reinterpret_cast<const xmlChar*>(text);
}

// xmlGetProp allocates a copy of the value, which has to be freed here. A missing attribute gives
// null and so an empty string.
std::string attributeOf(const xmlNode* node, const char* name) {
    xmlChar* value = xmlGetProp(node, chars(name));
    std::string text = value != nullptr ? reinterpret_cast<const char*>(value) : "";
    xmlFree(value);
    return text;
}

// Joins the text of everything below the node, so a message split over several CDATA sections
// comes back in one piece.
std::string textOf(const xmlNode* node) {
    xmlChar* content = xmlNodeGetContent(node);
    std::string text = content != nullptr ? reinterpret_cast<const char*>(content) : "";
    xmlFree(content);
    return text;
}

// The type is asked first, because a node's children can also be text or comments, whose names are
// no tags.
bool isElement(const xmlNode* node, std::string_view name) {
    return node->type == XML_ELEMENT_NODE && name == reinterpret_cast<const char*>(node->name);
}

template <std::size_t N>
Properties propertiesOf(const xmlNode* node, const std::array<std::string_view, N>& known) {
    Properties properties;
    for (const xmlAttr* attribute = node->properties; attribute != nullptr; attribute = attribute->next) {
        const char* name = reinterpret_cast<const char*>(attribute->name);
        if (std::ranges::find(known, name) == known.end())
            properties.emplace_back(name, attributeOf(node, name));
    }
    return properties;
}

// A <failure> or <skipped>, as GoogleTest writes one: the first lines in the message, whole in the text.
xmlNode* part(const char* element, const std::string& text) {
    xmlNode* node = xmlNewNode(nullptr, chars(element));
    // The message stops before the stack trace: "a.cc:3\nboom\nStack trace:\n..." gives
    // "a.cc:3\nboom". Without a trace, find returns npos and substr takes the whole text.
    xmlNewProp(node, chars("message"), chars(text.substr(0, text.find("\nStack trace:\n")).c_str()));
    if (std::string_view(element) == "failure") xmlNewProp(node, chars("type"), chars(""));
    xmlAddChild(node, xmlNewCDataBlock(nullptr, chars(text.c_str()), static_cast<int>(text.size())));
    return node;
}

// The value is given as plain text and escaped when the document is written. xmlNewProp appends
// without looking for an attribute of the same name, so a name should be set once on a node.
void set(xmlNode* node, const char* name, const std::string& value) {
    xmlNewProp(node, chars(name), chars(value.c_str()));
}

void setCounts(xmlNode* node, const ReportForm::Counts& counts, bool skipped) {
    set(node, "tests", std::to_string(counts.tests));
    set(node, "failures", std::to_string(counts.failures));
    set(node, "disabled", std::to_string(counts.disabled));
    // Suites are given "skipped" and the root is not.
    if (skipped) set(node, "skipped", std::to_string(counts.skipped));
    set(node, "errors", "0");
}

void setTimes(xmlNode* node, std::int64_t startMs, std::int64_t elapsedMs) {
    set(node, "time", seconds(elapsedMs));
    set(node, "timestamp", stamp(startMs, false));
}

// Owns its node with all below it. The node must not be linked into a document, which would free
// it as well; for the same reason an entry cannot be copied.
class XmlEntry : public ReportForm::Entry {
public:
    explicit XmlEntry(xmlNode* node) : node(node) {}
    ~XmlEntry() override { xmlFreeNode(node); }
    XmlEntry(const XmlEntry&) = delete;
    XmlEntry& operator=(const XmlEntry&) = delete;

    xmlNode* node;
};

class XmlForm : public ReportForm {
public:
    std::string format() const override { return "xml"; }

    Read read(std::string_view report, const testing::TestInfo& test) const override {
        Read read;
        // GoogleTest writes the bytes of a message as they are, UTF-8 or not; libxml2 reads on past them.
        const Document document(
            xmlReadMemory(report.data(), static_cast<int>(report.size()), "report.xml", nullptr,
                          XML_PARSE_NONET | XML_PARSE_NOBLANKS | XML_PARSE_HUGE | XML_PARSE_RECOVER |
                              XML_PARSE_NOERROR | XML_PARSE_NOWARNING),
            xmlFreeDoc);
        // XML_PARSE_RECOVER gives a tree of what could be read even from a broken report. A report
        // without a usable root, such as an empty one, leaves no entry and a result of Failed.
        const xmlNode* root = document ? xmlDocGetRootElement(document.get()) : nullptr;
        if (root == nullptr || !isElement(root, "testsuites")) return read;
        read.programProperties = propertiesOf(root, kProgramAttributes);
        for (const xmlNode* suite = root->children; suite != nullptr; suite = suite->next) {
            if (!isElement(suite, "testsuite")) continue;
            const std::string name = attributeOf(suite, "name");
            if (name == "NonTestSuiteFailure") {
                // The entry's own type needs no check, as a text node has no children to go
                // through.
                for (const xmlNode* entry = suite->children; entry != nullptr; entry = entry->next) {
                    for (const xmlNode* failure = entry->children; failure != nullptr;
                         failure = failure->next) {
                        if (isElement(failure, "failure"))
                            read.environmentFailures.push_back(textOf(failure));
                    }
                }
                read.reported.environmentFailed = true;
            }
            if (name != test.test_suite_name()) continue;
            // A kSuiteFailed mark comes along among these; reported.suiteFailed is left as it is.
            read.suiteProperties = propertiesOf(suite, kSuiteAttributes);
            for (const xmlNode* entry = suite->children; entry != nullptr; entry = entry->next) {
                if (isElement(entry, "testcase") && attributeOf(entry, "name") == test.name())
                    take(entry, read);
            }
        }
        return read;
    }

    std::unique_ptr<Entry> make(const Made& made) const override {
        const testing::TestInfo& test = *made.test;
        xmlNode* node = xmlNewNode(nullptr, chars("testcase"));
        set(node, "name", test.name());
        // set takes a std::string, which must not be built from null, and both parameters are null
        // for a plain test.
        if (test.value_param() != nullptr) set(node, "value_param", test.value_param());
        if (test.type_param() != nullptr) set(node, "type_param", test.type_param());
        set(node, "file", test.file());
        set(node, "line", std::to_string(test.line()));
        set(node, "status", made.ran ? "run" : "notrun");
        set(node, "result", !made.ran ? "suppressed" : made.skipped ? "skipped" : "completed");
        setTimes(node, made.startMs, made.elapsedMs);
        set(node, "classname", test.test_suite_name());
        // A skip shows as an element besides the result. Its text is only the test's place, since
        // no message came with the skip.
        if (made.skipped) xmlAddChild(node, part("skipped", placeOf(test)));
        return std::make_unique<XmlEntry>(node);
    }

    void addFailure(Entry& entry, const std::string& failure) const override {
        xmlNode* node = static_cast<XmlEntry&>(entry).node;
        // GoogleTest writes the properties after the failures.
        xmlNode* properties = node->children;
        while (properties != nullptr && !isElement(properties, "properties")) properties = properties->next;
        // Right before the properties is also right behind the failures already there. Either call
        // hands the new node over to the entry's tree.
        if (properties != nullptr)
            xmlAddPrevSibling(properties, part("failure", failure));
        else
            xmlAddChild(node, part("failure", failure));
    }

    std::string write(const Whole& whole) const override {
        const Document document(xmlNewDoc(chars("1.0")), xmlFreeDoc);
        xmlNode* root = xmlNewNode(nullptr, chars("testsuites"));
        // From here on the document owns the root and whatever is linked below it, and frees them
        // together.
        xmlDocSetRootElement(document.get(), root);
        setCounts(root, whole.counts, false);
        setTimes(root, whole.startMs, whole.elapsedMs);
        if (whole.randomSeed) set(root, "random_seed", std::to_string(*whole.randomSeed));
        for (const auto& [name, value] : whole.properties) set(root, name.c_str(), value);
        set(root, "name", "AllTests");
        for (const Suite& suite : whole.suites) {
            xmlNode* node = xmlNewChild(root, nullptr, chars("testsuite"), nullptr);
            set(node, "name", suite.name);
            setCounts(node, suite.counts, true);
            setTimes(node, suite.startMs, suite.elapsedMs);
            for (const auto& [name, value] : suite.properties) set(node, name.c_str(), value);
            // The entries keep their own nodes: a deep copy made for this document is linked in,
            // so the same entries can be written more than once.
            for (const Entry* entry : suite.entries) {
                xmlAddChild(node,
                            xmlDocCopyNode(static_cast<const XmlEntry*>(entry)->node, document.get(), 1));
            }
        }
        if (!whole.environmentFailures.empty()) writeEnvironmentFailures(root, whole);
        xmlChar* text = nullptr;
        int size = 0;
        // The last argument asks for indentation, which libxml2 leaves out inside an element that
        // has text among its children. Reading with XML_PARSE_NOBLANKS dropped the old blanks, so
        // copied entries are laid out anew. The text is allocated by the call and freed below.
        xmlDocDumpFormatMemoryEnc(document.get(), &text, &size, "UTF-8", 1);
        std::string written(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size));
        xmlFree(text);
        return written;
    }

private:
    static void take(const xmlNode* entry, Read& read) {
        // The copy belongs to no document and so outlives the parsed one, which is freed when read
        // returns. The cast only suits the parameter's type; the source is not changed.
        read.entry = std::make_unique<XmlEntry>(xmlCopyNode(const_cast<xmlNode*>(entry), 1));
        read.reported.result = attributeOf(entry, "result") == "skipped" ? Result::Skipped : Result::Passed;
        // "completed" is said of passed and failed tests alike, so a single <failure> decides, and
        // it wins over "skipped" too.
        for (const xmlNode* child = entry->children; child != nullptr; child = child->next) {
            if (isElement(child, "failure")) read.reported.result = Result::Failed;
        }
    }

    // As GoogleTest writes the failures of its environments: a suite of their own, with one nameless test.
    static void writeEnvironmentFailures(xmlNode* root, const Whole& whole) {
        xmlNode* suite = xmlNewChild(root, nullptr, chars("testsuite"), nullptr);
        set(suite, "name", "NonTestSuiteFailure");
        // Counted as one failed test however many failures follow: three give three <failure>
        // elements in one <testcase>.
        setCounts(suite, {.tests = 1, .failures = 1, .disabled = 0, .skipped = 0}, true);
        setTimes(suite, whole.startMs, whole.elapsedMs);
        xmlNode* entry = xmlNewChild(suite, nullptr, chars("testcase"), nullptr);
        set(entry, "name", "");
        set(entry, "status", "run");
        set(entry, "result", "completed");
        set(entry, "classname", "");
        setTimes(entry, whole.startMs, whole.elapsedMs);
        for (const std::string& failure : whole.environmentFailures)
            xmlAddChild(entry, part("failure", failure));
        // Without properties there is no empty <properties> element. With them it comes after the
        // failures, the same order that addFailure keeps, and each property is an element here,
        // not an attribute as on the root.
        if (whole.properties.empty()) return;
        xmlNode* properties = xmlNewChild(entry, nullptr, chars("properties"), nullptr);
        for (const auto& [name, value] : whole.properties) {
            xmlNode* property = xmlNewChild(properties, nullptr, chars("property"), nullptr);
            set(property, "name", name);
            set(property, "value", value);
        }
    }
};

}  // namespace

// The form holds no state, so an entry from one XML form can be handled by another, but not by a
// JSON form.
std::unique_ptr<ReportForm> ReportForm::xml() {
    return std::make_unique<XmlForm>();
}

}  // namespace dorvane::test
