#pragma once

#include <QIODevice>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

// What the tests that start PostgreSQL servers of their own share: Debian's
// server programs, a free port on 127.0.0.1, a folder the server's owner may
// write, and running a tool as that owner.
namespace server_process {

inline const QString pgBin = QStringLiteral("/usr/lib/postgresql/15/bin/");

bool isRoot();

// A port nothing listens on now: the one the system gives a socket bound to 0.
int freePort();

// Empty when written; otherwise what failed.
QString writeFile(const QString& path, const QByteArray& content, QIODevice::OpenMode mode);

// Makes `folder` a new folder for a server under `base`, named after
// `pattern`'s XXXXXX. As root the server runs as postgres, which must write it:
// the folder under `base` when it can, one under /tmp when the clone sits in a
// private home. Empty when all went well; otherwise what failed.
QString makeServerFolder(std::unique_ptr<QTemporaryDir>& folder, const QString& base,
                         const QString& pattern);

// Runs a tool, as postgres when the test runs as root (from /, which postgres
// may enter); empty on success, else the command and what it printed.
QString run(const QString& program, const QStringList& arguments, bool asServerOwner);

} // namespace server_process
