/*
 * Puts a loopback TCP relay in front of a Unix-socket database server and, when armed, breaks one
 * client session at a COMMIT. The constructor binds a free port and runs acceptLoop on its own
 * thread. Each accepted connection gets a relay thread. That thread passes server bytes to the
 * client unchanged and cuts client bytes into whole protocol messages before forwarding them. All
 * relays read the shared m_cut, and the one that cuts resets it to None; m_cutDone tells the test
 * that a cut happened.
 */
#include "CommitCuttingProxy.h"

#include <arpa/inet.h>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>

namespace {

// This poll timeout bounds how long the accept and relay loops take to notice m_stopping.
constexpr int pollMs = 100;

bool sendAll(int socket, const char* data, size_t size)
{
    while (size > 0) {
        // send may write only part of the buffer. MSG_NOSIGNAL makes a closed peer return an error
        // instead of raising SIGPIPE.
        const ssize_t sent = ::send(socket, data, size, MSG_NOSIGNAL);
        if (sent <= 0)
            return false;
        data += sent;
        size -= size_t(sent);
    }
    return true;
}

quint32 bigEndian(const std::string& buffer, size_t at)
{
    return (quint32(quint8(buffer[at])) << 24) | (quint32(quint8(buffer[at + 1])) << 16) |
           (quint32(quint8(buffer[at + 2])) << 8) | quint32(quint8(buffer[at + 3]));
}

bool isCommit(const char* text)
{
    // Leading blanks are skipped and the match ignores case, so " commit" and "COMMIT" both count.
    while (*text == ' ' || *text == '\n' || *text == '\t')
        ++text;
    return ::strncasecmp(text, "commit", 6) == 0;
}

// What the client sends, cut into the protocol's messages: untyped until the
// start-up message, typed after it.
struct ClientStream {
    std::string buffer;
    bool started = false;

    // The next whole message, or empty.
    std::string next()
    {
        if (!started) {
            if (buffer.size() < 4)
                return {};
            // An untyped message starts with a length that counts itself, so a length of 8 means
            // the whole message is 8 bytes.
            const size_t length = bigEndian(buffer, 0);
            if (buffer.size() < length)
                return {};
            std::string message = buffer.substr(0, length);
            buffer.erase(0, length);
            // An SSL or GSS request is answered by one byte; the start-up follows.
            const quint32 code = length >= 8 ? bigEndian(message, 4) : 0;
            if (code != 80877103 && code != 80877104)
                started = true;
            return message;
        }
        if (buffer.size() < 5)
            return {};
        // A typed message has one type byte before a length that counts itself but not that byte,
        // so a 'Q' with length 12 spans 13 bytes.
        const size_t length = 1 + bigEndian(buffer, 1);
        if (buffer.size() < length)
            return {};
        std::string message = buffer.substr(0, length);
        buffer.erase(0, length);
        return message;
    }
};

// A simple query COMMIT, or the Parse of one (the extended protocol).
bool commitMessage(const std::string& message)
{
    if (message.size() < 6)
        return false;
    if (message[0] == 'Q')
        return isCommit(message.c_str() + 5);
    if (message[0] == 'P') {
        // In a Parse, a null-terminated statement name comes first and the query text follows it.
        const char* name = message.c_str() + 5;
        return isCommit(name + std::strlen(name) + 1);
    }
    return false;
}

} // namespace

CommitCuttingProxy::CommitCuttingProxy(const QString& serverSocketPath)
    : m_serverSocketPath(serverSocketPath)
{
    // The zeroed address leaves port 0, so the system picks a free port, which getsockname then
    // reads back.
    m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (m_listener < 0 ||
        ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(m_listener, 16) != 0 ||
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return;
    m_port = ntohs(address.sin_port);
    m_acceptor = std::thread([this] { acceptLoop(); });
}

CommitCuttingProxy::~CommitCuttingProxy()
{
    // The acceptor is joined first, so no relay is added once the mutex is taken. Each relay sees
    // m_stopping soon after and returns.
    m_stopping = true;
    if (m_acceptor.joinable())
        m_acceptor.join();
    if (m_listener >= 0)
        ::close(m_listener);
    const std::lock_guard lock(m_mutex);
    for (std::thread& relay : m_relays)
        relay.join();
}

void CommitCuttingProxy::acceptLoop()
{
    while (!m_stopping) {
        pollfd waiting{m_listener, POLLIN, 0};
        if (::poll(&waiting, 1, pollMs) <= 0)
            continue;
        const int client = ::accept(m_listener, nullptr, nullptr);
        if (client < 0)
            continue;
        const std::lock_guard lock(m_mutex);
        m_relays.emplace_back([this, client] { relay(client); });
    }
}

void CommitCuttingProxy::relay(int client)
{
    const int server = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray path = m_serverSocketPath.toLocal8Bit();
    // Copying at most size minus one bytes into the zeroed address keeps the path null-terminated.
    std::strncpy(address.sun_path, path.constData(), sizeof address.sun_path - 1);
    if (server < 0 ||
        ::connect(server, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(client);
        if (server >= 0)
            ::close(server);
        return;
    }
    ClientStream stream;
    // This is set when the armed COMMIT came as a Parse. The extended protocol runs it only at the
    // next Sync, so the cut waits for that 'S' message.
    bool cutAtSync = false;
    // The server is given time to commit what it was passed, then both ends go.
    const auto cutAfterPassing = [this] {
        // Disarming before the sleep keeps other relays from cutting a second session while this
        // one waits.
        m_cut = Cut::None;
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        m_cutDone = true;
        return false;
    };
    bool open = true;
    char chunk[16384];
    while (open && !m_stopping) {
        pollfd both[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
        if (::poll(both, 2, pollMs) <= 0)
            continue;
        // Server-to-client bytes pass unparsed; a hang-up reads 0 and ends the relay.
        if (both[1].revents & (POLLIN | POLLHUP | POLLERR)) {
            const ssize_t got = ::recv(server, chunk, sizeof chunk, 0);
            open = got > 0 && sendAll(client, chunk, size_t(got));
        }
        if (!open || !(both[0].revents & (POLLIN | POLLHUP | POLLERR)))
            continue;
        const ssize_t got = ::recv(client, chunk, sizeof chunk, 0);
        if (got <= 0)
            break;
        stream.buffer.append(chunk, size_t(got));
        for (std::string message = stream.next(); open && !message.empty();
             message = stream.next()) {
            const Cut cut = m_cut;
            if (cut != Cut::None && stream.started && commitMessage(message)) {
                if (cut == Cut::BeforeCommit) {
                    m_cut = Cut::None;
                    m_cutDone = true;
                    // The COMMIT is dropped and both sockets close, so the server never receives
                    // it.
                    open = false;
                    break;
                }
                cutAtSync = message[0] == 'P';
                open = sendAll(server, message.data(), message.size());
                if (!cutAtSync)
                    open = cutAfterPassing();
                continue;
            }
            open = sendAll(server, message.data(), message.size());
            if (open && cutAtSync && message[0] == 'S')
                open = cutAfterPassing();
        }
    }
    ::close(client);
    ::close(server);
}
