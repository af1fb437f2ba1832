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
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

QString SizeText(qint64 n) {
    const auto trimmed = [](QString t) { return t.replace(u".0"_s, QString()); };
    if (n < 1024) return QString::number(n) + u'b';
    if (n <= 1048575) return QString::number(n / 1024) + u'k';
    if (n <= 536870911) return trimmed(QString::number(double(n / 1024) / 1024, 'f', 1)) + u'M';
    QLocale c(QLocale::C);
    return trimmed(c.toString(double(n / 1048576) / 1024, 'f', 1)) + u'G';
}

Form1::Form1(Settings settings)
    : settings_(std::move(settings)), downloader_(new Downloader(this)),
      checksum_(new Downloader(this)) {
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
    connect(downloader_, &Downloader::finished, this, &Form1::onInstallerFinished);
    connect(checksum_, &Downloader::finished, this, &Form1::onChecksumFinished);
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
}

void Form1::startUpgrade() {
    QLocalSocket main;
    main.connectToServer(settings_.channel);
    if (!main.waitForConnected(1000)) return; // the main program is not running: nothing more
    main.write("close\n");
    main.flush();
    main.waitForBytesWritten(1000);
    main.disconnectFromServer();

    QUrl url = settings_.site;
    url.setPath(u"/SSC_soft/sanma_pkg.msi"_s);
    installer_ = QDir(settings_.folder).filePath(u"sanma_pkg.msi"_s);
    log(u"下载"_s + u"青岚数阵三码通析升级程序!"_s);
    downloader_->start(url, settings_.folder);
    cancel_->setEnabled(true);
}

void Form1::cancel() {
    downloader_->cancel();
}

void Form1::onInstallerFinished(qint64 bytes) {
    cancel_->setEnabled(false);
    if (bytes <= 0) {
        log(u"下载失败"_s);
        return;
    }
    log(u"完成"_s + SizeText(bytes));
    // The installer is opened only when it matches the checksum published beside it.
    QUrl url = settings_.site;
    url.setPath(u"/SSC_soft/sanma_pkg.msi.sha256"_s);
    checksum_->start(url, QDir::tempPath());
}

void Form1::onChecksumFinished(qint64 bytes) {
    QByteArray expected;
    if (bytes > 0) {
        QFile f(checksum_->targetPath());
        if (f.open(QIODevice::ReadOnly)) expected = f.read(4096).trimmed().left(64).toLower();
        f.close();
        f.remove();
    }
    QByteArray actual;
    QFile installer(installer_);
    if (installer.open(QIODevice::ReadOnly)) {
        QCryptographicHash h(QCryptographicHash::Sha256);
        h.addData(&installer);
        actual = h.result().toHex();
    }
    if (expected.isEmpty()) {
        log(u"校验失败：没有找到安装包的校验值，安装包未打开"_s);
        return;
    }
    if (expected != actual) {
        log(u"校验失败：安装包与校验值不符，安装包未打开"_s);
        QFile::remove(installer_);
        return;
    }
    log(u"校验通过"_s);
    if (settings_.openFile) settings_.openFile(installer_);
    QTimer::singleShot(500, this, &QWidget::close);
}
