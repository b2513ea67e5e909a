#pragma once

#include "Game/AdDecision.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kz2 {

// The numbers that the configuration server sets.
struct AdConfiguration {
    AdSchedule schedule;
    std::int32_t testVersion = 0; // the version code that runs ads in test mode
};

namespace remoteconfig {

constexpr std::size_t FieldCount = 8;
constexpr std::size_t AdFieldCount = 7; // all but the test version, which comes last

// One value: its key in the settings file and its member in the server's document.
struct Field {
    const char* settingsKey;
    const char* member;
    std::int32_t* value;
};
std::array<Field, FieldCount> fieldsOf(AdConfiguration& values);

// The document inside a reply body: base64 of the enciphered text, which ends at its first zero
// byte. Nothing when the body does not decode or decipher with the key, or holds no text.
std::optional<std::string> decipherBody(std::string_view body, std::string_view key);

// Applies a JSON document: each object of the root's "ads" array sets the members it has, later
// objects over earlier ones. Members of another type than a whole number, and elements that are not
// objects, are passed over. False, with the values untouched, when the text is not JSON or its root
// is not an object.
bool applyDocument(std::string_view document, AdConfiguration& values);

} // namespace remoteconfig
} // namespace kz2
