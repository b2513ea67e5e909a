/*
 * Tests the HTTP client against a real server on the loopback address, with frames run by hand. A
 * request is sent on the main thread, worked on by a network thread, and answered through the
 * scheduler's queue, so its callback runs only when a later frame is run. The fixture's fetch
 * drives that cycle and copies the response into a plain struct for checking. Successes, error
 * statuses, refused addresses, oversized bodies and timeouts all have to complete this way, never
 * inside the send.
 */
#include "SceneTestSupport.h"

#include "Net/HttpClient.h"
#include "Scene/Scheduler.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <thread>

namespace eng::test {
namespace {

// Bounds each wait for a reply, so that a lost one fails the test instead of hanging it.
constexpr auto ReplyDeadline = std::chrono::seconds(15);

// A loopback server on a free port, stopped with the test.
class LoopbackServer {
public:
    LoopbackServer()
    {
        _server.Get("/hello", [](const httplib::Request&, httplib::Response& reply) {
            reply.set_content("hello", "text/plain");
        });
        _server.Get("/missing", [](const httplib::Request&, httplib::Response& reply) {
            reply.status = 404;
            reply.set_content("gone", "text/plain");
        });
        _server.Get("/big", [](const httplib::Request&, httplib::Response& reply) {
            // One byte over the client's default limit, the smallest body that must be refused.
            reply.set_content(std::string(HttpClient::DefaultMaxResponseBytes + 1, 'x'), "text/plain");
        });
        _server.Get("/to-a-file", [](const httplib::Request&, httplib::Response& reply) {
            reply.set_redirect("file:///etc/hostname");
        });
        _server.Get("/slow", [](const httplib::Request&, httplib::Response& reply) {
            std::this_thread::sleep_for(std::chrono::seconds(3));
            reply.set_content("late", "text/plain");
        });
        _port = _server.bind_to_any_port("127.0.0.1");
        // Bound means listening: connections queue until the thread accepts them.
        _thread = std::thread([this] { _server.listen_after_bind(); });
    }
    // Stopping makes the listening call return, which lets the join finish. A thread still
    // joinable when destroyed would end the process.
    ~LoopbackServer()
    {
        _server.stop();
        _thread.join();
    }
    std::string url(const std::string& path) const
    {
        return "http://127.0.0.1:" + std::to_string(_port) + path;
    }

private:
    httplib::Server _server;
    int _port = 0;
    std::thread _thread;
};

// Holds copies of what the response offered inside its callback, so tests can check it after the
// response is gone.
struct Reply {
    bool succeeded = false;
    long code = 0;
    std::string body;
    std::string tag;
    std::uint64_t frame = 0;
};

class HttpClientTest : public DirectorTest {
protected:
    void SetUp() override
    {
        DirectorTest::SetUp();
        Director::getInstance()->runWithScene(Scene::create());
        frames(1);
    }
    void TearDown() override
    {
        // The client is shared between tests, so timeouts shortened by one must not reach the
        // next.
        auto* client = HttpClient::getInstance();
        client->setTimeoutForConnect(HttpClient::DefaultConnectTimeoutSeconds);
        client->setTimeoutForRead(HttpClient::DefaultReadTimeoutSeconds);
        DirectorTest::TearDown();
    }

    // Sends and runs frames until the reply arrives; the reply must not arrive inside `send`.
    std::optional<Reply> fetch(const std::string& url)
    {
        auto* director = Director::getInstance();
        std::optional<Reply> reply;
        auto* request = HttpRequest::create();
        request->setUrl(url);
        request->setTag("TAG");
        request->setResponseCallback([&reply, director](HttpClient*, HttpResponse* response) {
            reply = Reply {response->isSucceed(), response->getResponseCode(),
                response->getResponseDataString(), response->getHttpRequest()->getTag(),
                director->getTotalFrames()};
        });
        // Taken before the send, as the baseline that the frame of the reply must exceed.
        std::uint64_t sentInFrame = director->getTotalFrames();
        HttpClient::getInstance()->send(request);
        EXPECT_FALSE(reply) << "completed inside send";
        auto deadline = std::chrono::steady_clock::now() + ReplyDeadline;
        // Replies are delivered by running frames, so the loop has to run them rather than just
        // wait. The short sleep leaves the network thread time to work.
        while (!reply && std::chrono::steady_clock::now() < deadline) {
            frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (reply) {
            EXPECT_GT(reply->frame, sentInFrame);
        }
        // Holds for failures too: a finished request must not stay counted as pending.
        EXPECT_EQ(HttpClient::getInstance()->pendingRequestCount(), 0u);
        return reply;
    }
};

TEST(HttpUrl, OnlyHttpAndHttpsAreFetchable)
{
    struct Case {
        const char* url;
        bool fetchable;
    };
    // The scheme is matched without regard to case, but a host must follow it, and a leading space
    // is not trimmed away.
    const Case cases[] = {
        {"http://example.invalid/a", true},
        {"HTTPS://example.invalid/", true},
        {"https://", false},
        {"", false},
        {"file:///etc/passwd", false},
        {"ftp://example.invalid/", false},
        {"example.invalid/config.php", false},
        {" http://example.invalid/", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isFetchableUrl(c.url), c.fetchable) << c.url;
    }
}

TEST_F(HttpClientTest, RepliesArriveOnALaterFrameWithTheirStatus)
{
    LoopbackServer server;
    auto hello = fetch(server.url("/hello"));
    ASSERT_TRUE(hello);
    EXPECT_TRUE(hello->succeeded);
    EXPECT_EQ(hello->code, 200);
    EXPECT_EQ(hello->body, "hello");
    EXPECT_EQ(hello->tag, "TAG");

    auto missing = fetch(server.url("/missing"));
    ASSERT_TRUE(missing);
    // Success means more than a completed exchange: a 404 arrives with its code and body, yet does
    // not count as succeeded.
    EXPECT_FALSE(missing->succeeded);
    EXPECT_EQ(missing->code, 404);
    EXPECT_EQ(missing->body, "gone") << "the body of an error still arrives";
}

TEST_F(HttpClientTest, FailuresStillCompleteOnALaterFrame)
{
    LoopbackServer server;

    // A port that nothing listens on: bound, never listened on, and let go.
    std::string deadUrl;
    {
        int socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address {};
        // The port stays zero from the initialization, which asks the system to choose a free one;
        // getsockname then tells which it was.
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        ASSERT_EQ(::bind(socket, reinterpret_cast<sockaddr*>(&address), length), 0);
        ASSERT_EQ(::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length), 0);
        ::close(socket);
        deadUrl = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/";
    }
    // These fail at different stages: no usable address, a refused connection, a body over the
    // limit, and a redirect that leaves HTTP. The caller sees the same outcome for each.
    const std::string urls[] = {
        "",
        "file:///etc/hostname",
        "ftp://127.0.0.1/",
        deadUrl,
        server.url("/big"),
        server.url("/to-a-file"),
    };
    for (const auto& url : urls) {
        auto reply = fetch(url);
        ASSERT_TRUE(reply) << url;
        EXPECT_FALSE(reply->succeeded) << url;
        // For the oversized body this also rules out handing over the part received before the
        // limit.
        EXPECT_TRUE(reply->body.empty()) << url << " gave " << reply->body.size() << " bytes";
    }
}

TEST_F(HttpClientTest, AReplyReadyWithinTheFrameOfItsSendWaitsForTheNextFrame)
{
    auto* director = Director::getInstance();
    Scheduler* scheduler = director->getScheduler();
    std::uint64_t sentInFrame = 0;
    std::uint64_t repliedInFrame = 0;
    bool sent = false;
    bool postedWithinTheFrame = false;
    // Actions run before the queue: a send there, with its failure ready at once, is the tight case.
    // The frame is held until the network thread has queued the failure, however long that takes on
    // a loaded machine, so that the reply is surely ready within the frame of its send.
    director->getRunningScene()->runAction(ProbeAction::create([&] {
        // The action runs again on later frames, but only the first run may send.
        if (sent) {
            return;
        }
        sent = true;
        // No URL is set, so the request fails without needing a server.
        auto* request = HttpRequest::create();
        request->setResponseCallback(
            [&](HttpClient*, HttpResponse*) { repliedInFrame = director->getTotalFrames(); });
        sentInFrame = director->getTotalFrames();
        // Read before the send, so that any growth afterwards shows the failure has been queued.
        const std::size_t queuedBefore = scheduler->queuedFunctionCount();
        HttpClient::getInstance()->send(request);
        const auto deadline = std::chrono::steady_clock::now() + ReplyDeadline;
        while (!postedWithinTheFrame && std::chrono::steady_clock::now() < deadline) {
            postedWithinTheFrame = scheduler->queuedFunctionCount() > queuedBefore;
            std::this_thread::yield();
        }
    }));
    const auto deadline = std::chrono::steady_clock::now() + ReplyDeadline;
    // Zero stands for "no reply yet", so the callback's frame number also ends the loop.
    while (repliedInFrame == 0 && std::chrono::steady_clock::now() < deadline) {
        frames(1);
    }
    ASSERT_TRUE(sent);
    ASSERT_TRUE(postedWithinTheFrame) << "the network thread never queued the failure";
    EXPECT_GT(repliedInFrame, sentInFrame);
    // The action refers to locals of this test, so it must not run again once they are gone.
    director->getRunningScene()->stopAllActions();
}

// The server stalls for 3 seconds and the read timeout is 1. Ending in under 2.9 seconds shows
// that the timeout cut the wait short, not that the late reply came in.
TEST_F(HttpClientTest, ReadTimeoutEndsAStalledReply)
{
    LoopbackServer server;
    auto* client = HttpClient::getInstance();
    client->setTimeoutForConnect(1);
    client->setTimeoutForRead(1);
    auto started = std::chrono::steady_clock::now();
    auto reply = fetch(server.url("/slow"));
    ASSERT_TRUE(reply);
    EXPECT_FALSE(reply->succeeded);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(2900));
}

} // namespace
} // namespace eng::test
