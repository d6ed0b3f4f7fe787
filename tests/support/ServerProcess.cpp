/*
 * Helpers for tests that run their own PostgreSQL: finding a free loopback port, writing files,
 * making a folder the postgres account can write, and running tools, as postgres when the test
 * runs as root. Each function that can fail returns an empty string on success and a description
 * of the failure otherwise.
 */
#include "ServerProcess.h"

#include <QFile>
#include <QProcess>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace server_process {

bool isRoot()
{
    // Root means an effective user id of 0.
    return ::geteuid() == 0;
}

int freePort()
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0)
        return 0;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    // Binding to port 0 lets the system choose a port, which getsockname reads back. The socket is
    // closed before returning, so the port was free only at that moment, and 0 means none could be
    // had.
    if (::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(s);
    return port;
}

QString writeFile(const QString& path, const QByteArray& content, QIODevice::OpenMode mode)
{
    QFile file(path);
    if (!file.open(mode) || file.write(content) != content.size())
        return QStringLiteral("cannot write ") + path;
    return {};
}

QString makeServerFolder(std::unique_ptr<QTemporaryDir>& folder, const QString& base,
                         const QString& pattern)
{
    folder = std::make_unique<QTemporaryDir>(base + u'/' + pattern);
    // As root, the folder under base is given to postgres and checked for writability as postgres;
    // if any of these steps fails, a folder under /tmp is made instead.
    if (isRoot() &&
        (!folder->isValid() || !run("chown", {"postgres:", folder->path()}, false).isEmpty() ||
         !run("test", {"-w", folder->path()}, true).isEmpty()))
        folder = std::make_unique<QTemporaryDir>(QStringLiteral("/tmp/") + pattern);
    if (!folder->isValid())
        return QStringLiteral("no folder for the server");
    // Whichever folder remains is given to postgres, the one under base for a second time.
    if (isRoot())
        return run("chown", {"postgres:", folder->path()}, false);
    return {};
}

QString run(const QString& program, const QStringList& arguments, bool asServerOwner)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    // runuser switches to postgres, and / is a working directory postgres can enter.
    if (asServerOwner && isRoot()) {
        process.setWorkingDirectory(QStringLiteral("/"));
        process.start(QStringLiteral("runuser"),
                      QStringList{"-u", "postgres", "--", program} + arguments);
    } else {
        process.start(program, arguments);
    }
    // Waits up to two minutes; a timeout, a crash and a nonzero exit all count as failure,
    // reported with the command line, its merged output and the process's error text.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        return program + u' ' + arguments.join(u' ') + u'\n' +
               QString::fromLocal8Bit(process.readAll()) + process.errorString();
    }
    return {};
}

} // namespace server_process
