/*
 * Sends whole requests from the shared ConfigurationManager to a loopback HTTP server and checks
 * what each reply leaves behind. The fixture first stores a known row of settings; a test then
 * calls loadData and, where a request goes out, waits for its state to leave Sent. After that it
 * compares the manager's values, the stored settings, the client's timeouts and the answer to the
 * test version question. Manager, settings and client are singletons, so the fixture sets them up
 * anew for each test.
 */
#include "OnlineTestSupport.h"

#include "Base/Crypto.h"
#include "Managers/ConfigurationManager.h"
#include "Storage/Xxtea.h"
#include "Utils/SceneQueries.h"

#include <span>

namespace kz2::test {
namespace {

constexpr int SavedTimeoutSeconds = 7; // what the client had before the configuration's first request

// What a configuration server sends: the document enciphered with the shared key, in base64.
std::string enciphered(std::string_view document, std::string_view key)
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(document.data());
    const std::vector<std::uint8_t> sealed = xxtea_encrypt(std::span(bytes, document.size()), key);
    return eng::base64Encode(std::string_view(reinterpret_cast<const char*>(sealed.data()), sealed.size()));
}

// Reads the settings in fieldsOf order, the order shared by all rows of numbers here. The scratch
// object only lends its field list. A key with nothing stored gives -1, which matches no number in
// Stored.
std::vector<std::int32_t> storedValues()
{
    std::vector<std::int32_t> values;
    AdConfiguration scratch;
    for (const auto& field : remoteconfig::fieldsOf(scratch)) {
        values.push_back(UserSettings::getInstance().getIntegerForKey(field.settingsKey, -1));
    }
    return values;
}

// Matches numbers to fields by position. The vector must hold at least one number per field,
// because values[i++] does not check its range.
void storeValues(const std::vector<std::int32_t>& values)
{
    AdConfiguration scratch;
    std::size_t i = 0;
    for (const auto& field : remoteconfig::fieldsOf(scratch)) {
        UserSettings::getInstance().setIntegerForKey(field.settingsKey, values[i++]);
    }
}

std::vector<std::int32_t> valuesOf(const ConfigurationManager& manager)
{
    AdConfiguration values {manager.getAdSchedule(), manager.getTestVersion()};
    std::vector<std::int32_t> numbers;
    for (const auto& field : remoteconfig::fieldsOf(values)) {
        numbers.push_back(*field.value);
    }
    return numbers;
}

std::int64_t clockSeconds = 0;

std::int64_t testClock()
{
    return clockSeconds;
}

// In fieldsOf order, ending with the test version, 10402. The numbers all differ, so a value that
// lands in the wrong field shows up.
const std::vector<std::int32_t> Stored {2, 4, 6, 8, 10, 12, 14, 10402};

class ConfigurationOnline : public OnlineTest {
protected:
    void SetUp() override
    {
        OnlineTest::SetUp();
        storeValues(Stored);
        center.registerHandler(&configuration());
        auto* client = eng::HttpClient::getInstance();
        client->setTimeoutForConnect(SavedTimeoutSeconds);
        client->setTimeoutForRead(SavedTimeoutSeconds);
    }
    void TearDown() override
    {
        OnlineTest::TearDown();
        center.unregisterHandler(&configuration());
        // Without this the manager would go on reading the fixed seconds of testClock in later
        // tests.
        setSecondsClock(nullptr);
    }
    static ConfigurationManager& configuration() { return ConfigurationManager::getInstance(); }
    // Also true before a request is made, so it says something only after loadData. It is static
    // so that waitFor can take it as a plain function.
    static bool answered()
    {
        return configuration().getRequestState() != ConfigurationManager::RequestState::Sent;
    }
    void expectTimeoutsRestored()
    {
        step(2); // the step after a reply runs from the main-thread queue
        EXPECT_EQ(eng::HttpClient::getInstance()->getTimeoutForConnect(), SavedTimeoutSeconds);
        EXPECT_EQ(eng::HttpClient::getInstance()->getTimeoutForRead(), SavedTimeoutSeconds);
    }
};

TEST_F(ConfigurationOnline, WithNoServerTheStoredValuesStandAndTheTestVersionIsAnsweredAtOnce)
{
    configuration().loadData();
    EXPECT_EQ(eng::HttpClient::getInstance()->pendingRequestCount(), 0u);
    EXPECT_EQ(valuesOf(configuration()), Stored);
    Message ask(Msg_Request_Test_Version);
    sendMessage(ask);
    step(2);
    EXPECT_EQ(heard.adsInitialisations, std::vector<std::int32_t> {10402})
        << "this build is the test version";
}

TEST_F(ConfigurationOnline, AnEncipheredDocumentFromTheServerIsAppliedAndStored)
{
    LoopbackServer server;
    onlineSettings().serverUrl = server.url() + "/game/";
    // The second entry of ads shows in the result: delay 60 and not 30, skip 2, testversion 1.
    // Fields it does not name keep their stored numbers. Version 1 is not this build's 10402, so
    // the question is later answered with 0.
    server.answer(Answer::Body,
        enciphered(R"({"ads":[{"delay":30},{"delay":60,"skip":2,"testversion":1}],"other":true})",
            onlineSettings().configurationKey));
    configuration().loadData();
    EXPECT_EQ(configuration().getRequestState(), ConfigurationManager::RequestState::Sent);
    EXPECT_EQ(eng::HttpClient::getInstance()->getTimeoutForConnect(), ShortTimeoutSeconds);
    // Asked while the request is in flight, the question waits for the reply.
    Message ask(Msg_Request_Test_Version);
    sendMessage(ask);
    step(2);
    EXPECT_TRUE(heard.adsInitialisations.empty());

    ASSERT_TRUE(waitFor(answered));
    EXPECT_EQ(server.targets(), std::vector<std::string> {"/game/config.php?d=a"});
    EXPECT_EQ(configuration().getRequestState(), ConfigurationManager::RequestState::Applied);
    const std::vector<std::int32_t> applied {2, 4, 6, 8, 60, 2, 14, 1};
    EXPECT_EQ(valuesOf(configuration()), applied);
    EXPECT_EQ(storedValues(), applied);
    expectTimeoutsRestored();
    EXPECT_EQ(heard.adsInitialisations, std::vector<std::int32_t> {0});

    // Back from the background soon after, nothing is asked again.
    configuration().acquireRemoteDataIfNeeded();
    EXPECT_EQ(eng::HttpClient::getInstance()->pendingRequestCount(), 0u);
}

TEST_F(ConfigurationOnline, EveryFaultLeavesTheValuesAndStillAnswersTheTestVersion)
{
    const std::string key = onlineSettings().configurationKey;
    const std::string good = enciphered(R"({"ads":[{"delay":99}]})", key);
    // Still a valid document, as the blanks lie before the closing brace. Only its length, beyond
    // the client's response limit, gives a reason to refuse it.
    const std::string big = enciphered(
        R"({"ads":[{"delay":99}])" + std::string(eng::HttpClient::DefaultMaxResponseBytes, ' ') + "}", key);
    LoopbackServer server;
    for (const Fault fault : AllFaults) {
        SCOPED_TRACE(nameOf(fault));
        arrange(fault, server, good, big);
        heard = Heard {};
        configuration().loadData();
        Message ask(Msg_Request_Test_Version);
        sendMessage(ask);
        ASSERT_TRUE(waitFor(answered));
        EXPECT_EQ(configuration().getRequestState(), ConfigurationManager::RequestState::Failed);
        EXPECT_EQ(valuesOf(configuration()), Stored);
        EXPECT_EQ(storedValues(), Stored);
        expectTimeoutsRestored();
        EXPECT_EQ(heard.adsInitialisations, std::vector<std::int32_t> {10402});
        EXPECT_EQ(configuration().getLastDownloadTime(), 0.0) << "a failed request is made again later";
    }
}

TEST_F(ConfigurationOnline, ADocumentForAnotherKeyOrNoDocumentChangesNothing)
{
    LoopbackServer server;
    onlineSettings().serverUrl = server.url();
    // Four bodies that arrive whole but hold no usable document: one sealed with another key, a
    // JSON array instead of an object, an object followed by more text, and nine plain bytes,
    // which make no whole number of the cipher's 32-bit words.
    for (const std::string& body : {enciphered(R"({"ads":[{"delay":99}]})", "another key 16ch"),
             enciphered("[1, 2]", onlineSettings().configurationKey),
             enciphered(R"({"ads":[{"delay":99}]} trailing)", onlineSettings().configurationKey),
             eng::base64Encode("too short")}) {
        server.answer(Answer::Body, body);
        // loadData sets the state back to Sent; otherwise waitFor would be satisfied at once by
        // the Failed of the round before.
        configuration().loadData();
        ASSERT_TRUE(waitFor(answered));
        EXPECT_EQ(configuration().getRequestState(), ConfigurationManager::RequestState::Failed) << body;
        EXPECT_EQ(storedValues(), Stored) << body;
    }
}

TEST_F(ConfigurationOnline, TheForegroundAsksAgainOnlyMoreThanHalfAnHourAfterTheLastDocument)
{
    LoopbackServer server;
    onlineSettings().serverUrl = server.url();
    server.answer(Answer::Body, enciphered(R"({"ads":[]})", onlineSettings().configurationKey));
    clockSeconds = 5000;
    setSecondsClock(testClock);
    configuration().loadData();
    ASSERT_TRUE(waitFor(answered));
    EXPECT_EQ(configuration().getLastDownloadTime(), 5000.0);
    // 6800 is exactly 1800 seconds after the document, and the limit itself does not count as
    // past. One second more, at 6801, sends the request.
    clockSeconds += 1800;
    configuration().acquireRemoteDataIfNeeded();
    EXPECT_EQ(eng::HttpClient::getInstance()->pendingRequestCount(), 0u);
    clockSeconds += 1;
    configuration().acquireRemoteDataIfNeeded();
    EXPECT_EQ(configuration().getRequestState(), ConfigurationManager::RequestState::Sent);
    ASSERT_TRUE(waitFor(answered));
    configuration().resetDownloadInterval();
    // The second document came at 6801 and the clock now shows 8601, again exactly 1800 later, so
    // two requests remain the total.
    clockSeconds += 1800;
    configuration().acquireRemoteDataIfNeeded();
    EXPECT_EQ(server.targets().size(), 2u);
}

} // namespace
} // namespace kz2::test
