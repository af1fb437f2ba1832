#pragma once
// Form44: the background checker, never shown: every tick it fetches the service's latest
// issue on its own socket and starts the full update when the service has newer draws and
// no update is running.

#include <QObject>
#include <memory>

struct AppConfig;
class Session;
class SocketExchange;
class Updater;

class Form44 : public QObject {
    Q_OBJECT
public:
    Form44(Session& session, Updater& updater, const AppConfig& config, QObject* parent = nullptr);
    ~Form44() override;
    // A check of the selected lottery (none for 3D and P3); a running check is replaced.
    void check();
    int checksStarted() const { return started_; }

signals:
    // The service's newest issue was read; `startedUpdate` says whether it led to an update.
    void checked(double serviceIssue, bool startedUpdate);

private:
    void onBody(const QByteArray& body);
    Session& session_;
    Updater& updater_;
    const AppConfig& config_;
    std::unique_ptr<SocketExchange> exchange_;
    int started_ = 0;
};
