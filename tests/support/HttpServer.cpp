/*
 * Listens on a loopback port and answers requests from a table of handlers keyed by path. The
 * acceptor thread gives each accepted connection a thread of its own, which reads the request,
 * records its path, runs the handler and closes the connection. The setup methods only fill the
 * table, so a path can be set or replaced while the server runs. One mutex guards the table and
 * the recorded paths, and one stop token ends the waits of all these threads.
 */
#include "tests/support/HttpServer.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

namespace dorvane::test {
namespace {

// Answers false when the server stops first.
bool await(int socket, short event, const std::stop_token& stop) {
    constexpr int kNapMilliseconds = 10;
    pollfd wanted{socket, event, 0};
    while (!stop.stop_requested()) {
        // An error or a hang-up also counts as ready, and the send or recv that follows reports
        // it. The short timeout lets a stop be noticed within about 10 ms.
        if (poll(&wanted, 1, kNapMilliseconds) > 0) return true;
    }
    return false;
}

bool sendAll(int connection, std::string_view bytes, const std::stop_token& stop) {
    while (!bytes.empty()) {
        if (!await(connection, POLLOUT, stop)) return false;
        // MSG_NOSIGNAL turns a client that has hung up into an error here instead of a SIGPIPE
        // that would end the test program. MSG_DONTWAIT sends only what fits, so a large body goes
        // out in pieces and cannot block past a stop.
        const ssize_t sent = send(connection, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent <= 0) return false;
        bytes.remove_prefix(sent);
    }
    return true;
}

// Empty when the client gives up first.
std::string readPath(int connection, const std::stop_token& stop) {
    std::string request;
    while (request.find("\r\n\r\n") == std::string::npos) {
        std::array<char, 1024> block{};
        const ssize_t size =
            await(connection, POLLIN, stop) ? recv(connection, block.data(), block.size(), 0) : 0;
        if (size <= 0) return "";
        request.append(block.data(), size);
    }
    // In "GET /a HTTP/1.1" the first space is at 3, so start is 4, the next space is at 6, and the
    // result is "/a".
    const std::size_t start = request.find(' ') + 1;
    return request.substr(start, request.find(' ', start) - start);
}

std::string response(int status, const std::string& body, const std::string& headers = "") {
    return "HTTP/1.1 " + std::to_string(status) + " Status\r\nConnection: close\r\n" + headers +
           "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

}  // namespace

HttpServer::HttpServer() : listener_(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    setenv("no_proxy", "*", 1);

    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    auto* generic = reinterpret_cast<sockaddr*>(&address);
    socklen_t size = sizeof address;
    // The port is still 0, so bind picks a free one; getsockname writes it into `address`, where
    // the probe and host_ find it.
    if (listener_ < 0 || bind(listener_, generic, size) != 0 || listen(listener_, SOMAXCONN) != 0 ||
        getsockname(listener_, generic, &size) != 0) {
        throw std::runtime_error("cannot listen on the loopback interface");
    }
    // An interface that is down still takes the bind, and then refuses every connection.
    const int probe = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const bool reached = probe >= 0 && connect(probe, generic, size) == 0;
    if (probe >= 0) close(probe);
    if (!reached) {
        close(listener_);
        throw std::runtime_error("the loopback interface is down, and these tests need it");
    }
    // Takes the probe out of the queue, so that the acceptor never sees it as a client.
    close(accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC));
    host_ = "127.0.0.1:" + std::to_string(ntohs(address.sin_port));
    acceptor_ = std::jthread([this](const std::stop_token& stop) { acceptConnections(stop); });
}

HttpServer::~HttpServer() {
    acceptor_.request_stop();
    // Returns only when the connection threads have ended too, since acceptConnections() joins
    // them as its vector goes. Until then they use the members, and the acceptor polls the
    // listener.
    acceptor_.join();
    close(listener_);
}

void HttpServer::becomeWebHost() const {
    setenv("DORVANE_WEB_HOST", host_.c_str(), 1);
}

void HttpServer::serve(const std::string& path, const std::string& body, int status) {
    sendRaw(path, response(status, body));
}

void HttpServer::redirect(const std::string& path, const std::string& location) {
    sendRaw(path, response(302, "", "Location: " + location + "\r\n"));
}

void HttpServer::sendRaw(const std::string& path, std::string bytes) {
    route(path,
          [bytes = std::move(bytes)](int connection, const auto& stop) { sendAll(connection, bytes, stop); });
}

void HttpServer::stall(const std::string& path) {
    // The request has been read by now, so this wait ends when the client hangs up or sends more,
    // or the server stops.
    route(path, [](int connection, const auto& stop) { await(connection, POLLIN, stop); });
}

void HttpServer::flood(const std::string& path) {
    route(path, [](int connection, const auto& stop) {
        const std::string block(16384, ' ');
        // Without a Content-Length the body lasts until the connection closes. The spaces after {}
        // keep it valid JSON however much is read.
        bool open = sendAll(connection, "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n{}", stop);
        while (open) open = sendAll(connection, block, stop);
    });
}

std::vector<std::string> HttpServer::requests() const {
    const std::scoped_lock lock(mutex_);
    return requests_;
}

void HttpServer::route(const std::string& path, Handler handler) {
    const std::scoped_lock lock(mutex_);
    routes_[path] = std::move(handler);
}

void HttpServer::acceptConnections(const std::stop_token& stop) {
    std::vector<std::jthread> connections;
    while (await(listener_, POLLIN, stop)) {
        const int connection = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) continue;
        connections.emplace_back([this, connection, stop] {
            answer(connection, stop);
            close(connection);
        });
    }
}

void HttpServer::answer(int connection, const std::stop_token& stop) {
    const std::string path = readPath(connection, stop);
    if (path.empty()) return;
    // The handler is copied under the lock but runs outside it, so a stalled path holds up neither
    // requests() nor other connections.
    Handler handler;
    {
        const std::scoped_lock lock(mutex_);
        requests_.push_back(path);
        if (routes_.contains(path)) handler = routes_[path];
    }
    if (handler) {
        handler(connection, stop);
    } else {
        sendAll(connection, response(404, "not found"), stop);
    }
}

}  // namespace dorvane::test
