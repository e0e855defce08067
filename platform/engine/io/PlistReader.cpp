/*
 * Turns property-list XML into a tree of Dictionary, Array and String objects in two stages:
 * pugixml builds a document, then a recursive Builder walks its elements and copies their text
 * out, so the result does not depend on the XML buffer. The file functions read through FileUtils
 * and then join the path the string functions take. Both end in a check of the root's type, which
 * substitutes an empty container when parsing failed or the kind is wrong. The pointer-returning
 * functions wrap the Ref-returning ones and add only the hand-over to the release pool.
 */
#include "engine/io/PlistReader.h"

#include <cstring>
#include <optional>
#include <pugixml.hpp>

#include "engine/base/Log.h"
#include "engine/base/String.h"
#include "engine/io/FileUtils.h"

namespace engine {
namespace {

const char* kTag = "engine";

/// Entry-level problems logged per file before the rest are only counted, so that one broken
/// file cannot flood the log.
constexpr int kLoggedProblems = 8;

// Strips the characters in ws from both ends: "  12\n" gives b = 2 and e = 3, so two characters
// are taken, "12". Once b is found e exists too, so only blank input needs its own return.
std::string trimmed(const std::string& s) {
    const char* ws = " \t\r\n";
    size_t b = s.find_first_not_of(ws);
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(ws);
    return s.substr(b, e - b + 1);
}

/// All character data directly inside node (text and CDATA sections), as written.
std::string textOf(pugi::xml_node node) {
    // A comment inside an element splits its text into separate nodes, so "a<!-- x -->b" is joined
    // here to "ab". Text inside child elements is left out.
    std::string out;
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) out += c.value();
    return out;
}

pugi::xml_node firstElement(pugi::xml_node node) {
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element) return c;
    return {};
}

/// Turns one parsed XML tree into engine objects. Objects are made with `new` and held by Ref,
/// so nothing here touches the release pool.
class Builder {
public:
    // name_ is a reference, so the string passed in must outlive the Builder, whose destructor
    // still logs with it.
    explicit Builder(const std::string& name) : name_(name) {}
    ~Builder() {
        // With 11 problems the first 8 were logged one by one and this line reports the other 3.
        if (problems_ > kLoggedProblems)
            log(LogLevel::Warning, kTag, "Plist: %s: %d more problems not shown", name_.c_str(),
                problems_ - kLoggedProblems);
    }

    bool failed() const { return failed_; }

    /// The object for one value element, or null when the element was skipped or the file failed.
    /// depth counts the containers around node (the root is at depth 0).
    Ref<Object> value(pugi::xml_node node, int depth) {
        const char* tag = node.name();
        bool container = std::strcmp(tag, "dict") == 0 || std::strcmp(tag, "array") == 0;
        // Depths 0 to 255 are accepted, which makes 256 containers inside one another; the next
        // one fails the whole file. Leaves are exempt because they do not recurse.
        if (container && depth >= PlistReader::kMaxDepth) {
            log(LogLevel::Warning, kTag, "Plist: %s: containers nested deeper than %d levels; file ignored",
                name_.c_str(), PlistReader::kMaxDepth);
            // The flag tells this null from the null of an unknown element: dictionary() and
            // array() test it after each child and unwind at once, dropping what they had built.
            failed_ = true;
            return nullptr;
        }
        if (std::strcmp(tag, "dict") == 0) return dictionary(node, depth);
        if (std::strcmp(tag, "array") == 0) return array(node, depth);
        if (std::strcmp(tag, "string") == 0 || std::strcmp(tag, "data") == 0) return leaf(textOf(node));
        if (std::strcmp(tag, "integer") == 0 || std::strcmp(tag, "real") == 0 || std::strcmp(tag, "date") == 0)
            return leaf(trimmed(textOf(node)));
        if (std::strcmp(tag, "true") == 0) return leaf("true");
        if (std::strcmp(tag, "false") == 0) return leaf("false");
        problem("unknown element <" + std::string(tag) + "> skipped");
        return nullptr;
    }

private:
    static Ref<Object> leaf(std::string text) { return Ref<Object>::adopt(new String(std::move(text))); }

    Ref<Object> dictionary(pugi::xml_node node, int depth) {
        auto dict = Ref<Dictionary>::adopt(new Dictionary());
        // The key still waiting for its value. An optional keeps an empty <key/>, which is a valid
        // key "", apart from having no key at all.
        std::optional<std::string> key;
        for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
            if (c.type() != pugi::node_element) continue;
            if (std::strcmp(c.name(), "key") == 0) {
                // Two keys in a row: the earlier one is reported and dropped, and the later one
                // takes its place.
                if (key) problem("key \"" + *key + "\" has no value");
                key = textOf(c);
                continue;
            }
            if (!key) {
                problem("a <" + std::string(c.name()) + "> without a key skipped");
                continue;
            }
            Ref<Object> v = value(c, depth + 1);
            if (failed_) return nullptr;
            if (v) {
                // Must be asked before setObject, since afterwards the key is present in either
                // case.
                if (dict->objectForKey(*key)) problem("key \"" + *key + "\" repeated; the later value is kept");
                dict->setObject(*key, v);
            }
            // Done even when the value was skipped; otherwise the next element would be filed
            // under a key that is not its own.
            key.reset();
        }
        if (key) problem("key \"" + *key + "\" has no value");
        return dict;
    }

    Ref<Object> array(pugi::xml_node node, int depth) {
        auto arr = Ref<Array>::adopt(new Array());
        for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
            if (c.type() != pugi::node_element) continue;
            Ref<Object> v = value(c, depth + 1);
            if (failed_) return nullptr;
            arr->add(v);
        }
        return arr;
    }

    void problem(const std::string& what) {
        // Counting goes on past the limit because the destructor needs the total.
        if (++problems_ <= kLoggedProblems) log(LogLevel::Warning, kTag, "Plist: %s: %s", name_.c_str(), what.c_str());
    }

    const std::string& name_;
    bool failed_ = false;
    int problems_ = 0;
};

/// The root value of a property list, or null (logged) when the text is not one.
Ref<Object> parseRoot(const std::string& xml, const std::string& name) {
    // parse_ws_pcdata_single keeps whitespace that is an element's only content, so <string>
    // </string> gives " " and not "".
    pugi::xml_document doc;
    pugi::xml_parse_result result =
        doc.load_buffer(xml.data(), xml.size(), pugi::parse_default | pugi::parse_ws_pcdata_single);
    if (!result) {
        log(LogLevel::Warning, kTag, "Plist: %s: malformed XML (%s at byte %lld)", name.c_str(), result.description(),
            static_cast<long long>(result.offset));
        return nullptr;
    }
    pugi::xml_node root = doc.document_element();
    if (std::strcmp(root.name(), "plist") == 0) {
        // Only the first element inside <plist> is used. It may even be a leaf, which rootAs then
        // turns down as the wrong kind.
        root = firstElement(root);
        if (!root) {
            log(LogLevel::Warning, kTag, "Plist: %s: <plist> holds no value", name.c_str());
            return nullptr;
        }
    } else if (std::strcmp(root.name(), "dict") != 0 && std::strcmp(root.name(), "array") != 0) {
        log(LogLevel::Warning, kTag, "Plist: %s: not a property list (root <%s>)", name.c_str(), root.name());
        return nullptr;
    }
    Builder builder(name);
    Ref<Object> value = builder.value(root, 0);
    return builder.failed() ? nullptr : value;
}

/// The root as a T, or a fresh empty T (logged when the root is of another kind).
template <class T>
Ref<T> rootAs(const std::string& xml, const std::string& name, const char* kind) {
    Ref<Object> root = parseRoot(xml, name);
    // A failed parse gives a null root, which the cast passes through as null; the second test
    // then keeps it from being logged again as a wrong kind.
    if (T* typed = dynamic_cast<T*>(root.get())) return Ref<T>(typed);
    if (root) log(LogLevel::Warning, kTag, "Plist: %s: the root is not %s", name.c_str(), kind);
    return Ref<T>::adopt(new T());
}

template <class T>
Ref<T> fileAs(const std::string& path, const char* kind) {
    std::optional<std::string> data = FileUtils::shared().getFileData(path);  // logs a missing file
    if (!data) {
        log(LogLevel::Warning, kTag, "Plist: %s: cannot be read; the result is empty", path.c_str());
        return Ref<T>::adopt(new T());
    }
    return rootAs<T>(*data, path, kind);
}

template <class T>
T* autoreleased(Ref<T> r) {
    // detach gives up the Ref's hold without releasing it, so the object is still alive when
    // autorelease hands that reference to the pool.
    T* p = r.detach();
    p->autorelease();
    return p;
}

}  // namespace

Ref<Dictionary> PlistReader::parseDictionary(const std::string& path) { return fileAs<Dictionary>(path, "a dictionary"); }
Ref<Array> PlistReader::parseArray(const std::string& path) { return fileAs<Array>(path, "an array"); }

Ref<Dictionary> PlistReader::parseDictionaryString(const std::string& xml, const std::string& nameForLog) {
    return rootAs<Dictionary>(xml, nameForLog, "a dictionary");
}
Ref<Array> PlistReader::parseArrayString(const std::string& xml, const std::string& nameForLog) {
    return rootAs<Array>(xml, nameForLog, "an array");
}

Dictionary* PlistReader::dictionaryFromFile(const std::string& path) { return autoreleased(parseDictionary(path)); }
Array* PlistReader::arrayFromFile(const std::string& path) { return autoreleased(parseArray(path)); }
Dictionary* PlistReader::dictionaryFromString(const std::string& xml, const std::string& nameForLog) {
    return autoreleased(parseDictionaryString(xml, nameForLog));
}
Array* PlistReader::arrayFromString(const std::string& xml, const std::string& nameForLog) {
    return autoreleased(parseArrayString(xml, nameForLog));
}

}  // namespace engine
