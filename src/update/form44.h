#pragma once
// Form44: the background checker, never shown: every tick it fetches the service's latest
// issue on its own socket and starts the full update when the service has newer draws and
// no update is running.

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QStringList>
#include <memory>

struct AppConfig;
class Session;
class SocketExchange;
class QTimer;
class Updater;

class Form44 : public QObject {
    Q_OBJECT
public:
    Form44(Session& session, Updater& updater, const AppConfig& config, QObject* parent = nullptr);
    ~Form44() override;
    // A check of the selected lottery; a running check is replaced. A lottery read from its
    // official source has no latest-issue file: its update itself is the check, started at
    // most once per OfficialCheckInterval after the last update of that lottery.
    void check();
    int checksStarted() const { return started_; }
    // The timed checks: every ten seconds a tick, which checks while checks are on (the main
    // window's "自动更新数据").
    void startTimer();
    QTimer* timer() const { return timer_; }
    void tick();
    void setAutomatic(bool on) { automatic_ = on; }
    bool automatic() const { return automatic_; }
    // What the checks led to, oldest first (the last 200 lines), with the time of each.
    const QStringList& log() const { return log_; }
    void setOfficialInterval(qint64 ms) { officialIntervalMs_ = ms; }

    static constexpr qint64 OfficialCheckInterval = 30 * 60 * 1000;

signals:
    // The service's newest issue was read; `startedUpdate` says whether it led to an update.
    void checked(double serviceIssue, bool startedUpdate);

private:
    void onBody(const QByteArray& body);
    Session& session_;
    Updater& updater_;
    const AppConfig& config_;
    void addLog(const QString& line);

    std::unique_ptr<SocketExchange> exchange_;
    int started_ = 0;
    QStringList log_;
    qint64 officialIntervalMs_ = OfficialCheckInterval;
    QTimer* timer_;
    bool automatic_ = true;
};
