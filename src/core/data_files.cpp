#include "core/data_files.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QMutex>

#include <cerrno>
#include <cstring>
#include <map>
#include <memory>

#ifdef Q_OS_WIN
#include <QRandomGenerator>
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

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

namespace {

QString errnoText(int err) {
    switch (err) {
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return QStringLiteral("磁盘已满");
    case EACCES:
    case EPERM:
        return QStringLiteral("没有写入权限");
    case EROFS:
        return QStringLiteral("磁盘只读");
    case ENOENT:
        return QStringLiteral("文件夹不存在");
    case EIO:
        return QStringLiteral("磁盘读写错误");
    default:
        return QString::fromLocal8Bit(std::strerror(err));
    }
}

bool failed(QString* why, int err) {
    if (why) *why = errnoText(err);
    return false;
}

#ifndef Q_OS_WIN
bool writeAllBytes(int fd, QByteArrayView content) {
    qsizetype done = 0;
    while (done < content.size()) {
        const ssize_t n = ::write(fd, content.data() + done, std::size_t(content.size() - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        done += n;
    }
    return true;
}
#endif

// Temporary files a crashed writer left beside `name`: ".<name>.XXXXXX". Only called under
// the folder's lock, when no other writer of the program can be using one.
void removeLeftovers(const QString& folder, const QString& name) {
    const QDir d(folder);
    const QString prefix = u'.' + name + u'.';
    const QStringList stale =
        d.entryList({prefix + QStringLiteral("??????")}, QDir::Files | QDir::Hidden);
    for (const QString& f : stale)
        QFile::remove(d.filePath(f));
}

} // namespace

#ifdef Q_OS_WIN
namespace {
QString windowsErrorText(DWORD err) {
    switch (err) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return QStringLiteral("磁盘已满");
    case ERROR_ACCESS_DENIED:
        return QStringLiteral("没有写入权限");
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return QStringLiteral("文件正被其他程序使用");
    case ERROR_WRITE_PROTECT:
        return QStringLiteral("磁盘只读");
    case ERROR_PATH_NOT_FOUND:
    case ERROR_FILE_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
        return QStringLiteral("文件夹不存在");
    case ERROR_CRC:
    case ERROR_IO_DEVICE:
        return QStringLiteral("磁盘读写错误");
    default:
        return QStringLiteral("系统错误 %1").arg(err);
    }
}

bool failedWindows(QString* why, DWORD err) {
    if (why) *why = windowsErrorText(err);
    return false;
}

std::wstring nativePath(const QString& path) {
    return QDir::toNativeSeparators(path).toStdWString();
}
} // namespace

// The same steps with the Windows calls: a new file beside the target (CREATE_NEW, so a name
// is never shared), written, flushed to the disk, then moved over the target with the move
// itself written through before the call returns.
bool writeFileAtomically(const QString& path, QByteArrayView content, QString* why) {
    const QFileInfo info(path);
    const QString stem =
        info.absolutePath() + QStringLiteral("/.") + info.fileName() + QLatin1Char('.');
    static constexpr char Letters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::wstring temp;
    HANDLE file = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < 100 && file == INVALID_HANDLE_VALUE; ++attempt) {
        QString name = stem;
        for (int i = 0; i < 6; ++i)
            name +=
                QLatin1Char(Letters[QRandomGenerator::global()->bounded(int(sizeof Letters - 1))]);
        temp = nativePath(name);
        file = ::CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE && ::GetLastError() != ERROR_FILE_EXISTS) break;
    }
    if (file == INVALID_HANDLE_VALUE) return failedWindows(why, ::GetLastError());
    DWORD err = 0;
    qsizetype done = 0;
    while (err == 0 && done < content.size()) {
        const DWORD chunk = DWORD(std::min<qsizetype>(content.size() - done, 1 << 20));
        DWORD written = 0;
        if (!::WriteFile(file, content.data() + done, chunk, &written, nullptr))
            err = ::GetLastError();
        else if (written == 0)
            err = ERROR_IO_DEVICE;
        done += written;
    }
    if (err == 0 && !::FlushFileBuffers(file)) err = ::GetLastError();
    if (!::CloseHandle(file) && err == 0) err = ::GetLastError();
    if (err == 0 && !::MoveFileExW(temp.c_str(), nativePath(info.absoluteFilePath()).c_str(),
                                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        err = ::GetLastError();
    if (err != 0) {
        ::DeleteFileW(temp.c_str());
        return failedWindows(why, err);
    }
    return true;
}
#else
bool writeFileAtomically(const QString& path, QByteArrayView content, QString* why) {
    const QFileInfo info(path);
    const QByteArray folder = QFile::encodeName(info.absolutePath());
    const QByteArray target = QFile::encodeName(info.absoluteFilePath());
    QByteArray temp = folder + "/." + QFile::encodeName(info.fileName()) + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return failed(why, errno);
    // The new file keeps the old one's permissions (mkstemp makes it private).
    struct stat st {};
    const mode_t mode = ::stat(target.constData(), &st) == 0 ? (st.st_mode & 07777) : 0644;
    int err = 0;
    if (::fchmod(fd, mode) != 0 || !writeAllBytes(fd, content) || ::fsync(fd) != 0) err = errno;
    if (::close(fd) != 0 && err == 0) err = errno;
    if (err == 0 && ::rename(temp.constData(), target.constData()) != 0) err = errno;
    if (err != 0) {
        ::unlink(temp.constData());
        return failed(why, err);
    }
    // The rename is in the folder's entry: sync the folder too, so it survives a power cut.
    const int dirFd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}
#endif

bool appendLines(const QString& path, QByteArrayView lines, QString* why) {
    const QFileInfo info(path);
    WriteLock lock(info.absolutePath());
    if (!lock.held()) {
        if (why) *why = lock.error();
        return false;
    }
    removeLeftovers(info.absolutePath(), info.fileName());
    QByteArray out;
    QFile f(path);
    if (f.exists()) {
        if (!f.open(QIODevice::ReadOnly)) return failed(why, EACCES);
        out = f.readAll();
        f.close();
    }
    // A last line without its line end would be glued to the first appended line.
    if (!out.isEmpty() && !out.endsWith('\n')) out += "\r\n";
    out.append(lines.data(), lines.size());
    return writeFileAtomically(path, out, why);
}

bool copyFileAtomically(const QString& from, const QString& to, QString* why) {
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly)) return failed(why, EACCES);
    const QByteArray bytes = in.readAll();
    return writeFileAtomically(to, bytes, why);
}

QString writeFailureText(const QString& path, const QString& why) {
    return QStringLiteral("无法写入 %1：%2").arg(QDir::toNativeSeparators(path), why);
}

namespace {
// A lock file that names no owner (empty, or cut in the middle of its write) was left by a
// process that died between creating it and writing it whole; QLockFile cannot tell whether
// its owner lives and, with no stale time, would keep it for ever. Once it is this old no
// live writer can be in that instant any more, and it is taken over.
constexpr qint64 OwnerlessLockStaleMs = 2000;

// Whether the lock file at `path` names its owner: whole lines, at least three of them (the
// process id, its name and the host, what QLockFile needs to ask whether the owner lives),
// the first a positive process id.
bool namesItsOwner(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return true; // gone or unreadable: QLockFile decides
    const QByteArray head = f.read(4096);
    if (!head.endsWith('\n') || head.count('\n') < 3) return false;
    bool ok = false;
    const qint64 pid = head.left(head.indexOf('\n')).trimmed().toLongLong(&ok);
    return ok && pid > 0;
}

// Removes an ownerless lock file old enough to be a dead writer's. Two waiting writers could
// both find it so: a second lock beside it lets one of them look and remove at a time, and
// the one that comes second finds the new owner's readable lock.
bool removeOwnerlessLock(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists() || namesItsOwner(path)) return false;
    const qint64 age = info.lastModified().msecsTo(QDateTime::currentDateTime());
    if (age >= 0 && age < OwnerlessLockStaleMs) return false;
    QLockFile guard(path + QStringLiteral(".rmlock"));
    guard.setStaleLockTime(int(OwnerlessLockStaleMs));
    if (!guard.tryLock(0)) return false;
    return !namesItsOwner(path) && QFile::remove(path);
}

// The locks this process holds, by folder, with how often each is taken.
struct HeldLock {
    std::unique_ptr<QLockFile> file;
    int count = 0;
};
QMutex heldMutex;
std::map<QString, HeldLock>& heldLocks() {
    static std::map<QString, HeldLock> held;
    return held;
}
} // namespace

WriteLock::WriteLock(const QString& folder, int waitMs) {
    key_ = QFileInfo(folder).absoluteFilePath();
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    if (!canonical.isEmpty()) key_ = canonical;
    QMutexLocker guard(&heldMutex);
    HeldLock& h = heldLocks()[key_];
    if (h.count > 0) { // this process holds it already
        ++h.count;
        held_ = true;
        return;
    }
    const QString path = QDir(key_).filePath(QStringLiteral(".sanma.lock"));
    h.file = std::make_unique<QLockFile>(path);
    // A lock whose process is gone is stale at once (QLockFile checks the owner); one that is
    // alive is never taken over, however old. One that names no owner is taken over once it
    // is old enough (removeOwnerlessLock).
    h.file->setStaleLockTime(0);
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        const qint64 left = std::max<qint64>(0, waitMs - waited.elapsed());
        if (h.file->tryLock(int(std::min<qint64>(left, 100)))) {
            h.count = 1;
            held_ = true;
            return;
        }
        if (h.file->error() != QLockFile::LockFailedError) break;
        if (removeOwnerlessLock(path)) continue;
        if (waited.elapsed() >= waitMs) break;
    }
    error_ = h.file->error() == QLockFile::LockFailedError
                 ? QStringLiteral("另一个程序正在写入数据文件夹 %1，请稍后再试")
                       .arg(QDir::toNativeSeparators(key_))
                 : QStringLiteral("无法在 %1 建立写入锁").arg(QDir::toNativeSeparators(key_));
    heldLocks().erase(key_);
}

WriteLock::~WriteLock() {
    if (!held_) return;
    QMutexLocker guard(&heldMutex);
    auto it = heldLocks().find(key_);
    if (it == heldLocks().end()) return;
    if (--it->second.count == 0) {
        it->second.file->unlock();
        heldLocks().erase(it);
    }
}

QString datedBackupPath(const QString& filePath, const QDateTime& now) {
    const QString stem = filePath + u'.' + now.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString candidate = stem + QStringLiteral(".bak");
    for (int i = 2; QFileInfo::exists(candidate); ++i)
        candidate = stem + u'-' + QString::number(i) + QStringLiteral(".bak");
    return candidate;
}
