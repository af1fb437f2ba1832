#pragma once
// A certificate authority and a server certificate for 127.0.0.1, made for a test run by the
// openssl command: the CA file is what the program is told to trust, the server's
// certificate and key go to the stand-in service. Under Wine (the Windows build) there is no
// openssl command to start: the build made them on the Linux side into SANMA_TEST_TLS_DIR.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSslCertificate>
#include <QSslKey>

// Whether the tests' stand-ins speak HTTPS. Under Wine they cannot: Wine's Schannel fails as
// a TLS server, and it builds no chain to a CA the program adds (Qt adds it to the chain's
// stores, which Windows itself searches). The Windows build's tests speak plain HTTP; the
// Linux build tests TLS, and scripts/windows.sh has sanma.exe refuse a certificate it cannot
// verify.
#ifdef SANMA_TEST_PLAIN_HTTP
inline constexpr bool TestsOverTls = false;
#else
inline constexpr bool TestsOverTls = true;
#endif
inline QString testScheme() {
    return TestsOverTls ? QStringLiteral("https") : QStringLiteral("http");
}

struct TestCertificates {
    QString caFile;
    QSslCertificate certificate;
    QSslKey key;
    QString error; // why they could not be made
};

// The three files read from `dir`: ca.pem (its path), server.pem and server.key.
inline TestCertificates readTestCertificates(const QString& dir) {
    TestCertificates t;
    const QDir d(dir);
    const auto bytes = [&](const QString& name) {
        QFile f(d.filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    t.caFile = d.filePath(QStringLiteral("ca.pem"));
    t.certificate = QSslCertificate(bytes(QStringLiteral("server.pem")));
    t.key = QSslKey(bytes(QStringLiteral("server.key")), QSsl::Rsa);
    if (t.certificate.isNull() || t.key.isNull())
        t.error = QStringLiteral("unreadable PEM in ") + dir;
    return t;
}

inline TestCertificates makeTestCertificates(const QString& dir) {
#ifdef SANMA_TEST_TLS_DIR
    Q_UNUSED(dir);
    return readTestCertificates(QStringLiteral(SANMA_TEST_TLS_DIR));
#else
    TestCertificates t;
    const QDir d(dir);
    QFile ext(d.filePath(QStringLiteral("server.ext")));
    if (!ext.open(QIODevice::WriteOnly)) {
        t.error = QStringLiteral("cannot write ") + ext.fileName();
        return t;
    }
    ext.write("subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\n"
              "extendedKeyUsage=serverAuth\n");
    ext.close();
    const QList<QStringList> steps = {
        QStringLiteral("req -x509 -newkey rsa:2048 -nodes -keyout ca.key -out ca.pem -days 2 "
                       "-subj /CN=sanma-test-CA")
            .split(u' '),
        QStringLiteral("req -newkey rsa:2048 -nodes -keyout server.key -out server.csr "
                       "-subj /CN=127.0.0.1")
            .split(u' '),
        QStringLiteral("x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial "
                       "-out server.pem -days 2 -extfile server.ext")
            .split(u' '),
    };
    for (const QStringList& args : steps) {
        QProcess p;
        p.setWorkingDirectory(dir);
        p.start(QStringLiteral("openssl"), args);
        if (!p.waitForFinished(60000) || p.exitCode() != 0) {
            t.error = QStringLiteral("openssl ") + args.join(u' ') + QStringLiteral(": ") +
                      QString::fromLocal8Bit(p.readAllStandardError());
            return t;
        }
    }
    return readTestCertificates(dir);
#endif
}
