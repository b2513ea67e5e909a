#pragma once

#include <string>

namespace kz2 {

// What the player's settings file tells the online side of the game. Nothing here is built in:
// with no server address the game makes no request at all, and the signing text and the
// configuration key are never written to a log.
struct OnlineSettings {
    std::string serverUrl; // the score and configuration server, "http(s)://host[:port]/path"
    std::string signingText; // mixed into the signature of a score insert
    std::string configurationKey; // deciphers the remote advertising configuration
    std::string termsPageUrl; // opened by the cards' "terms of use" links
    std::string privacyPageUrl; // opened by the cards' "privacy policy" links
    // The connect and the read time-out that the configuration and the leaderboard requests set on
    // the shared client; a check of stalled servers makes it short.
    int requestTimeoutSeconds = 4;

    bool hasServer() const { return !serverUrl.empty(); }
};

// The settings in force for this process; set once at launch, before the first scene.
OnlineSettings& onlineSettings();

} // namespace kz2
