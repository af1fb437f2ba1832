#pragma once
// Form44: the background checker, never shown: every tick it fetches the service's latest
// issue on its own socket and starts the full update when the service has newer draws and
// no update is running.

#include <QObject>
#include <memory>

class SanmaApp;
class SocketExchange;

class Form44 : public QObject {
    Q_OBJECT
public:
    explicit Form44(SanmaApp& app);
    ~Form44() override;
    // A check of the selected lottery (none for 3D and P3); a running check is replaced.
    void check();
    int checksStarted() const { return started_; }

signals:
    // The service's newest issue was read; `startedUpdate` says whether it led to an update.
    void checked(double serviceIssue, bool startedUpdate);

private:
    void onBody(const QByteArray& body);
    SanmaApp& app_;
    std::unique_ptr<SocketExchange> exchange_;
    int started_ = 0;
};
