/*
 * Fetches URLs on background threads and hands the replies back through the director's scheduler.
 * send copies what the transfer needs into a Job and keeps the request itself in inFlight; a
 * thread in run takes the job, performs it with libcurl and posts the Result, and deliver finds
 * the request again by its id and calls the callback. Only the id crosses between threads, so
 * reference counts stay on the main thread. The mutex guards the job queue alone, the time-outs
 * are atomics, and inFlight and nextId belong to the main thread.
 */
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
    std::string url;
    long connectTimeoutSeconds = 0;
    long readTimeoutSeconds = 0;
};

// The defaults describe a failure with no status, so perform can return early with an untouched
// result.
struct Result {
    bool succeeded = false;
    long code = 0;
    std::vector<char> data;
};

struct Download {
    std::vector<char>* data = nullptr;
    std::size_t limit = 0;
    bool overflowed = false;
};

// libcurl's write callback, called once for each piece of the body. Returning a count other than
// the one offered makes libcurl abort with a write error. A body of exactly the limit passes; one
// byte more sets overflowed.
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

// libcurl keeps the address of download, so it must outlive the transfer; perform holds it on its
// stack until the handle is cleaned up.
void configure(CURL* curl, const Job& job, Download& download)
{
    curl_easy_setopt(curl, CURLOPT_URL, job.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, FetchableSchemes);
    // Redirect targets come from the server and never pass through isFetchableUrl, so their
    // schemes are limited here.
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, FetchableSchemes);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, MaxRedirects);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 makes libcurl also match the certificate's name against the host.
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    // Timers by signal do not mix with threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, job.connectTimeoutSeconds);
    // This limit covers the whole transfer, connecting included, so the two times are added: the
    // defaults give 30 + 60 = 90 seconds, even if data is still arriving.
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, job.connectTimeoutSeconds + job.readTimeoutSeconds);
    // Stops early when the server announces too large a size; collect enforces the same bound when
    // no size was announced.
    curl_easy_setopt(
        curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(HttpClient::DefaultMaxResponseBytes));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &download);
}

Result perform(const Job& job)
{
    Result result;
    // No server address, or one that is not http or https, fails without a connection.
    if (!isFetchableUrl(job.url)) {
        return result;
    }
    CURL* curl = curl_easy_init();
    if (!curl) {
        return result;
    }
    Download download {&result.data, HttpClient::DefaultMaxResponseBytes};
    configure(curl, job, download);
    CURLcode code = curl_easy_perform(curl);
    // Must be read before the cleanup frees the handle. It is read after a failed transfer too, so
    // a reply cut off midway can carry status 200 and still not count as succeeded.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.code);
    curl_easy_cleanup(curl);

    if (download.overflowed || code != CURLE_OK) {
        // A cut-off or oversized reply is no reply.
        result.data.clear();
    } else {
        // A completed exchange with another status, such as 404, is not a success but keeps its
        // code and body.
        result.succeeded = result.code >= SuccessFirst && result.code <= SuccessLast;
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
    // libcurl's global set-up has to be complete before other threads use it, so it precedes the
    // loop that starts them.
    curl_global_init(CURL_GLOBAL_DEFAULT);
    for (int i = 0; i < NetworkThreads; ++i) {
        // The threads loop forever and use this object without owning it, which relies on the
        // instance never being destroyed.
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
            // The condition is tested before sleeping and after each wake-up, so neither a job
            // queued before the wait nor a spurious wake-up is mishandled.
            wake.wait(lock, [this] { return !jobs.empty(); });
            job = std::move(jobs.front());
            jobs.pop_front();
        }
        // Runs outside the lock, so a slow transfer holds up neither send nor the other threads.
        post(client, job.id, job.sentInFrame, perform(job));
    }
}

// Called first from a network thread, and again from the scheduled function while the frame count
// has not moved on. A request sent in frame 10 is put back while the count is 10 and delivered
// once it reads 11.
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
    // Taken out of the list before the callback runs, since the callback may call send and so grow
    // or reallocate inFlight. The local reference keeps the request alive meanwhile, and
    // pendingRequestCount no longer includes it.
    RefPtr<HttpRequest> request = std::move(found->second);
    inFlight.erase(found);
    RefPtr<HttpResponse> response = HttpResponse::create(request);
    response->setSucceed(result.succeeded);
    response->setResponseCode(result.code);
    response->setResponseData(std::move(result.data));
    // A copy: the callback may drop the request's last other holder.
    if (auto callback = request->getResponseCallback()) {
        callback(client, response.get());
    }
}

// A null request is ignored. Sending the same request twice is two independent transfers, each
// with its own id and its own callback call.
void HttpClient::send(HttpRequest* request)
{
    if (!request) {
        return;
    }
    Job job;
    job.id = ++_state->nextId;
    job.sentInFrame = Director::getInstance()->getTotalFrames();
    job.url = request->getUrl();
    job.connectTimeoutSeconds = _state->connectTimeout.load();
    job.readTimeoutSeconds = _state->readTimeout.load();
    // This reference lets the caller drop the request straight after sending.
    _state->inFlight.emplace_back(job.id, request);
    {
        std::lock_guard lock(_state->mutex);
        _state->jobs.push_back(std::move(job));
    }
    _state->wake.notify_one();
}

void HttpClient::setTimeoutForConnect(int seconds)
{
    // Never below 1, because libcurl takes 0 as its own default here and, for the whole transfer,
    // as no limit.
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

std::size_t HttpClient::pendingRequestCount() const
{
    // Reads the list without a lock, so this is for the main thread only.
    return _state->inFlight.size();
}

} // namespace eng
