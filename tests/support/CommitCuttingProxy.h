#pragma once

#include <QString>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// A relay on 127.0.0.1 to the test server's Unix socket that can break a
// session at its next COMMIT: after passing it on (the server keeps the unit,
// the client never hears so) or before (the server never sees it). One cut,
// then it relays as before; connections made after the cut pass untouched.
class CommitCuttingProxy {
public:
    enum class Cut { None, AfterCommit, BeforeCommit };

    explicit CommitCuttingProxy(const QString& serverSocketPath);
    ~CommitCuttingProxy();
    CommitCuttingProxy(const CommitCuttingProxy&) = delete;
    CommitCuttingProxy& operator=(const CommitCuttingProxy&) = delete;

    int port() const { return m_port; }
    void arm(Cut cut) { m_cut = cut; }
    bool cutDone() const { return m_cutDone; }

private:
    void acceptLoop();
    void relay(int client);

    QString m_serverSocketPath;
    int m_listener = -1;
    int m_port = 0;
    std::atomic<Cut> m_cut{Cut::None};
    std::atomic<bool> m_cutDone{false};
    std::atomic<bool> m_stopping{false};
    std::thread m_acceptor;
    std::mutex m_mutex;
    std::vector<std::thread> m_relays;
};
