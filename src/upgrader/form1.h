#pragma once
// Form1: the upgrader's window: asks the running main program to close, downloads the new
// installer with its checksum, verifies it, opens it and closes itself.

#include <QString>
#include <QUrl>
#include <QWidget>
#include <functional>

class Downloader;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;

// A byte count as the log shows it: "512b", "1k", "1.5M", "0.5G".
QString SizeText(qint64 n);

class Form1 : public QWidget {
    Q_OBJECT
public:
    struct Settings {
        QUrl site;       // the update site, e.g. http://127.0.0.1:8321
        QString folder;  // where the installer is saved (the program folder)
        QString channel; // the main program's close channel
        std::function<bool(const QString&)> openFile; // opens the installer
    };
    explicit Form1(Settings settings);
    ~Form1() override;

    // "开始升级程序".
    void startUpgrade();
    void cancel();
    QStringList logLines() const;
    QString progressText() const;

private:
    void log(const QString& message);
    void onInstallerFinished(qint64 bytes);
    void onChecksumFinished(qint64 bytes);

    Settings settings_;
    Downloader* downloader_;
    Downloader* checksum_;
    QProgressBar* bar_;
    QPushButton* start_;
    QPushButton* cancel_;
    QLabel* progress_;
    QListWidget* logList_;
    QString installer_;
};
