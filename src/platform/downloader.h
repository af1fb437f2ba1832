#pragma once
// Downloads one address into a folder, keeping the address's file name. The file is written
// under a temporary name and renamed when complete, so a broken download never leaves a
// half file under the final name. Reports the steps a progress display needs.

#include <QFile>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QUrl>

class QNetworkAccessManager;

class Downloader : public QObject {
    Q_OBJECT
public:
    // Failure codes: 1 cannot download the file, 2 redirected, 3 no bytes returned,
    // 4 error saving the file, 99 unknown error.
    enum Failure { CannotDownload = 1, Redirected = 2, NoBytes = 3, SaveError = 4, Unknown = 99 };

    explicit Downloader(QObject* parent = nullptr);
    ~Downloader() override;
    // Starts a download (a running one is cancelled first). The target is folder + the
    // address's file name.
    void start(const QUrl& url, const QString& folder);
    void cancel();
    QString targetPath() const { return target_; }
    // The HTTP status of the last response (0 before one arrived).
    int httpStatus() const { return status_; }

    // The text of a failure code.
    static QString failureText(int code);

signals:
    void starting();
    void connected();
    void sizeKnown(qint64 bytes);
    void progress(double fraction, qint64 bytes);
    void cancelled();
    void failed(int code);
    // Always the last event: the bytes stored under the final name (0 after a failure).
    void finished(qint64 bytes);

private:
    void onReadyRead();
    void onFinished();
    void fail(int code);

    QNetworkAccessManager* nam_;
    QPointer<QNetworkReply> reply_;
    QFile file_;
    QString target_;
    qint64 total_ = -1;
    qint64 received_ = 0;
    int status_ = 0;
    bool connected_ = false;
    bool cancelling_ = false;
    bool saveFailed_ = false;
    int timeoutMs_ = 30000;
};
