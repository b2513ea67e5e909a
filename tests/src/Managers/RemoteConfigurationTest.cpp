/*
 * Follows remote ad settings from the received body to the values the game uses. decipherBody
 * turns base64 of enciphered bytes into text, applyDocument lays that text over an
 * AdConfiguration, and ConfigurationManager loads the stored values or falls back to its built-in
 * set. The stored values go through UserSettings under the keys that fieldsOf lists, so the last
 * test writes real settings and its fixture has to clear them afterwards.
 */
#include "Managers/RemoteConfiguration.h"
#include "Managers/ConfigurationManager.h"

#include "Base/Crypto.h"
#include "Storage/EncryptedValueMap.h"
#include "Storage/Xxtea.h"

#include <gtest/gtest.h>

#include <span>

namespace kz2 {
namespace {

using namespace remoteconfig;

TEST(RemoteConfiguration, LaterObjectsWinAndMembersOfAnotherTypeArePassedOver)
{
    AdConfiguration values;
    // The delay goes from 30 to 60 because objects apply in order. The text "9", the fraction, the
    // boolean, the null and the array are not integers, and 4294967296 is 2 to the 32nd, too large
    // for the field. None of them stops the later objects from being read.
    ASSERT_TRUE(applyDocument(R"({"ads":[{"delay":30,"firstskip":"9"},{"delay":60,"skip":2},
        7, "x", {"maxsession":1.5,"startdelay":true,"startskip":null,"firstdelay":[1],
        "testversion":4294967296}, {"testversion":10402}], "other":{"delay":1}})",
        values));
    // Starts from the defaults, so a wrongly accepted member such as firstskip would make the
    // comparison fail.
    AdSchedule expected;
    expected.delay = 60;
    expected.skip = 2;
    EXPECT_EQ(values.schedule, expected);
    EXPECT_EQ(values.testVersion, 10402);

    // These are valid objects with nothing usable in them, which counts as success and leaves the
    // defaults alone.
    for (const char* document : {R"({"ads":{"delay":5}})", R"({"ads":"delay"})", "{}", R"({"ads":[]})"}) {
        AdConfiguration untouched;
        EXPECT_TRUE(applyDocument(document, untouched)) << document;
        EXPECT_EQ(untouched.schedule.delay, AdSchedule {}.delay) << document;
    }
    // These fail because the root is not an object, the text is empty or cut off, or something
    // follows the root object.
    for (const char* document : {"[1]", "5", "\"ads\"", "", "{\"ads\":[", R"({"ads":[]} {})"}) {
        AdConfiguration untouched;
        EXPECT_FALSE(applyDocument(document, untouched)) << document;
    }
}

TEST(RemoteConfiguration, ADocumentNestedDeeperThanTheStackHoldsIsRefusedWithoutACrash)
{
    // Each level took a frame of the parser; this many overran the stack.
    constexpr std::size_t Depth = 1'000'000;
    AdConfiguration untouched;
    // The brackets are never closed, so this document is malformed as well as deep.
    EXPECT_FALSE(applyDocument(R"({"ads":)" + std::string(Depth, '['), untouched));
    std::string nested
        = R"({"ads":[)" + std::string(Depth, '[') + std::string(Depth, ']') + R"(,{"delay":7}]})";
    AdConfiguration values;
    // With the brackets balanced the document is valid: the deep array is passed over as an
    // element that is no object, and the delay after it still counts.
    EXPECT_TRUE(applyDocument(nested, values));
    EXPECT_EQ(values.schedule.delay, 7);
}

TEST(RemoteConfiguration, TheBodyIsBase64OfTheEncipheredTextUpToItsFirstZero)
{
    const std::string key = "0123456789abcdef";
    // Does the reverse of decipherBody, enciphering first and encoding second.
    auto seal = [](std::string_view text, std::string_view with) {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
        const auto sealed = xxtea_encrypt(std::span(bytes, text.size()), with);
        return eng::base64Encode(
            std::string_view(reinterpret_cast<const char*>(sealed.data()), sealed.size()));
    };
    // The length of 12 is given so that the view keeps the zero and the tail; built from the
    // literal alone it would end at the zero.
    EXPECT_EQ(decipherBody(seal(std::string_view("{\"a\":1}\0tail", 12), key), key), "{\"a\":1}");
    EXPECT_EQ(decipherBody(seal("{}", key), "0123456789abcdeX"), std::nullopt);
    // A zero in first place leaves no text at all, and that is reported as a failure, not as an
    // empty string.
    EXPECT_EQ(decipherBody(seal(std::string_view("\0{}", 3), key), key), std::nullopt);
    EXPECT_EQ(decipherBody("not base64 at all!", key), std::nullopt);
    EXPECT_EQ(decipherBody("", key), std::nullopt);
}

class ConfigurationStart : public testing::Test {
protected:
    void TearDown() override
    {
        // The scratch object only serves to obtain the field list; its values are not used.
        // Storing -1 makes each setting count as missing again for later tests.
        AdConfiguration scratch;
        for (const Field& field : fieldsOf(scratch)) {
            UserSettings::getInstance().setIntegerForKey(field.settingsKey, -1);
        }
    }
    // Values are matched to fields by position, so the list needs one for each entry of fieldsOf,
    // in that order.
    static void store(const std::vector<std::int32_t>& values)
    {
        AdConfiguration scratch;
        std::size_t i = 0;
        for (const Field& field : fieldsOf(scratch)) {
            UserSettings::getInstance().setIntegerForKey(field.settingsKey, values[i++]);
        }
    }
};

TEST_F(ConfigurationStart, AnyMissingOrNegativeAdValueBringsBackTheBuiltInSet)
{
    struct Case {
        std::vector<std::int32_t> stored;
        std::int32_t testVersion;
        bool builtIn;
    };
    // The first seven numbers are the schedule and the eighth is the test version, and the two are
    // judged apart. One -2 in the schedule discards all seven but keeps version 10402, while a
    // version of -3 becomes 0 and leaves the schedule as stored.
    const Case cases[] = {
        {{-1, -1, -1, -1, -1, -1, -1, -1}, 0, true},
        {{5, 6, 7, 8, 9, -2, 11, 10402}, 10402, true},
        {{5, 6, 7, 8, 9, 10, 11, -3}, 0, false},
        {{5, 6, 7, 8, 9, 10, 11, 12}, 12, false},
    };
    ConfigurationManager& manager = ConfigurationManager::getInstance();
    for (const Case& c : cases) {
        store(c.stored);
        manager.loadData();
        const AdSchedule builtIn {1, 3, 1, 1, 1, 0, 1000};
        const AdSchedule kept {5, 6, 7, 8, 9, 10, 11};
        EXPECT_EQ(manager.getAdSchedule(), c.builtIn ? builtIn : kept);
        EXPECT_EQ(manager.getTestVersion(), c.testVersion);
    }
}

} // namespace
} // namespace kz2
