#pragma once
// Where an update's draws come from. Two sources: the vendor service (one HTTP exchange, a
// bar list or XML the history parsers read) and a lottery's official site (JSON pages read
// until they reach the stored history). The update job drives either the same way: start,
// status, then, once the answer is whole, the write of what it adds, under the folder's lock
// and against the newest issue stored at that moment.

#include "core/config.h"
#include "update/history_sources.h"
#include "update/http_exchange.h"

#include <QByteArray>
#include <QDate>
#include <QObject>
#include <QString>
#include <memory>

struct UpdateTarget;
struct FetchLimits;

// What the write of an answer did: the draws added (0: nothing new), the file's newest issue
// after it, or why nothing was written.
struct SourceWrite {
    int added = 0;
    QString newest;
    QString error;       // set: nothing was written, for this reason
    ParseResult details; // the vendor parsers' account (linesWritten, updateAppended)
};

class UpdateSource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~UpdateSource() override = default;

    virtual void start() = 0;
    // Stops without a word; nothing is reported afterwards.
    virtual void cancel() = 0;
    virtual bool busy() const = 0;
    virtual SocketState socketState() const = 0;
    // The status panels' texts and the progress in percent.
    virtual const QString& phaseText() const = 0;
    virtual const QString& bytesText() const = 0;
    virtual double progress() const = 0;
    // Once answered() was said: writes what the answer adds to the target's file, under the
    // folder's lock, after the newest issue the file holds then (another writer may have
    // stored some of the same draws meanwhile).
    virtual SourceWrite write() = 0;
    // Whether the outcome is told in words in place of the last phase. The vendor service
    // keeps its failures to the status panels, as its users know them; an official site says
    // what it did, so a data window opened later still shows it.
    virtual bool tellsOutcome() const = 0;

    // The source for the target: its official site when it has one, else the vendor service.
    static std::unique_ptr<UpdateSource> forTarget(const UpdateTarget& target, FetchLimits limits,
                                                   const QDate& today);

signals:
    void statusChanged();
    void bodyReceived(const QByteArray& body); // each answer as received, for the data window
    void answered();                           // the whole answer is in: write() may follow
    void failed(const QString& why, bool cut); // nothing to write; `cut`: a response cut short
};
