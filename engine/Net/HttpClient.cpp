#include "Net/HttpClient.h"

#include "Scene/Director.h"
#include "Scene/Scheduler.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace eng {
namespace {

constexpr long MaxRedirects = 5;
constexpr const char* FetchableSchemes = "http,https";
constexpr long SuccessFirst = 200;
constexpr long SuccessLast = 299;
// A stalled server holds one thread until its time-outs end; the others keep serving.
constexpr int NetworkThreads = 4;

// What the network thread needs: copied on the main thread, so it never touches a counted object.
struct Job {
    std::uint64_t id = 0;
    std::uint64_t sentInFrame = 0; // the director's frame count at the send
    HttpRequest::Type type = HttpRequest::Type::Get;
    std::string url;
    std::string data;
    std::vector<std::string> headers;
    long connectTimeoutSeconds = 0;
    long readTimeoutSeconds = 0;
    std::size_t maxResponseBytes = 0;
};

struct Result {
    bool succeeded = false;
    long code = 0;
    std::vector<char> data;
    std::string error;
};

struct Download {
    std::vector<char>* data = nullptr;
    std::size_t limit = 0;
    bool overflowed = false;
};

std::size_t collect(char* bytes, std::size_t size, std::size_t count, void* user)
{
    auto* download = static_cast<Download*>(user);
    std::size_t length = size * count;
    if (download->data->size() + length > download->limit) {
        download->overflowed = true;
        return 0; // stops the transfer
    }
    download->data->insert(download->data->end(), bytes, bytes + length);
    return length;
}

struct CurlHeaders {
    curl_slist* list = nullptr;
    ~CurlHeaders() { curl_slist_free_all(list); }
};

void configure(CURL* curl, const Job& job, Download& download, CurlHeaders& headers, char* errorBuffer)
{
    curl_easy_setopt(curl, CURLOPT_URL, job.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, FetchableSchemes);
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, FetchableSchemes);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, MaxRedirects);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    // Timers by signal do not mix with threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, job.connectTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, job.connectTimeoutSeconds + job.readTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(job.maxResponseBytes));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &download);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    if (job.type == HttpRequest::Type::Post) {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(job.data.size()));
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, job.data.c_str());
    }
    for (const auto& line : job.headers) {
        headers.list = curl_slist_append(headers.list, line.c_str());
    }
    if (headers.list) {
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers.list);
    }
}

Result perform(const Job& job)
{
    Result result;
    if (job.url.empty()) {
        result.error = "no server address";
        return result;
    }
    if (!isFetchableUrl(job.url)) {
        result.error = "only http and https addresses are fetched";
        return result;
    }
    CURL* curl = curl_easy_init();
    if (!curl) {
        result.error = "the network library could not start";
        return result;
    }
    char errorBuffer[CURL_ERROR_SIZE] = {};
    Download download {&result.data, job.maxResponseBytes};
    CurlHeaders headers;
    configure(curl, job, download, headers, errorBuffer);
    CURLcode code = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.code);
    curl_easy_cleanup(curl);

    if (download.overflowed || code == CURLE_FILESIZE_EXCEEDED) {
        result.error = "the reply is larger than the bound";
        result.data.clear();
    } else if (code != CURLE_OK) {
        result.error = errorBuffer[0] ? errorBuffer : curl_easy_strerror(code);
        result.data.clear();
    } else if (result.code < SuccessFirst || result.code > SuccessLast) {
        result.error = "the server answered " + std::to_string(result.code);
    } else {
        result.succeeded = true;
    }
    return result;
}

} // namespace

bool isFetchableUrl(std::string_view url)
{
    auto startsWith = [url](std::string_view prefix) {
        return url.size() > prefix.size()
            && std::equal(prefix.begin(), prefix.end(), url.begin(),
                [](char a, char b) { return std::tolower(static_cast<unsigned char>(b)) == a; });
    };
    return startsWith("http://") || startsWith("https://");
}

HttpRequest* HttpRequest::create()
{
    return createAutoreleased<HttpRequest>();
}

HttpResponse* HttpResponse::create(HttpRequest* request)
{
    return createAutoreleased<HttpResponse>(request);
}

bool HttpResponse::init(HttpRequest* request)
{
    _request = request;
    return true;
}

struct HttpClient::State {
    std::atomic<int> connectTimeout {DefaultConnectTimeoutSeconds};
    std::atomic<int> readTimeout {DefaultReadTimeoutSeconds};
    std::atomic<std::size_t> maxResponseBytes {DefaultMaxResponseBytes};

    // Main thread only: the requests in flight, held until delivered.
    std::vector<std::pair<std::uint64_t, RefPtr<HttpRequest>>> inFlight;
    std::uint64_t nextId = 0;

    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Job> jobs;

    void run(HttpClient* client);
    void post(HttpClient* client, std::uint64_t id, std::uint64_t sentInFrame, Result result);
    void deliver(HttpClient* client, std::uint64_t id, Result result);
};

HttpClient* HttpClient::getInstance()
{
    // Never destroyed: its thread may be waiting in the network library at process exit.
    static auto* client = new HttpClient();
    return client;
}

HttpClient::HttpClient()
    : _state(std::make_unique<State>())
{
    curl_global_init(CURL_GLOBAL_DEFAULT);
    for (int i = 0; i < NetworkThreads; ++i) {
        std::thread([this] { _state->run(this); }).detach();
    }
}

HttpClient::~HttpClient() = default;

void HttpClient::State::run(HttpClient* client)
{
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex);
            wake.wait(lock, [this] { return !jobs.empty(); });
            job = std::move(jobs.front());
            jobs.pop_front();
        }
        post(client, job.id, job.sentInFrame, perform(job));
    }
}

void HttpClient::State::post(HttpClient* client, std::uint64_t id, std::uint64_t sentInFrame, Result result)
{
    Director::getInstance()->getScheduler()->performFunctionInNextFrame(
        [this, client, id, sentInFrame, result = std::move(result)]() mutable {
            // A reply that is ready within the frame of its send waits for the next one.
            if (Director::getInstance()->getTotalFrames() <= sentInFrame) {
                post(client, id, sentInFrame, std::move(result));
            } else {
                deliver(client, id, std::move(result));
            }
        });
}

void HttpClient::State::deliver(HttpClient* client, std::uint64_t id, Result result)
{
    auto found = std::find_if(
        inFlight.begin(), inFlight.end(), [id](const auto& entry) { return entry.first == id; });
    if (found == inFlight.end()) {
        return;
    }
    RefPtr<HttpRequest> request = std::move(found->second);
    inFlight.erase(found);
    RefPtr<HttpResponse> response = HttpResponse::create(request);
    response->setSucceed(result.succeeded);
    response->setResponseCode(result.code);
    response->setResponseData(std::move(result.data));
    response->setErrorBuffer(result.error);
    // A copy: the callback may drop the request's last other holder.
    if (auto callback = request->getResponseCallback()) {
        callback(client, response.get());
    }
}

void HttpClient::send(HttpRequest* request)
{
    if (!request) {
        return;
    }
    Job job;
    job.id = ++_state->nextId;
    job.sentInFrame = Director::getInstance()->getTotalFrames();
    job.type = request->getRequestType();
    job.url = request->getUrl();
    job.data = request->getRequestData();
    job.headers = request->getHeaders();
    job.connectTimeoutSeconds = _state->connectTimeout.load();
    job.readTimeoutSeconds = _state->readTimeout.load();
    job.maxResponseBytes = _state->maxResponseBytes.load();
    _state->inFlight.emplace_back(job.id, request);
    {
        std::lock_guard lock(_state->mutex);
        _state->jobs.push_back(std::move(job));
    }
    _state->wake.notify_one();
}

void HttpClient::setTimeoutForConnect(int seconds)
{
    _state->connectTimeout = std::max(seconds, 1);
}

int HttpClient::getTimeoutForConnect() const
{
    return _state->connectTimeout;
}

void HttpClient::setTimeoutForRead(int seconds)
{
    _state->readTimeout = std::max(seconds, 1);
}

int HttpClient::getTimeoutForRead() const
{
    return _state->readTimeout;
}

void HttpClient::setMaxResponseBytes(std::size_t bytes)
{
    _state->maxResponseBytes = bytes;
}

std::size_t HttpClient::pendingRequestCount() const
{
    return _state->inFlight.size();
}

} // namespace eng
