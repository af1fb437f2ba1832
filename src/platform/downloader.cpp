/*
 * Streams an HTTP GET into a .part file beside the target and, once the reply ends cleanly, moves
 * it onto the target name. start resets per-download state and connects three reply signals; the
 * metadata handler and onReadyRead skip replies with status 300 or above, so redirect and error
 * bodies are never written. Each path through onFinished and fail closes the part file and ends
 * with finished: the byte count on success, 0 otherwise.
 */
#include "platform/downloader.h"

#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <cstdio>

#ifdef Q_OS_WIN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

using namespace Qt::StringLiterals;

namespace {
// Puts `from` in the place of `to` in one step, replacing a file that stood there.
bool replaceFile(const QString& from, const QString& to) {
#ifdef Q_OS_WIN
    // MOVEFILE_REPLACE_EXISTING lets the move overwrite a file already at the target; without it
    // the call fails when one exists.
    return ::MoveFileExW(QDir::toNativeSeparators(from).toStdWString().c_str(),
                         QDir::toNativeSeparators(to).toStdWString().c_str(),
                         MOVEFILE_REPLACE_EXISTING) != 0;
#else
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
#endif
}
} // namespace

Downloader::Downloader(QObject* parent) : QObject(parent), nam_(new QNetworkAccessManager(this)) {}

Downloader::~Downloader() {
    // Disconnected before abort so the abort cannot reach onFinished on an object being destroyed;
    // an open file here is an unfinished download and is deleted.
    if (reply_) {
        reply_->disconnect(this);
        reply_->abort();
    }
    if (file_.isOpen()) {
        file_.close();
        file_.remove();
    }
}

QString Downloader::failureText(int code) {
    switch (code) {
    case CannotDownload:
        return u"不可下载文件"_s;
    case Redirected:
        return u"重定向"_s;
    case NoBytes:
        return u"没有字节返回"_s;
    case SaveError:
        return u"文件保存错误"_s;
    default:
        return u"不明错误"_s;
    }
}

void Downloader::start(const QUrl& url, const QString& folder) {
    // The old reply is detached first, so aborting it emits neither cancelled nor finished from
    // this object.
    if (reply_) {
        reply_->disconnect(this);
        reply_->abort();
        reply_->deleteLater();
    }
    if (file_.isOpen()) {
        file_.close();
        file_.remove();
    }
    QString name = url.fileName();
    if (name.isEmpty()) name = u"download"_s;
    target_ = QDir(folder).filePath(name);
    total_ = -1;
    received_ = 0;
    status_ = 0;
    connected_ = cancelling_ = saveFailed_ = false;
    emit starting();
    file_.setFileName(target_ + u".part"_s);
    // The part file is opened before any request, so an unwritable folder fails at once with
    // SaveError.
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        fail(SaveError);
        return;
    }
    QNetworkRequest req(url);
    // Redirects are not followed: a 3xx reply reaches onFinished and becomes Redirected.
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                     QNetworkRequest::ManualRedirectPolicy);
    req.setTransferTimeout(timeoutMs_);
    reply_ = nam_->get(req);
    connect(reply_, &QNetworkReply::metaDataChanged, this, [this] {
        // An error page or a redirect is not the file: neither "connected" nor its size.
        status_ = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (status_ >= 300) return;
        if (!connected_) {
            connected_ = true;
            emit connected();
        }
        const QVariant len = reply_->header(QNetworkRequest::ContentLengthHeader);
        // total_ < 0 keeps only the first Content-Length, so sizeKnown fires at most once per
        // start.
        if (len.isValid() && total_ < 0) {
            total_ = len.toLongLong();
            emit sizeKnown(total_);
        }
    });
    connect(reply_, &QNetworkReply::readyRead, this, &Downloader::onReadyRead);
    connect(reply_, &QNetworkReply::finished, this, &Downloader::onFinished);
}

void Downloader::cancel() {
    if (!reply_) return;
    cancelling_ = true;
    reply_->abort();
}

void Downloader::onReadyRead() {
    const int status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status >= 300) return; // an error page or a redirect: not the file
    const QByteArray piece = reply_->readAll();
    // After one short write saveFailed_ stays set; later pieces are skipped but still counted, and
    // onFinished turns that into SaveError.
    if (!saveFailed_ && file_.write(piece) != piece.size()) saveFailed_ = true;
    received_ += piece.size();
    // With no known length the fraction stays 0; e.g. 512 of 2048 bytes gives 0.25.
    emit progress(total_ > 0 ? double(received_) / double(total_) : 0.0, received_);
}

void Downloader::onFinished() {
    QNetworkReply* r = reply_;
    reply_ = nullptr;
    r->deleteLater();
    const int status = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Checked before the status, so a cancel wins over any status already received.
    if (cancelling_ || r->error() == QNetworkReply::OperationCanceledError) {
        file_.close();
        file_.remove();
        emit cancelled();
        emit finished(0);
        return;
    }
    // The order matters: 302 gives Redirected, 404 gives CannotDownload, and a transport error
    // with no status falls through to Unknown.
    if (status >= 300 && status < 400) return fail(Redirected);
    if (status >= 400 || r->error() == QNetworkReply::ContentNotFoundError)
        return fail(CannotDownload);
    if (r->error() != QNetworkReply::NoError) return fail(Unknown);
    // Bytes still buffered at finish go through onReadyRead so none are lost; an empty 200 body
    // then fails as NoBytes.
    if (r->bytesAvailable() > 0) onReadyRead();
    if (received_ == 0) return fail(NoBytes);
    if (saveFailed_ || !file_.flush()) return fail(SaveError);
    file_.close();
    // Replace any older file of that name in one step.
    if (!replaceFile(file_.fileName(), target_)) return fail(SaveError);
    emit finished(received_);
}

void Downloader::fail(int code) {
    if (file_.isOpen()) file_.close();
    file_.remove();
    emit failed(code);
    emit finished(0);
}
