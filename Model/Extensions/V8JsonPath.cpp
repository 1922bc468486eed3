/*
 * Small helpers that look up, trim and load JSON without throwing on an unexpected shape. A
 * missing key or a wrong type comes back as null, false or no document.
 */
#include "Model/Extensions/V8JsonPath.h"

#include <algorithm>

namespace V8JsonPath {

// The result points into root, so it holds only while that part of the document stays in place.
// Nothing is created on the way: for "extensions", "toolbar", a document without "extensions"
// gives null and stays unchanged.
BrowserFiles::Json* find(
    BrowserFiles::Json& root, std::initializer_list<const char*> keys, BrowserFiles::Json::value_t kind)
{
    BrowserFiles::Json* node = &root;
    for (const char* key : keys) {
        if (!node->is_object())
            return nullptr;
        const auto found = node->find(key);
        if (found == node->end())
            return nullptr;
        node = &*found;
    }
    // A value of another kind counts as absent, so callers can use array or object operations on
    // the result without a type check.
    return node->type() == kind ? node : nullptr;
}

bool eraseEqualElements(BrowserFiles::Json& list, const std::string& text)
{
    if (!list.is_array())
        return false;
    auto& elements = list.get_ref<BrowserFiles::Json::array_t&>();
    // Elements that are not strings are kept. For "a", the list ["a", 1, "a"] becomes [1] and the
    // result is true; a second call gives false.
    return std::erase_if(elements, [&text](const BrowserFiles::Json& element) {
        return element.is_string() && element.get_ref<const std::string&>() == text;
    }) > 0;
}

std::optional<BrowserFiles::Json> readObject(const QString& path, Platform::Error* error)
{
    Platform::Error readError;
    const auto bytes = BrowserFiles::read(path, &readError);
    if (!bytes) {
        if (error)
            *error = readError;
        return std::nullopt;
    }
    auto json = BrowserFiles::parseJson(*bytes);
    // Valid JSON whose top level is not an object, such as a list, is refused like text that does
    // not parse.
    if (!json || !json->is_object()) {
        if (error)
            *error = BrowserFiles::unreadableFileError(path, std::nullopt);
        return std::nullopt;
    }
    return json;
}

} // namespace V8JsonPath
