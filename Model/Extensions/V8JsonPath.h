#pragma once

#include "Model/Extensions/BrowserFiles.h"

#include <initializer_list>
#include <optional>
#include <string>

// Steps into the browsers' JSON documents.
namespace V8JsonPath {

// The value at the keys, each step an object, when it is of the kind.
BrowserFiles::Json* find(
    BrowserFiles::Json& root, std::initializer_list<const char*> keys, BrowserFiles::Json::value_t kind);
// Removes every string element equal to the text; whether there was one.
bool eraseEqualElements(BrowserFiles::Json& list, const std::string& text);
// The document of a file that holds a JSON object; a file that cannot be
// read or parsed gives none with its error.
std::optional<BrowserFiles::Json> readObject(const QString& path, Platform::Error* error);

} // namespace V8JsonPath
