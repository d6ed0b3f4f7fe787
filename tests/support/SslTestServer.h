#pragma once

#include <QString>
#include <QTemporaryDir>
#include <memory>

// A PostgreSQL server of the test's own on 127.0.0.1 with encryption on: a
// throw-away cluster with the built-in account and an empty vesna_dev, and
// certificates made with openssl. The server's certificate names localhost
// only and is signed by `authority()`; `strangerAuthority()` signed nothing.
class SslTestServer {
public:
    SslTestServer();
    ~SslTestServer();
    SslTestServer(const SslTestServer&) = delete;
    SslTestServer& operator=(const SslTestServer&) = delete;

    // Empty when all went well; otherwise what failed, with its output.
    [[nodiscard]] QString start();
    // Restarts with plain connections refused (pg_hba "hostssl" only).
    [[nodiscard]] QString acceptOnlyEncrypted();
    // Restarts with encryption off.
    [[nodiscard]] QString withoutEncryption();

    int port() const { return m_port; }
    // In a folder whose name holds a blank and a semicolon.
    QString authority() const;
    QString strangerAuthority() const;

private:
    QString makeCertificates();
    QString writeHba(const QString& connectionType);
    QString appendSettings(const QString& lines);
    QString restart();

    std::unique_ptr<QTemporaryDir> m_folder;
    QString m_data;
    int m_port = 0;
    bool m_running = false;
};
