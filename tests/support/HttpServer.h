// A real HTTP server on the loopback interface, with a thread for each connection. It can behave badly on
// demand. A path that was not set up answers 404.
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

namespace dorvane::test {

class HttpServer {
public:
    static constexpr const char* kFeedPath = "/recommend/more_android.json";

    HttpServer();
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    std::string url(const std::string& path) const { return "http://" + host_ + path; }
    // Makes the game fetch its feed from here.
    void becomeWebHost() const;

    void serve(const std::string& path, const std::string& body, int status = 200);
    void redirect(const std::string& path, const std::string& location);
    // Sends exactly these bytes and hangs up.
    void sendRaw(const std::string& path, std::string bytes);
    // Never answers.
    void stall(const std::string& path);
    // Sends a body without end.
    void flood(const std::string& path);

    // The paths asked for so far, in order.
    std::vector<std::string> requests() const;

private:
    using Handler = std::function<void(int connection, const std::stop_token& stop)>;

    void route(const std::string& path, Handler handler);
    void acceptConnections(const std::stop_token& stop);
    void answer(int connection, const std::stop_token& stop);

    int listener_;
    std::string host_;
    mutable std::mutex mutex_;
    std::map<std::string, Handler> routes_;
    std::vector<std::string> requests_;
    std::jthread acceptor_;
};

}  // namespace dorvane::test
