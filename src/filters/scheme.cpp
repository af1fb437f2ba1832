/*
 * Reads and writes filter schemes as JSON and keeps each one as a file in a folder. schemeToJson
 * and schemeFromJson convert a Scheme, using a format tag and version. SchemeStore finds a scheme
 * by the name stored inside each file, not by the file name: it scans every *.json file in name
 * order and silently skips files that are too large, unreadable or not valid schemes. Saving,
 * removing and renaming take a WriteLock on the folder first, and fileFor derives a file path from
 * a scheme name. findScheme accepts either a file path or a stored name.
 */
#include "filters/scheme.h"

#include "core/data_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace {
const QString Format = u"sanma-scheme"_s;
// Files larger than 1 MiB are skipped when listing or loading, and refused by findScheme.
constexpr qint64 MaxSchemeBytes = 1024 * 1024;
} // namespace

QByteArray schemeToJson(const Scheme& s) {
    QJsonObject o;
    o[u"format"_s] = Format;
    o[u"version"_s] = SchemeFormatVersion;
    o[u"name"_s] = s.name;
    // The start is either the string "all" or an object holding the number-box text; these are the
    // only two shapes schemeFromJson accepts.
    if (s.startAll)
        o[u"start"_s] = u"all"_s;
    else
        o[u"start"_s] = QJsonObject{{u"box"_s, s.startBox}};
    QJsonArray steps;
    for (const FilterStep& step : s.steps)
        steps.append(stepToJson(step));
    o[u"steps"_s] = steps;
    return QJsonDocument(o).toJson(QJsonDocument::Indented);
}

std::optional<Scheme> schemeFromJson(const QByteArray& json, QString* why) {
    QString ignored;
    // why may be null; the error messages are then written into a local and dropped.
    if (!why) why = &ignored;
    QJsonParseError err{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &err);
    if (err.error != QJsonParseError::NoError || !doc.isObject()) {
        *why = u"不是有效的方案文件（JSON 格式错误：%1）"_s.arg(err.errorString());
        return std::nullopt;
    }
    const QJsonObject o = doc.object();
    if (o.value(u"format"_s).toString() != Format) {
        *why = u"不是本软件的方案文件"_s;
        return std::nullopt;
    }
    // Only this exact version is read. A missing or non-integer version reads as -1 here.
    if (o.value(u"version"_s).toInt(-1) != SchemeFormatVersion) {
        *why = u"方案文件的版本（%1）不受支持，本软件读取版本 %2"_s.arg(
            o.value(u"version"_s).toVariant().toString(), QString::number(SchemeFormatVersion));
        return std::nullopt;
    }
    Scheme s;
    // The name is trimmed before it is checked, so " x " is stored as "x"; rename applies the same
    // 100-character limit.
    s.name = o.value(u"name"_s).toString().trimmed();
    if (s.name.isEmpty() || s.name.size() > 100) {
        *why = u"方案名称为空或过长"_s;
        return std::nullopt;
    }
    const QJsonValue start = o.value(u"start"_s);
    if (start.toString() == u"all"_s) {
        s.startAll = true;
    } else if (start.isObject() && start.toObject().value(u"box"_s).isString()) {
        s.startAll = false;
        s.startBox = start.toObject().value(u"box"_s).toString();
        if (s.startBox.size() > 100000) {
            *why = u"起始号码过长"_s;
            return std::nullopt;
        }
    } else {
        *why = u"缺少起始号码（start）"_s;
        return std::nullopt;
    }
    if (!o.value(u"steps"_s).isArray()) {
        *why = u"缺少过滤步骤（steps）"_s;
        return std::nullopt;
    }
    const QJsonArray steps = o.value(u"steps"_s).toArray();
    if (steps.size() > 1000) {
        *why = u"过滤步骤过多"_s;
        return std::nullopt;
    }
    // Steps are checked in order, and the first bad one stops the read, with its message prefixed
    // by its 1-based position, e.g. 第3步. An entry that is not an object reaches stepFromJson as an
    // empty object.
    for (qsizetype i = 0; i < steps.size(); ++i) {
        QString stepWhy;
        const auto step = stepFromJson(steps[i].toObject(), &stepWhy);
        if (!step) {
            *why = u"第%1步：%2"_s.arg(i + 1).arg(stepWhy);
            return std::nullopt;
        }
        s.steps.push_back(*step);
    }
    return s;
}

QStringList schemeDescription(const Scheme& s) {
    QStringList lines;
    lines << (s.startAll ? u"起始：单选全排列（1000注）"_s : u"起始：号码框中的号码"_s);
    for (std::size_t i = 0; i < s.steps.size(); ++i)
        lines << QString::number(i + 1) + u". "_s + stepText(s.steps[i]);
    return lines;
}

QString SchemeStore::fileFor(const QString& name) const {
    QString base;
    // Only the first 60 characters count. A letter or digit is kept when it is ASCII or at 0x2E80
    // and above, and any other character becomes '_', so "My plan" gives My_plan.json. Different
    // names can therefore map to one file, as "a b" and "a_b" do.
    for (QChar c : name.left(60)) {
        const bool ok = c.isLetterOrNumber() && (c.unicode() >= 0x2E80 || c.unicode() < 0x80);
        base += ok ? c : u'_';
    }
    // Every character yields one output character, so base is empty only for an empty name.
    if (base.isEmpty()) base = u"scheme"_s;
    return QDir(folder_).filePath(base + u".json"_s);
}

QStringList SchemeStore::names() const {
    QStringList names;
    const QDir dir(folder_);
    // Names come from the files' contents, so a name held by two files is listed twice, and the
    // list is sorted by scheme name rather than by file.
    for (const QString& f : dir.entryList({u"*.json"_s}, QDir::Files, QDir::Name)) {
        QFile file(dir.filePath(f));
        if (file.size() > MaxSchemeBytes || !file.open(QIODevice::ReadOnly)) continue;
        if (const auto s = schemeFromJson(file.readAll(), nullptr)) names << s->name;
    }
    names.sort();
    return names;
}

std::optional<Scheme> SchemeStore::load(const QString& name, QString* why) const {
    const QDir dir(folder_);
    for (const QString& f : dir.entryList({u"*.json"_s}, QDir::Files, QDir::Name)) {
        QFile file(dir.filePath(f));
        if (file.size() > MaxSchemeBytes || !file.open(QIODevice::ReadOnly)) continue;
        // The first file in file-name order whose stored name matches exactly is returned; parse
        // errors in other files are not reported.
        if (auto s = schemeFromJson(file.readAll(), nullptr); s && s->name == name) return s;
    }
    if (why) *why = u"没有找到方案“%1”"_s.arg(name);
    return std::nullopt;
}

bool SchemeStore::save(const Scheme& s, QString* why) const {
    // mkpath also succeeds when the folder already exists, so this fails only when the folder
    // cannot be created.
    if (!QDir().mkpath(folder_)) {
        if (why) *why = u"无法创建方案文件夹：%1"_s.arg(QDir::toNativeSeparators(folder_));
        return false;
    }
    WriteLock lock(folder_);
    if (!lock.held()) {
        if (why) *why = lock.error();
        return false;
    }
    // Unlike remove and rename, save does not search the stored names: the path comes from
    // fileFor(s.name) alone.
    if (QString reason; !writeFileAtomically(fileFor(s.name), schemeToJson(s), &reason)) {
        if (why) *why = writeFailureText(fileFor(s.name), reason);
        return false;
    }
    return true;
}

namespace {
// The file that holds the scheme of this name ("" when none does).
QString storedFileOf(const QString& folder, const QString& name) {
    const QDir dir(folder);
    for (const QString& f : dir.entryList({u"*.json"_s}, QDir::Files, QDir::Name)) {
        QFile file(dir.filePath(f));
        if (file.size() > MaxSchemeBytes || !file.open(QIODevice::ReadOnly)) continue;
        if (auto s = schemeFromJson(file.readAll(), nullptr); s && s->name == name)
            return dir.filePath(f);
    }
    return {};
}
} // namespace

bool SchemeStore::remove(const QString& name, QString* why) const {
    WriteLock lock(folder_);
    if (!lock.held()) {
        if (why) *why = lock.error();
        return false;
    }
    // The file is found under the lock, by stored name, with the same scan as load.
    const QString file = storedFileOf(folder_, name);
    if (file.isEmpty()) {
        if (why) *why = u"没有找到方案“%1”"_s.arg(name);
        return false;
    }
    if (!QFile::remove(file)) {
        if (why) *why = u"无法删除方案文件：%1"_s.arg(QDir::toNativeSeparators(file));
        return false;
    }
    return true;
}

bool SchemeStore::rename(const QString& from, const QString& to, QString* why) const {
    const QString name = to.trimmed();
    // This is the same trim and 1..100 length rule that schemeFromJson applies, so a renamed
    // scheme can be read back.
    if (name.isEmpty() || name.size() > 100) {
        if (why) *why = u"方案名称不能为空，也不能超过100个字。"_s;
        return false;
    }
    WriteLock lock(folder_);
    if (!lock.held()) {
        if (why) *why = lock.error();
        return false;
    }
    const QString old = storedFileOf(folder_, from);
    if (old.isEmpty()) {
        if (why) *why = u"没有找到方案“%1”"_s.arg(from);
        return false;
    }
    // Another scheme of that name, or another file where the new name's file would go.
    const QString target = fileFor(name);
    // Renaming to the same name skips the first test, because the scheme would find itself. The
    // second test allows a target that is the old file itself: renaming "a b" to "a_b" keeps
    // a_b.json.
    if ((name != from && !storedFileOf(folder_, name).isEmpty()) ||
        (QFileInfo::exists(target) && QFileInfo(target) != QFileInfo(old))) {
        if (why) *why = u"已有名为“%1”的方案，请换一个名称。"_s.arg(name);
        return false;
    }
    // load reads the scheme again by its stored name and fills why on failure; the folder stays
    // locked meanwhile.
    auto s = load(from, why);
    if (!s) return false;
    s->name = name;
    QString reason;
    if (!writeFileAtomically(target, schemeToJson(*s), &reason)) {
        if (why) *why = writeFailureText(target, reason);
        return false;
    }
    // The old file is deleted only when the new path differs; when both are the same file, the
    // fresh write must stay.
    if (QFileInfo(target) != QFileInfo(old)) QFile::remove(old);
    return true;
}

std::optional<Scheme> findScheme(const SchemeStore& store, const QString& nameOrPath,
                                 QString* why) {
    const QFileInfo fi(nameOrPath);
    // An existing file path takes precedence over a stored scheme name; anything else is looked up
    // as a name. A file read this way need not lie in the store's folder.
    if (fi.isFile()) {
        QFile f(fi.filePath());
        if (fi.size() > MaxSchemeBytes || !f.open(QIODevice::ReadOnly)) {
            if (why) *why = u"无法读取方案文件：%1"_s.arg(nameOrPath);
            return std::nullopt;
        }
        return schemeFromJson(f.readAll(), why);
    }
    return store.load(nameOrPath, why);
}
