/*
 * Converts between XML property lists and `Value` trees with pugixml. Reading parses the text into
 * a document, finds the root element and lets `Reader` descend through it recursively; the first
 * failure ends the whole read with a null value and a message. The typed readers add a report and
 * a check of the root's type. Writing runs the other way: `appendValue` and `appendEntry` build a
 * document that is saved into a string.
 */
#include "Files/PropertyList.h"

#include "Base/Report.h"

#include <fmt/format.h>
#include <pugixml.hpp>

#include <charconv>
#include <optional>

namespace eng {
namespace {

// Deeper nesting than any real file; it bounds the recursion of hostile input.
constexpr int MaxNestingDepth = 256;

// No end-of-line conversion: a carriage return in a text comes back as it went in. Whitespace-only
// texts are kept.
constexpr unsigned ParseOptions = pugi::parse_cdata | pugi::parse_escapes | pugi::parse_ws_pcdata_single;

// An empty optional means failure and travels up through each level unchanged, so no partly read
// container is handed out. Use a fresh reader for each document, since the error is never cleared.
class Reader {
public:
    std::optional<Value> read(const pugi::xml_node& element, int depth);
    const std::string& error() const { return _error; }

private:
    std::optional<Value> fail(const pugi::xml_node& element, std::string_view why);
    std::optional<Value> readInteger(const pugi::xml_node& element);
    std::optional<Value> readReal(const pugi::xml_node& element);
    std::optional<Value> readArray(const pugi::xml_node& element, int depth);
    std::optional<Value> readDictionary(const pugi::xml_node& element, int depth);

    std::string _error;
};

// Returns `node` itself if it is already an element, so callers step to the next sibling first.
// Text between elements is skipped, such as the line break inside an otherwise empty `<dict>`.
pugi::xml_node nextElement(pugi::xml_node node)
{
    while (node && node.type() != pugi::node_element) {
        node = node.next_sibling();
    }
    return node;
}

pugi::xml_node firstElement(const pugi::xml_node& parent)
{
    return nextElement(parent.first_child());
}

std::string_view trimmed(std::string_view text)
{
    auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return {};
    }
    auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

std::optional<Value> Reader::fail(const pugi::xml_node& element, std::string_view why)
{
    // Keeps the first message, which names the element where reading actually stopped.
    if (_error.empty()) {
        _error = fmt::format("{} at <{}>", why, element.name());
    }
    return std::nullopt;
}

std::optional<Value> Reader::readInteger(const pugi::xml_node& element)
{
    auto text = trimmed(element.child_value());
    // `from_chars` accepts a leading minus but no plus, so the plus is taken off first.
    if (text.starts_with('+')) {
        text.remove_prefix(1);
    }
    std::int64_t number = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // Checking `end` refuses trailing characters: `12px` parses as 12 but stops before `px`. Empty
    // text and numbers beyond 64 bits come back as an error code.
    if (error != std::errc {} || end != text.data() + text.size()) {
        return fail(element, "not an integer");
    }
    // 2147483647 still becomes an `int`, while 2147483648 becomes a `long`.
    if (number >= INT32_MIN && number <= INT32_MAX) {
        return Value(static_cast<int>(number));
    }
    return Value(static_cast<long>(number));
}

std::optional<Value> Reader::readReal(const pugi::xml_node& element)
{
    auto text = trimmed(element.child_value());
    if (text.starts_with('+')) {
        text.remove_prefix(1);
    }
    double number = 0;
    // Unlike `strtod`, `from_chars` ignores the locale, so the decimal sign is a point on every
    // system.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc {} || end != text.data() + text.size()) {
        return fail(element, "not a real number");
    }
    return Value(number);
}

std::optional<Value> Reader::readArray(const pugi::xml_node& element, int depth)
{
    ValueVector items;
    for (auto child = firstElement(element); child; child = nextElement(child.next_sibling())) {
        auto item = read(child, depth + 1);
        if (!item) {
            return std::nullopt;
        }
        items.push_back(std::move(*item));
    }
    return Value(std::move(items));
}

std::optional<Value> Reader::readDictionary(const pugi::xml_node& element, int depth)
{
    ValueMap entries;
    // Keys and values are siblings that take turns, so each round consumes two elements: for
    // `<key>a</key><true/><key>b</key><false/>` the rounds start at `a` and at `b`.
    for (auto key = firstElement(element); key; key = nextElement(key.next_sibling())) {
        if (std::string_view(key.name()) != "key") {
            return fail(key, "expected a key");
        }
        auto valueElement = nextElement(key.next_sibling());
        if (!valueElement) {
            return fail(key, "key without a value");
        }
        auto item = read(valueElement, depth + 1);
        if (!item) {
            return std::nullopt;
        }
        // A key that appears twice keeps its last value. The key's text is used untrimmed.
        entries.insert_or_assign(key.child_value(), std::move(*item));
        // Moves onto the value, so that the loop's own step lands on the following key.
        key = valueElement;
    }
    return Value(std::move(entries));
}

std::optional<Value> Reader::read(const pugi::xml_node& element, int depth)
{
    // The root is at depth 0, so an element at depth 256 is still read and one at 257 fails the
    // document.
    if (depth > MaxNestingDepth) {
        return fail(element, "nested too deeply");
    }
    std::string_view name = element.name();
    if (name == "dict") {
        return readDictionary(element, depth);
    }
    if (name == "array") {
        return readArray(element, depth);
    }
    if (name == "string") {
        // An element without text, such as `<string/>`, gives an empty string and not a failure.
        return Value(std::string(element.child_value()));
    }
    if (name == "integer") {
        return readInteger(element);
    }
    if (name == "real") {
        return readReal(element);
    }
    if (name == "true" || name == "false") {
        return Value(name == "true");
    }
    return fail(element, "unknown element");
}

// Accepts a document with or without the `plist` wrapper. An empty wrapper gives a null node,
// which the caller must check.
pugi::xml_node rootElement(const pugi::xml_document& document)
{
    auto top = document.document_element();
    if (std::string_view(top.name()) == "plist") {
        return firstElement(top);
    }
    return top;
}

// Declared ahead because `appendEntry` and `appendValue` call each other for nested containers.
void appendValue(pugi::xml_node parent, const Value& value);

void appendEntry(pugi::xml_node dictionary, const std::string& key, const Value& value)
{
    // The key has to go along with its null value: a key left alone would make the reader fail or
    // take the next key as its value.
    if (value.isNull()) {
        return;
    }
    dictionary.append_child("key").text().set(key.c_str());
    appendValue(dictionary, value);
}

void appendValue(pugi::xml_node parent, const Value& value)
{
    using Type = Value::Type;
    switch (value.getType()) {
    // Nothing is written, so in an array the later items move up: 1, null, 2 reads back as 1, 2.
    case Type::None:
        break;
    case Type::Boolean:
        parent.append_child(value.asBool() ? "true" : "false");
        break;
    // The three integer types share one element, so the original type is not recorded: a 64-bit 5
    // reads back as a 32-bit one.
    case Type::Integer:
    case Type::Integer64:
    case Type::Unsigned:
        parent.append_child("integer").text().set(value.asString().c_str());
        break;
    case Type::Float:
    case Type::Double:
        parent.append_child("real").text().set(value.asString().c_str());
        break;
    case Type::String:
        parent.append_child("string").text().set(value.asString().c_str());
        break;
    case Type::Vector: {
        auto array = parent.append_child("array");
        for (const auto& item : value.asValueVector()) {
            appendValue(array, item);
        }
        break;
    }
    case Type::Map: {
        auto dictionary = parent.append_child("dict");
        for (const auto& [key, item] : value.asValueMap()) {
            appendEntry(dictionary, key, item);
        }
        break;
    }
    }
}

// pugixml may hand over the output in several pieces, so each one is appended.
class StringWriter : public pugi::xml_writer {
public:
    void write(const void* data, std::size_t size) override
    {
        text.append(static_cast<const char*>(data), size);
    }
    std::string text;
};

} // namespace

Value parsePropertyList(std::string_view text, std::string& error)
{
    error.clear();
    pugi::xml_document document;
    // The encoding is fixed as UTF-8, which keeps pugixml from guessing it from the first bytes.
    auto parsed = document.load_buffer(text.data(), text.size(), ParseOptions, pugi::encoding_utf8);
    if (!parsed) {
        error = fmt::format("{} at byte {}", parsed.description(), parsed.offset);
        return {};
    }
    auto root = rootElement(document);
    if (!root) {
        error = "no root value";
        return {};
    }
    Reader reader;
    auto value = reader.read(root, 0);
    if (!value) {
        error = reader.error();
        return {};
    }
    return std::move(*value);
}

Value valueFromPropertyList(std::string_view text, std::string_view source)
{
    std::string error;
    auto value = parsePropertyList(text, error);
    // The message, not the value, marks a failure, so every failing path in `parsePropertyList`
    // has to set one.
    if (!error.empty()) {
        reportf("{}: malformed property list: {}", source, error);
    }
    return value;
}

ValueMap valueMapFromPropertyList(std::string_view text, std::string_view source)
{
    auto root = valueFromPropertyList(text, source);
    if (root.getType() == Value::Type::Map) {
        return std::move(root.asValueMap());
    }
    // A null root has already been reported as malformed, so only a value of the wrong type is
    // reported here.
    if (!root.isNull()) {
        reportf("{}: property list root is not a dictionary", source);
    }
    return {};
}

ValueVector valueVectorFromPropertyList(std::string_view text, std::string_view source)
{
    auto root = valueFromPropertyList(text, source);
    if (root.getType() == Value::Type::Vector) {
        return std::move(root.asValueVector());
    }
    if (!root.isNull()) {
        reportf("{}: property list root is not an array", source);
    }
    return {};
}

std::string propertyListFromValue(const Value& root)
{
    pugi::xml_document document;
    auto declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
    auto plist = document.append_child("plist");
    plist.append_attribute("version") = "1.0";
    // A null root leaves the `plist` element empty, and reading that back fails with "no root
    // value".
    appendValue(plist, root);
    StringWriter writer;
    // The indentation goes between elements, where the reader skips it, so it does not alter any
    // text.
    document.save(writer, "\t", pugi::format_indent, pugi::encoding_utf8);
    return std::move(writer.text);
}

std::string propertyListFromValueMap(const ValueMap& root)
{
    return propertyListFromValue(Value(root));
}

} // namespace eng
