// Players' names: typed into the edit box, or sent by the score server, and masked by the name
// filter. The filter's words are the game's own, so they stand here as a small list of the same
// kinds: plain, mixed case, beyond ASCII, and the empty word.
#include "FuzzSupport.h"

#include "Managers/ScoreServerProtocol.h"
#include "UI/ScoreNameText.h"
#include "Utils/Unicode.h"
#include "Widgets/TextEditing.h"

namespace {

constexpr std::size_t LongestName = 15; // characters
constexpr std::size_t MarkerName = 13; // characters
const std::vector<std::string> Words {"darn", "HeCk", "ox", "", "\xc3\x9f", "\xc4\xb0"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    kz2::fuzz::quietReports();
    const std::string_view typed = kz2::fuzz::asText(data, size);

    std::string clean = eng::editing::cleanTypedText(typed);
    kz2::fuzz::require(eng::editing::cleanTypedText(clean) == clean, "clean text stays as it is");
    const std::size_t characters = eng::editing::countCharacters(clean);
    kz2::fuzz::require(eng::editing::countCharacters(eng::editing::firstCharacters(clean, LongestName))
            == std::min(characters, LongestName),
        "a name is cut at a character");
    if (!clean.empty()) {
        kz2::fuzz::require(
            eng::editing::countCharacters(eng::editing::withoutLastCharacter(clean)) + 1 == characters,
            "deleting takes one character");
    }

    // Names from the server arrive as they are, not cleaned.
    std::string raw(typed);
    kz2::fuzz::require(kz2::stringToLowercaseUTF(raw.c_str()).size() == std::string(raw.c_str()).size(),
        "lower-casing keeps the length");
    kz2::isDrawableInGameFont(raw);
    std::string kept = raw;
    kz2::adoptNameString(kept, MarkerName);
    kz2::scoreserver::maskWords(raw, Words);
    kz2::scoreserver::maskWords(clean, Words);
    return 0;
}
