#pragma once
// Form1: the upgrader's window: downloads the new installer with its checksum (and its
// signature when the build holds the update site's key) into a private folder, verifies
// it, puts it in the program folder, asks the running main program to close, opens the
// installer and closes itself. A failed download leaves the main program running.

#include <QString>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <memory>

class Downloader;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;

class QTemporaryDir;

// A byte count as the log shows it: "512b", "1k", "1.5M", "0.5G".
QString SizeText(qint64 n);

// Why an installer may not be opened ("" when it may): its SHA-256 must match the published
// checksum text and, with a public key (32 bytes, Ed25519), the detached signature must
// verify over its bytes.
QString installerProblem(const QByteArray& installer, const QByteArray& checksumText,
                         const QByteArray& signature, const QByteArray& publicKey);

class Form1 : public QWidget {
    Q_OBJECT
public:
    struct Settings {
        QUrl site;       // the update site, e.g. http://127.0.0.1:8321
        QString folder;  // where the installer is saved (the program folder)
        QString channel; // the main program's close channel
        std::function<bool(const QString&)> openFile; // opens the installer
        QByteArray publicKey; // the update site's Ed25519 key; empty: the checksum alone
        QString workBase;     // where the private download folder is made (the user's cache)
    };
    explicit Form1(Settings settings);
    ~Form1() override;

    // "开始升级程序".
    void startUpgrade();
    void cancel();
    QStringList logLines() const;
    // Adds "> " + message to the log and keeps the newest line in view.
    void log(const QString& message);
    QString progressText() const;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void onInstallerFinished(qint64 bytes);
    void onChecksumFinished(qint64 bytes);
    void onSignatureFinished(qint64 bytes);
    void verifyAndOpen();
    bool mainProgramRunning() const;
    void closeMainProgram();
    QUrl siteFile(const QString& name) const;

    Settings settings_;
    Downloader* downloader_;
    Downloader* checksum_;
    Downloader* signature_;
    std::unique_ptr<QTemporaryDir> work_;
    int failure_ = 0;
    QByteArray checksumText_;
    QProgressBar* bar_;
    QPushButton* start_;
    QPushButton* cancel_;
    QLabel* progress_;
    QListWidget* logList_;
    QString installer_; // in the private folder until verified
};
