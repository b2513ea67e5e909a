#pragma once

#include "Base/Ref.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class HttpClient;
class HttpResponse;

// One HTTP request. Made and read on the main thread; the client copies what it sends.
class HttpRequest : public Ref {
public:
    enum class Type { Get };
    using Callback = std::function<void(HttpClient*, HttpResponse*)>;

    static HttpRequest* create();
    bool init() { return true; }

    void setRequestType(Type type) { _type = type; }
    Type getRequestType() const { return _type; }
    void setUrl(std::string_view url) { _url = url; }
    const std::string& getUrl() const { return _url; }
    void setTag(std::string_view tag) { _tag = tag; }
    const std::string& getTag() const { return _tag; }
    void setResponseCallback(Callback callback) { _callback = std::move(callback); }
    const Callback& getResponseCallback() const { return _callback; }

private:
    Type _type = Type::Get;
    std::string _url;
    std::string _tag;
    Callback _callback;
};

// What came back. Succeeded means the exchange completed with a 2xx status; the code is the
// server's status (0 when none arrived).
class HttpResponse : public Ref {
public:
    static HttpResponse* create(HttpRequest* request);
    bool init(HttpRequest* request);

    HttpRequest* getHttpRequest() const { return _request.get(); }
    bool isSucceed() const { return _succeeded; }
    long getResponseCode() const { return _code; }
    std::string getResponseDataString() const { return {_data.begin(), _data.end()}; }

    void setSucceed(bool succeeded) { _succeeded = succeeded; }
    void setResponseCode(long code) { _code = code; }
    void setResponseData(std::vector<char> data) { _data = std::move(data); }

private:
    RefPtr<HttpRequest> _request;
    bool _succeeded = false;
    long _code = 0;
    std::vector<char> _data;
};

// Only these schemes are fetched: a URL from a setting or a reply never reaches a file or another protocol.
bool isFetchableUrl(std::string_view url);

// The shared client. Requests run on a few network threads; every one completes on a later
// frame through the main-thread queue, never inside `send`: also on failure, for a refused URL and
// with no server set. Certificates are checked, and a reply larger than the bound fails.
class HttpClient {
public:
    static constexpr int DefaultConnectTimeoutSeconds = 30;
    static constexpr int DefaultReadTimeoutSeconds = 60;
    // A reply larger than this fails.
    static constexpr std::size_t DefaultMaxResponseBytes = 4 * 1024 * 1024;

    static HttpClient* getInstance();

    void send(HttpRequest* request);
    // The same: requests never wait for one another's frame.
    void sendImmediate(HttpRequest* request) { send(request); }

    // Process-wide; a request takes the values in force when it is sent.
    void setTimeoutForConnect(int seconds);
    int getTimeoutForConnect() const;
    void setTimeoutForRead(int seconds);
    int getTimeoutForRead() const;

    // Requests sent and not yet delivered.
    std::size_t pendingRequestCount() const;

    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

private:
    HttpClient();
    ~HttpClient();
    struct State;
    std::unique_ptr<State> _state;
};

} // namespace eng
