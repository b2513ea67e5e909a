/*
 * Loads the stored ad numbers, then asks the server for newer ones. A usable reply is deciphered,
 * applied to a copy, taken over and stored; a bad one leaves the numbers alone. Both outcomes
 * queue a step for the main thread, which puts back the client's time-outs and answers a waiting
 * test-version question. `loadData` comes first, since it notes the time-outs to restore.
 */
#include "Managers/ConfigurationManager.h"

#include "Core/NotificationCenter.h"
#include "Managers/ConfigurationSettings.h"
#include "Managers/ScoreServerProtocol.h"
#include "Net/HttpClient.h"
#include "Platform/PlatformMessages.h"
#include "Scene/Director.h"
#include "Scene/Scheduler.h"
#include "Storage/EncryptedValueMap.h"
#include "Utils/SceneQueries.h"

#include <algorithm>
#include <cstdlib>
#include <span>

namespace kz2 {
namespace {

constexpr std::int32_t Absent = -1; // read for a value the settings file lacks
constexpr long HttpOk = 200;

double now()
{
    return static_cast<double>(secondsSinceEpoch());
}

} // namespace

ConfigurationManager& ConfigurationManager::getInstance()
{
    static ConfigurationManager manager;
    return manager;
}

void ConfigurationManager::loadData()
{
    _lastDownloadTime = 0.0;
    const auto* client = eng::HttpClient::getInstance();
    // Noted before `acquireRemoteData` puts its own time-outs on the shared client, for
    // `postRequestStep` to put back.
    _savedConnectTimeout = client->getTimeoutForConnect();
    _savedReadTimeout = client->getTimeoutForRead();

    const UserSettings& settings = UserSettings::getInstance();
    auto fields = remoteconfig::fieldsOf(_values);
    for (const remoteconfig::Field& field : fields) {
        *field.value = settings.getIntegerForKey(field.settingsKey, Absent);
    }
    const auto adFields = std::span(fields).first(remoteconfig::AdFieldCount);
    // One missing or negative ad field drops the whole stored schedule, so stored and built-in
    // numbers never mix. The test version is corrected on its own below: an absent one is read as
    // -1 and becomes 0.
    if (std::ranges::any_of(adFields, [](const remoteconfig::Field& field) { return *field.value < 0; })) {
        _values.schedule = AdSchedule {};
    }
    _values.testVersion = std::max(0, _values.testVersion);
    acquireRemoteData();
}

void ConfigurationManager::acquireRemoteData()
{
    const std::string url = scoreserver::pageUrl(onlineSettings().serverUrl, Page, Query);
    if (url.empty()) {
        return;
    }
    auto* request = eng::HttpRequest::create();
    request->setRequestType(eng::HttpRequest::Type::Get);
    request->setUrl(url);
    // The client delivers on the game thread, so the manager is reached as itself.
    request->setResponseCallback([](eng::HttpClient* client, eng::HttpResponse* response) {
        ConfigurationManager::getInstance().onHttpGetConfigRequestCompleted(client, response);
    });
    auto* client = eng::HttpClient::getInstance();
    client->setTimeoutForConnect(onlineSettings().requestTimeoutSeconds);
    client->setTimeoutForRead(onlineSettings().requestTimeoutSeconds);
    client->sendImmediate(request);
    _requestState = RequestState::Sent;
}

void ConfigurationManager::acquireRemoteDataIfNeeded()
{
    // With a document applied at second 10000, second 11800 is still too early and 11801 sends a
    // request. A failure leaves the time as it was, so the next call can try again.
    if (now() - _lastDownloadTime > RefreshSeconds) {
        acquireRemoteData();
    }
}

void ConfigurationManager::onHttpGetConfigRequestCompleted(eng::HttpClient*, eng::HttpResponse* response)
{
    if (response == nullptr || response->getResponseCode() != HttpOk || !response->isSucceed()) {
        fail();
        return;
    }
    const auto text
        = remoteconfig::decipherBody(response->getResponseDataString(), onlineSettings().configurationKey);
    if (!text) {
        fail();
        return;
    }
    processConfigData(*text);
}

void ConfigurationManager::processConfigData(const std::string& text)
{
    // The document is applied to a copy, so one that fails partway cannot leave `_values` half
    // changed.
    AdConfiguration values = _values;
    if (!remoteconfig::applyDocument(text, values)) {
        fail();
        return;
    }
    // Taken over before `synchronizeConfig`, which writes out what `_values` holds.
    _values = values;
    synchronizeConfig();
    _lastDownloadTime = now();
    _requestState = RequestState::Applied;
    processPostRequestResult();
}

void ConfigurationManager::synchronizeConfig()
{
    UserSettings& settings = UserSettings::getInstance();
    for (const remoteconfig::Field& field : remoteconfig::fieldsOf(_values)) {
        settings.setIntegerForKey(field.settingsKey, *field.value);
    }
    settings.synchronize();
}

void ConfigurationManager::fail()
{
    _requestState = RequestState::Failed;
    processPostRequestResult();
}

void ConfigurationManager::processPostRequestResult()
{
    eng::Director::getInstance()->getScheduler()->performFunctionInMainThread(
        [] { ConfigurationManager::getInstance().postRequestStep(); });
}

void ConfigurationManager::postRequestStep()
{
    auto* client = eng::HttpClient::getInstance();
    client->setTimeoutForConnect(_savedConnectTimeout);
    client->setTimeoutForRead(_savedReadTimeout);
    // While a request is in flight the question stays pending; the reply changes the state and
    // queues this step again. In the other states, None included, the answer goes out now.
    if (_requestState == RequestState::Sent || !_testVersionPending) {
        return;
    }
    _testVersionPending = false;
    MsgBuildInfo build;
    sendMessage(build);
    // `atoi` gives 0 for text that does not start with a number. With a build code of 57, a test
    // version of 57 sends 57, while 58 sends 0.
    const std::int32_t code = std::atoi(build.versionCode.c_str());
    MsgPlatformInt process(Msg_Process_Ads_Initialization, code == _values.testVersion ? code : 0);
    sendMessage(process);
}

void ConfigurationManager::resetDownloadInterval()
{
    _lastDownloadTime = now();
}

void ConfigurationManager::handleMessage(Message& message)
{
    if (message.id == Msg_Request_Test_Version) {
        _testVersionPending = true;
        processPostRequestResult();
    }
}

} // namespace kz2
