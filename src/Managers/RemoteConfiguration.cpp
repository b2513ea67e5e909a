/*
 * Turns a configuration reply into numbers: decipherBody yields the JSON text, and applyDocument
 * writes its values through the pointers that fieldsOf hands out. That one table ties each number
 * to its settings key and its document member, so a new value is added there.
 */
#include "Managers/RemoteConfiguration.h"

#include "Base/Crypto.h"
#include "Storage/Xxtea.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <span>

namespace kz2::remoteconfig {
namespace {

void applyObject(const rapidjson::Value& object, AdConfiguration& values)
{
    for (const Field& field : fieldsOf(values)) {
        const auto found = object.FindMember(field.member);
        // A value such as 2.5, or one too large for 32 bits, fails this test and leaves the number
        // as it was.
        if (found != object.MemberEnd() && found->value.IsInt()) {
            *field.value = found->value.GetInt();
        }
    }
}

} // namespace

// The pointers lead into the argument, so the table must not outlive it. The test version has to
// stay last, because the ad fields are counted as the first seven.
std::array<Field, FieldCount> fieldsOf(AdConfiguration& values)
{
    AdSchedule& ads = values.schedule;
    return {{
        {"KZ2-ads-firstdelay", "firstdelay", &ads.firstDelay},
        {"KZ2-ads-firstskip", "firstskip", &ads.firstSkip},
        {"KZ2-ads-startdelay", "startdelay", &ads.startDelay},
        {"KZ2-ads-startskip", "startskip", &ads.startSkip},
        {"KZ2-ads-delay", "delay", &ads.delay},
        {"KZ2-ads-skip", "skip", &ads.skip},
        {"KZ2-ads-maxpersession", "maxsession", &ads.maxPerSession},
        {"KZ2-test-version", "testversion", &values.testVersion},
    }};
}

std::optional<std::string> decipherBody(std::string_view body, std::string_view key)
{
    const std::vector<unsigned char> bytes = eng::base64Decode(body);
    if (bytes.empty()) {
        return std::nullopt;
    }
    const auto plain = xxtea_decrypt(std::span<const std::uint8_t>(bytes.data(), bytes.size()), key);
    if (!plain || plain->empty()) {
        return std::nullopt;
    }
    // Whatever follows the first zero byte is dropped; a text that starts with one is empty and
    // counts as no document.
    const auto end = std::find(plain->begin(), plain->end(), std::uint8_t {0});
    std::string text(plain->begin(), end);
    if (text.empty()) {
        return std::nullopt;
    }
    return text;
}

bool applyDocument(std::string_view document, AdConfiguration& values)
{
    rapidjson::Document root;
    // The parser keeps its own stack on the heap, so no nesting a reply sends can overrun the call stack.
    root.Parse<rapidjson::kParseIterativeFlag>(document.data(), document.size());
    if (root.HasParseError() || !root.IsObject()) {
        return false;
    }
    const rapidjson::Value& top = root;
    const auto ads = top.FindMember("ads");
    if (ads == top.MemberEnd() || !ads->value.IsArray()) {
        // A valid document without an "ads" array succeeds and changes nothing.
        return true;
    }
    for (const rapidjson::Value& object : ads->value.GetArray()) {
        if (object.IsObject()) {
            applyObject(object, values);
        }
    }
    return true;
}

} // namespace kz2::remoteconfig
