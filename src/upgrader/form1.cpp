#include "upgrader/form1.h"

#include "platform/close_channel.h"
#include "platform/downloader.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QLocalSocket>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>
#include <sodium.h>

using namespace Qt::StringLiterals;

QString SizeText(qint64 n) {
    const auto trimmed = [](QString t) { return t.replace(u".0"_s, QString()); };
    if (n < 1024) return QString::number(n) + u'b';
    if (n <= 1048575) return QString::number(n / 1024) + u'k';
    if (n <= 536870911) return trimmed(QString::number(double(n / 1024) / 1024, 'f', 1)) + u'M';
    QLocale c(QLocale::C);
    return trimmed(c.toString(double(n / 1048576) / 1024, 'f', 1)) + u'G';
}

QString installerProblem(const QByteArray& installer, const QByteArray& checksumText,
                         const QByteArray& signature, const QByteArray& publicKey) {
    const QByteArray expected = checksumText.trimmed().left(64).toLower();
    if (expected.size() != 64) return u"校验失败：没有找到安装包的校验值，安装包未打开"_s;
    if (QCryptographicHash::hash(installer, QCryptographicHash::Sha256).toHex() != expected)
        return u"校验失败：安装包与校验值不符，安装包未打开"_s;
    if (publicKey.isEmpty()) return {};
    if (publicKey.size() != crypto_sign_PUBLICKEYBYTES || sodium_init() < 0)
        return u"校验失败：程序内置的公钥无效，安装包未打开"_s;
    if (signature.size() != crypto_sign_BYTES)
        return u"校验失败：没有找到安装包的签名，安装包未打开"_s;
    if (crypto_sign_verify_detached(
            reinterpret_cast<const unsigned char*>(signature.constData()),
            reinterpret_cast<const unsigned char*>(installer.constData()),
            quint64(installer.size()),
            reinterpret_cast<const unsigned char*>(publicKey.constData())) != 0)
        return u"校验失败：安装包的签名不正确，安装包未打开"_s;
    return {};
}

Form1::Form1(Settings settings)
    : settings_(std::move(settings)), downloader_(new Downloader(this)),
      checksum_(new Downloader(this)), signature_(new Downloader(this)) {
    setObjectName(u"Form1"_s);
    setWindowTitle(u"三码通析升级程序"_s);
    resize(460, 320);
    bar_ = new QProgressBar;
    bar_->setObjectName(u"DownloadControl"_s);
    bar_->setRange(0, 1000);
    bar_->setValue(0);
    bar_->setTextVisible(false);
    progress_ = new QLabel;
    progress_->setObjectName(u"ProgressLabel"_s);
    start_ = new QPushButton(u"开始升级程序"_s);
    start_->setObjectName(u"StartButton"_s);
    cancel_ = new QPushButton(u"取消升级程序"_s);
    cancel_->setObjectName(u"CancelButton"_s);
    cancel_->setEnabled(false);
    logList_ = new QListWidget;
    logList_->setObjectName(u"LogList"_s);
    logList_->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);

    auto* top = new QHBoxLayout;
    top->addWidget(bar_, 1);
    top->addWidget(progress_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(start_);
    buttons->addWidget(cancel_);
    buttons->addStretch();
    auto* l = new QVBoxLayout(this);
    l->addLayout(top);
    l->addLayout(buttons);
    l->addWidget(logList_, 1);

    connect(start_, &QPushButton::clicked, this, &Form1::startUpgrade);
    connect(cancel_, &QPushButton::clicked, this, &Form1::cancel);
    connect(downloader_, &Downloader::starting, this, [this] { log(u"开始下载..."_s); });
    connect(downloader_, &Downloader::connected, this, [this] { log(u"连接成功"_s); });
    connect(downloader_, &Downloader::sizeKnown, this, [this](qint64 bytes) {
        log(u"文件大小为"_s + SizeText(bytes) + u" ("_s + QString::number(bytes) + u" bytes)"_s);
    });
    connect(downloader_, &Downloader::progress, this, [this](double fraction, qint64 bytes) {
        bar_->setValue(int(fraction * 1000));
        progress_->setText(QString::number(qRound(fraction * 100)) + u"% of "_s + SizeText(bytes));
    });
    connect(downloader_, &Downloader::cancelled, this, [this] { log(u"取消下载"_s); });
    connect(downloader_, &Downloader::failed, this, [this](int code) { failure_ = code; });
    connect(downloader_, &Downloader::finished, this, &Form1::onInstallerFinished);
    connect(checksum_, &Downloader::finished, this, &Form1::onChecksumFinished);
    connect(signature_, &Downloader::finished, this, &Form1::onSignatureFinished);
}

Form1::~Form1() = default;

QStringList Form1::logLines() const {
    QStringList lines;
    for (int i = 0; i < logList_->count(); ++i)
        lines << logList_->item(i)->text();
    return lines;
}

QString Form1::progressText() const {
    return progress_->text();
}

void Form1::log(const QString& message) {
    logList_->addItem(u"> "_s + message);
    // Keep the newest line in view: when it is more than 17 lines below the first visible
    // line, scroll so that the first visible line is 16 above it.
    const int newest = logList_->count() - 1;
    QScrollBar* sb = logList_->verticalScrollBar();
    if (newest - sb->value() > 17) sb->setValue(newest - 16);
    // The list may show fewer than 17 rows: the newest line is kept in view all the same.
    logList_->scrollToItem(logList_->item(newest), QAbstractItemView::EnsureVisible);
}

QUrl Form1::siteFile(const QString& name) const {
    QUrl url = settings_.site;
    url.setPath(u"/SSC_soft/"_s + name);
    return url;
}

bool Form1::mainProgramRunning() const {
    QLocalSocket main;
    main.connectToServer(settings_.channel);
    const bool running = main.waitForConnected(1000);
    main.abort();
    return running;
}

void Form1::closeMainProgram() {
    // The connection stays open until the main program answers "ok" or hangs up (or 2 s
    // pass): a named pipe (Windows) drops what its client wrote if the client hangs up before
    // the server has read it. Nothing waits here, so a main program in this same process (as
    // in the tests) answers too.
    auto* main = new QLocalSocket(this);
    main->connectToServer(settings_.channel);
    if (!main->waitForConnected(1000)) {
        main->deleteLater();
        return;
    }
    connect(main, &QLocalSocket::readyRead, main, &QObject::deleteLater);
    connect(main, &QLocalSocket::disconnected, main, &QObject::deleteLater);
    QTimer::singleShot(2000, main, &QObject::deleteLater);
    main->write("close\n");
    main->flush();
}

void Form1::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Lines logged before the window was laid out: the newest comes into view now.
    if (logList_->count() > 0)
        QTimer::singleShot(0, logList_, [this] { logList_->scrollToBottom(); });
}

void Form1::startUpgrade() {
    if (!mainProgramRunning()) return; // the main program is not running: nothing more
    // Downloads go to a folder of this run's own, never to a fixed name in a shared folder.
    QString base = settings_.workBase;
    if (base.isEmpty()) base = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    QDir().mkpath(base);
    work_ = std::make_unique<QTemporaryDir>(QDir(base).filePath(u"upgrade-XXXXXX"_s));
    if (!work_->isValid()) {
        log(u"下载失败"_s);
        log(u"无法创建临时下载文件夹："_s + QDir::toNativeSeparators(base));
        return;
    }
    installer_ = work_->filePath(u"sanma_pkg.msi"_s);
    failure_ = 0;
    checksumText_.clear();
    log(u"下载"_s + u"青岚数阵三码通析升级程序!"_s);
    downloader_->start(siteFile(u"sanma_pkg.msi"_s), work_->path());
    cancel_->setEnabled(true);
}

void Form1::cancel() {
    downloader_->cancel();
}

void Form1::onInstallerFinished(qint64 bytes) {
    cancel_->setEnabled(false);
    if (bytes <= 0) {
        log(u"下载失败"_s);
        if (failure_ != 0) {
            // Say why, so the user knows what to try; the main program stays open.
            QString why = u"原因："_s + Downloader::failureText(failure_);
            if (downloader_->httpStatus() >= 300)
                why +=
                    u"（服务器返回 HTTP "_s + QString::number(downloader_->httpStatus()) + u"）"_s;
            log(why);
        }
        return;
    }
    log(u"完成"_s + SizeText(bytes));
    // The installer is opened only when it matches the checksum published beside it.
    checksum_->start(siteFile(u"sanma_pkg.msi.sha256"_s), work_->path());
}

void Form1::onChecksumFinished(qint64 bytes) {
    if (bytes > 0) {
        QFile f(checksum_->targetPath());
        if (f.open(QIODevice::ReadOnly)) checksumText_ = f.read(4096);
    }
    if (!settings_.publicKey.isEmpty()) {
        signature_->start(siteFile(u"sanma_pkg.msi.sig"_s), work_->path());
        return;
    }
    verifyAndOpen();
}

void Form1::onSignatureFinished(qint64) {
    verifyAndOpen();
}

void Form1::verifyAndOpen() {
    QByteArray installer, signature;
    if (QFile f(installer_); f.open(QIODevice::ReadOnly)) installer = f.readAll();
    if (!settings_.publicKey.isEmpty()) {
        if (QFile f(signature_->targetPath()); f.open(QIODevice::ReadOnly)) signature = f.read(256);
    }
    const QString problem =
        installerProblem(installer, checksumText_, signature, settings_.publicKey);
    if (!problem.isEmpty()) {
        log(problem);
        work_.reset(); // the private folder goes, with what it held
        return;
    }
    // Into the program folder under a fresh name, synced, then renamed over the old installer
    // (a rename replaces whatever stood there, on Linux and on Windows; it never writes
    // through it).
    const QString target = QDir(settings_.folder).filePath(u"sanma_pkg.msi"_s);
    QSaveFile out(target);
    out.setDirectWriteFallback(false);
    if (!out.open(QIODevice::WriteOnly) || out.write(installer) != installer.size() ||
        !out.commit()) {
        log(u"无法把安装包保存到程序文件夹："_s + QDir::toNativeSeparators(settings_.folder));
        work_.reset();
        return;
    }
    work_.reset();
    log(u"校验通过"_s);
    // Only now is the main program asked to close: the installer needs it closed.
    closeMainProgram();
    if (settings_.openFile) settings_.openFile(target);
    QTimer::singleShot(500, this, &QWidget::close);
}
