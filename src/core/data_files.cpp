#include "core/data_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cstring>

QString DataFolder::programFolder() const {
    QDir d(dir_);
    d.cdUp();
    return d.absolutePath();
}

QString DataFolder::filePath(const QString& name) const {
    const QString exact = QDir(dir_).filePath(name);
    if (QFileInfo::exists(exact)) return exact;
    const QStringList entries = QDir(dir_).entryList(QDir::Files | QDir::Hidden);
    for (const QString& e : entries) {
        if (e.compare(name, Qt::CaseInsensitive) == 0) return QDir(dir_).filePath(e);
    }
    return exact;
}

QString DataFolder::dataFile(LotteryKind kind) const {
    return filePath(lotteryInfo(kind).fileName);
}

TextLines TextLines::read(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return fromBytes(f.readAll());
}

TextLines TextLines::fromBytes(QByteArray bytes) {
    TextLines t;
    t.bytes_ = std::move(bytes);
    const char* data = t.bytes_.constData();
    const qsizetype n = t.bytes_.size();
    t.starts_.reserve(std::size_t(n / 16 + 1));
    t.ends_.reserve(std::size_t(n / 16 + 1));
    qsizetype start = 0;
    while (start < n) {
        const void* nl = std::memchr(data + start, '\n', std::size_t(n - start));
        const qsizetype stop = nl ? qsizetype(static_cast<const char*>(nl) - data) : n;
        qsizetype end = stop;
        if (end > start && data[end - 1] == '\r') --end;
        t.starts_.push_back(start);
        t.ends_.push_back(end);
        start = stop + 1;
    }
    return t;
}

QByteArrayView TextLines::line(qsizetype i) const {
    if (i < 0 || i >= size()) return {};
    const auto k = std::size_t(i);
    return QByteArrayView(bytes_.constData() + starts_[k], ends_[k] - starts_[k]);
}

QByteArrayView TextLines::lastNonEmptyLine() const {
    for (qsizetype i = size() - 1; i >= 0; --i) {
        const QByteArrayView l = line(i).trimmed();
        if (!l.isEmpty()) return l;
    }
    return {};
}

bool writeFileAtomically(const QString& path, QByteArrayView content) {
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    if (f.write(content.data(), content.size()) != content.size()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

bool appendLines(const QString& path, QByteArrayView lines) {
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite | QIODevice::Append)) return false;
    // A last line without its line end would be glued to the first appended line.
    QByteArray out;
    const qint64 size = f.size();
    if (size > 0 && f.seek(size - 1)) {
        char last = 0;
        if (f.getChar(&last) && last != '\n') out = "\r\n";
    }
    out.append(lines.data(), lines.size());
    f.seek(f.size());
    const bool ok = f.write(out) == out.size();
    return f.flush() && ok;
}

QString datedBackupPath(const QString& filePath, const QDateTime& now) {
    const QString stem = filePath + u'.' + now.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString candidate = stem + QStringLiteral(".bak");
    for (int i = 2; QFileInfo::exists(candidate); ++i)
        candidate = stem + u'-' + QString::number(i) + QStringLiteral(".bak");
    return candidate;
}
