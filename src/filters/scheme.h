#pragma once
// A filter scheme: the steps a player took to narrow the list, kept under a name in a JSON
// file the player can read and edit by hand, and replayed on any history in one go.

#include "filters/candidates.h"
#include "filters/filter_step.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

inline constexpr int SchemeFormatVersion = 1;

struct Scheme {
    QString name;
    // Where the list starts: all 1000 numbers ("单选全排列"), or the number box as it was
    // when the recording began (its text).
    bool startAll = true;
    QString startBox;
    std::vector<FilterStep> steps;
};

QByteArray schemeToJson(const Scheme& s);
// The whole file is checked before anything is used: a file that is not JSON, not a scheme,
// of another version, or with one step that is not well formed is refused, with why.
std::optional<Scheme> schemeFromJson(const QByteArray& json, QString* why);

// The scheme as lines for a person: where it starts, then each step.
QStringList schemeDescription(const Scheme& s);

// The scheme files of a folder (the per-user data location): one file per scheme, named
// after it with everything but letters, digits and CJK characters replaced.
class SchemeStore {
public:
    explicit SchemeStore(QString folder) : folder_(std::move(folder)) {}
    const QString& folder() const { return folder_; }
    // The names of the readable schemes, sorted.
    QStringList names() const;
    std::optional<Scheme> load(const QString& name, QString* why) const;
    // Written through a temporary file; false with why.
    bool save(const Scheme& s, QString* why) const;
    // Deletes the scheme's file; false with why.
    bool remove(const QString& name, QString* why) const;
    // Gives a scheme another name (its file follows); refused when the new name is empty or
    // another scheme has it. False with why.
    bool rename(const QString& from, const QString& to, QString* why) const;
    QString fileFor(const QString& name) const;

private:
    QString folder_;
};

// A scheme given on the command line: a stored name, or a path to a scheme file.
std::optional<Scheme> findScheme(const SchemeStore& store, const QString& nameOrPath, QString* why);
