#pragma once

#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace kz2::test {

// How the server answers every request.
enum class Answer {
    Body, // status 200 and the body
    Status, // the status and the body
    Stall, // nothing until the server stops
};

// A web server on a free loopback port, for the checks of the game's requests. It records the target
// (path and query) of every request and answers all of them alike.
class LoopbackServer {
public:
    static constexpr auto LongestStall = std::chrono::seconds(10);

    LoopbackServer()
    {
        _server.Get(".*", [this](const httplib::Request& request, httplib::Response& reply) {
            std::unique_lock lock(_mutex);
            _targets.push_back(request.target);
            if (_answer == Answer::Stall) {
                _released.wait_for(lock, LongestStall, [this] { return _stopping; });
                return;
            }
            reply.status = _answer == Answer::Status ? _status : 200;
            reply.set_content(_byTarget ? _byTarget(request.target) : _body, "text/plain");
        });
        _port = _server.bind_to_any_port("127.0.0.1");
        // Bound means listening: connections queue until the thread accepts them.
        _thread = std::thread([this] { _server.listen_after_bind(); });
    }
    ~LoopbackServer()
    {
        {
            std::lock_guard lock(_mutex);
            _stopping = true;
        }
        _released.notify_all();
        _server.stop();
        _thread.join();
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    void answer(Answer answer, std::string body = {}, int status = 200)
    {
        std::lock_guard lock(_mutex);
        _answer = answer;
        _body = std::move(body);
        _status = status;
        _byTarget = nullptr;
    }
    // Status 200 and a body chosen by the request's target, for a server that tells its pages apart.
    void answerBy(std::function<std::string(const std::string& target)> body)
    {
        std::lock_guard lock(_mutex);
        _answer = Answer::Body;
        _byTarget = std::move(body);
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(_port); }
    std::vector<std::string> targets() const
    {
        std::lock_guard lock(_mutex);
        return _targets;
    }

private:
    httplib::Server _server;
    int _port = 0;
    std::thread _thread;
    mutable std::mutex _mutex;
    std::condition_variable _released;
    bool _stopping = false;
    Answer _answer = Answer::Body;
    std::string _body;
    int _status = 200;
    std::vector<std::string> _targets;
    std::function<std::string(const std::string&)> _byTarget;
};

// An address on which nothing listens: a port bound, never listened on, and let go.
inline std::string refusingUrl()
{
    int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    const bool bound = ::bind(socket, reinterpret_cast<sockaddr*>(&address), length) == 0
        && ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) == 0;
    ::close(socket);
    if (!bound) {
        throw std::runtime_error("no free loopback port");
    }
    return "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port));
}

} // namespace kz2::test
