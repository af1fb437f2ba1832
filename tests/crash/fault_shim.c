/* A fault shim for the write tests, loaded with LD_PRELOAD. It watches the write, sync and
 * rename calls on files inside SANMA_FAULT_DIR and, as the environment asks:
 *   SANMA_CRASH_AT=k        ends the process at the k-th such call (a write puts half of its
 *                           bytes down first, none with SANMA_CRASH_BARE=1), as a kill would:
 *                           what was written stays in the page cache and reaches the disk;
 *   SANMA_CRASH_POWER=1     makes that end a power cut instead, and cuts the power also
 *                           right after a run that ends normally: only what was made durable
 *                           is left (see power_cut below);
 *   SANMA_FAULT_ENOSPC=1    makes every write there fail with ENOSPC, as a full disk does
 *                           (lock files excepted: they stand for the few bytes a full disk
 *                           still takes, so the write under the lock is what fails);
 *   SANMA_FAULT_ENOSPC_AFTER=n  lets the first n bytes written there through, then fills
 *                           the disk: the write that crosses n puts down what fits;
 *   SANMA_FAULT_SHORT=1     writes at most half of what each write asks (at least a byte),
 *                           as a signal or a pipe may;
 *   SANMA_FAULT_FSYNC_EIO=1 makes every fsync there fail with EIO, as a failing disk does.
 * Without SANMA_FAULT_DIR it does nothing. The variables are read at each call, so a test
 * may switch them while it runs.
 *
 * The power cut follows the model of the crash tests of databases: the disk holds a file's
 * bytes as they were at its last fsync, and the folder's names as they were at the folder's
 * last fsync. At the cut the folder is put back to that state: names created or renamed
 * since are undone, and each file holds its last synced bytes (none, if it never was). The
 * folder's state when the process started counts as durable. Subfolders are not modelled. */
#define _GNU_SOURCE
#include <dirent.h>
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <time.h>
#include <unistd.h>

static long calls;
static long long written_bytes;
static int cutting; /* the shim's own writes while it cuts the power pass unwatched */

static ssize_t (*real_write)(int, const void*, size_t);
static ssize_t (*real_pwrite)(int, const void*, size_t, off_t);
static int (*real_fsync)(int);
static int (*real_fdatasync)(int);
static int (*real_rename)(const char*, const char*);

static void bind_real(void) {
    if (real_write) return;
    real_write = (ssize_t(*)(int, const void*, size_t))dlsym(RTLD_NEXT, "write");
    real_pwrite = (ssize_t(*)(int, const void*, size_t, off_t))dlsym(RTLD_NEXT, "pwrite");
    real_fsync = (int (*)(int))dlsym(RTLD_NEXT, "fsync");
    real_fdatasync = (int (*)(int))dlsym(RTLD_NEXT, "fdatasync");
    real_rename = (int (*)(const char*, const char*))dlsym(RTLD_NEXT, "rename");
}

static int flag(const char* name) {
    const char* v = getenv(name);
    return v && *v == '1';
}

static const char* fault_dir(void) {
    const char* dir = getenv("SANMA_FAULT_DIR");
    return dir && *dir ? dir : NULL;
}

static int path_in_dir(const char* path) {
    const char* dir = fault_dir();
    if (!dir || !path) return 0;
    const size_t n = strlen(dir);
    return strncmp(path, dir, n) == 0 && (path[n] == '/' || path[n] == '\0');
}

static int fd_path(int fd, char* out, size_t size) {
    char link[64];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, out, size - 1);
    if (n <= 0) return 0;
    out[n] = '\0';
    return 1;
}

static int fd_in_dir(int fd) {
    char path[4096];
    return !cutting && fd_path(fd, path, sizeof path) && path_in_dir(path);
}

static int is_lock(int fd) {
    char path[4096];
    if (!fd_path(fd, path, sizeof path)) return 0;
    const size_t n = strlen(path);
    return (n >= 5 && strcmp(path + n - 5, ".lock") == 0) ||
           (n >= 7 && strcmp(path + n - 7, ".rmlock") == 0);
}

/* ---- the durable state of the folder ---- */

enum { MaxFiles = 256 };
struct durable_file { /* a file's bytes at its last fsync */
    dev_t dev;
    ino_t ino;
    char* bytes;
    size_t size;
};
struct durable_name { /* a name of the folder at the folder's last fsync */
    char name[256];
    ino_t ino;
};
static struct durable_file files[MaxFiles];
static int file_count;
static struct durable_name names[MaxFiles];
static int name_count;

static struct durable_file* file_of(dev_t dev, ino_t ino, int add) {
    for (int i = 0; i < file_count; ++i)
        if (files[i].dev == dev && files[i].ino == ino) return &files[i];
    if (!add || file_count == MaxFiles) return NULL;
    struct durable_file* f = &files[file_count++];
    f->dev = dev;
    f->ino = ino;
    f->bytes = NULL;
    f->size = 0;
    return f;
}

/* Reads the whole file open at fd into f, as the disk now holds it after an fsync (through
 * a reading descriptor of its own: the writer's may be write-only). */
static void keep_bytes(struct durable_file* f, int fd) {
    char link[64];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const int in = open(link, O_RDONLY | O_CLOEXEC);
    if (in < 0) return;
    struct stat st;
    char* bytes = fstat(in, &st) == 0 ? malloc(st.st_size > 0 ? (size_t)st.st_size : 1) : NULL;
    size_t done = 0;
    while (bytes && done < (size_t)st.st_size) {
        const ssize_t n = pread(in, bytes + done, (size_t)st.st_size - done, (off_t)done);
        if (n <= 0) break;
        done += (size_t)n;
    }
    close(in);
    if (!bytes) return;
    free(f->bytes);
    f->bytes = bytes;
    f->size = done;
}

/* The folder's regular files now: their names become the durable ones. Files seen for the
 * first time get their bytes when `with_bytes` (the start), else none: never synced. */
static void keep_names(int with_bytes) {
    const char* dir = fault_dir();
    if (!dir) return;
    DIR* d = opendir(dir);
    if (!d) return;
    name_count = 0;
    struct dirent* e;
    while ((e = readdir(d)) && name_count < MaxFiles) {
        char path[4096];
        snprintf(path, sizeof path, "%s/%s", dir, e->d_name);
        struct stat st;
        if (lstat(path, &st) != 0 || !S_ISREG(st.st_mode)) continue;
        struct durable_name* n = &names[name_count++];
        snprintf(n->name, sizeof n->name, "%s", e->d_name);
        n->ino = st.st_ino;
        struct durable_file* f = file_of(st.st_dev, st.st_ino, 0);
        if (f) continue;
        f = file_of(st.st_dev, st.st_ino, 1);
        if (f && with_bytes) {
            const int fd = open(path, O_RDONLY | O_CLOEXEC);
            if (fd >= 0) {
                keep_bytes(f, fd);
                close(fd);
            }
        }
    }
    closedir(d);
}

__attribute__((constructor)) static void start(void) {
    bind_real();
    keep_names(1);
}

/* After a successful fsync of fd: a file's bytes, or the folder's names, are now durable. */
static void synced(int fd) {
    struct stat st;
    if (fstat(fd, &st) != 0) return;
    if (S_ISDIR(st.st_mode)) {
        keep_names(0);
        return;
    }
    struct durable_file* f = file_of(st.st_dev, st.st_ino, 1);
    if (f) keep_bytes(f, fd);
}

/* The power goes: the folder is put back to its durable state, as the machine finds it when
 * it is started again an hour later (the files' times say so). */
static void power_cut(void) {
    const char* dir = fault_dir();
    if (!dir || cutting) return;
    cutting = 1;
    DIR* d = opendir(dir);
    if (d) {
        struct dirent* e;
        while ((e = readdir(d))) {
            char path[4096];
            snprintf(path, sizeof path, "%s/%s", dir, e->d_name);
            struct stat st;
            if (lstat(path, &st) == 0 && S_ISREG(st.st_mode)) unlink(path);
        }
        closedir(d);
    }
    struct stat dst;
    if (stat(dir, &dst) != 0) return;
    for (int i = 0; i < name_count; ++i) {
        char path[4096];
        snprintf(path, sizeof path, "%s/%s", dir, names[i].name);
        const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0) continue;
        const struct durable_file* f = file_of(dst.st_dev, names[i].ino, 0);
        size_t done = 0;
        while (f && f->bytes && done < f->size) {
            const ssize_t n = real_write(fd, f->bytes + done, f->size - done);
            if (n <= 0) break;
            done += (size_t)n;
        }
        struct timespec hourAgo[2];
        clock_gettime(CLOCK_REALTIME, &hourAgo[0]);
        hourAgo[0].tv_sec -= 3600;
        hourAgo[1] = hourAgo[0];
        futimens(fd, hourAgo);
        close(fd);
    }
}

/* The power also goes right after a run that ends normally: what it reported as written
 * must already be on the disk. */
__attribute__((destructor)) static void stop(void) {
    if (fault_dir() && flag("SANMA_CRASH_POWER")) power_cut();
}

/* ---- the watched calls ---- */

/* Whether this watched call is the one to crash at. */
static int crash_now(void) {
    const char* at = getenv("SANMA_CRASH_AT");
    if (!at || !*at) return 0;
    return ++calls == atol(at);
}

static void crash(void) {
    if (flag("SANMA_CRASH_POWER")) power_cut();
    _exit(77);
}

static int full_disk(int fd) {
    return flag("SANMA_FAULT_ENOSPC") && !is_lock(fd);
}

/* How many of `count` bytes this write may put down (the rest: ENOSPC), or -1 for all. */
static long long room_left(int fd, size_t count) {
    const char* after = getenv("SANMA_FAULT_ENOSPC_AFTER");
    if (!after || !*after || is_lock(fd)) return -1;
    const long long left = atoll(after) - written_bytes;
    if (left >= (long long)count) return -1;
    return left > 0 ? left : 0;
}

/* The write as the faults shape it: its length, or -1 with errno set. */
static long long shaped(int fd, size_t* count) {
    if (full_disk(fd)) {
        errno = ENOSPC;
        return -1;
    }
    const long long room = room_left(fd, *count);
    if (room == 0) {
        errno = ENOSPC;
        return -1;
    }
    if (room > 0) *count = (size_t)room;
    if (flag("SANMA_FAULT_SHORT") && *count > 1) *count /= 2;
    return (long long)*count;
}

ssize_t write(int fd, const void* buf, size_t count) {
    bind_real();
    if (fd > 2 && fd_in_dir(fd)) {
        if (shaped(fd, &count) < 0) return -1;
        if (crash_now()) {
            if (count > 1 && !flag("SANMA_CRASH_BARE")) real_write(fd, buf, count / 2);
            crash();
        }
        const ssize_t n = real_write(fd, buf, count);
        if (n > 0 && !is_lock(fd)) written_bytes += n;
        return n;
    }
    return real_write(fd, buf, count);
}

ssize_t pwrite(int fd, const void* buf, size_t count, off_t offset) {
    bind_real();
    if (fd > 2 && fd_in_dir(fd)) {
        if (shaped(fd, &count) < 0) return -1;
        if (crash_now()) {
            if (count > 1 && !flag("SANMA_CRASH_BARE")) real_pwrite(fd, buf, count / 2, offset);
            crash();
        }
        const ssize_t n = real_pwrite(fd, buf, count, offset);
        if (n > 0 && !is_lock(fd)) written_bytes += n;
        return n;
    }
    return real_pwrite(fd, buf, count, offset);
}

static int watched_sync(int fd, int (*real)(int)) {
    if (!fd_in_dir(fd)) return real(fd);
    if (crash_now()) crash();
    if (flag("SANMA_FAULT_FSYNC_EIO")) {
        errno = EIO;
        return -1;
    }
    const int r = real(fd);
    if (r == 0) synced(fd);
    return r;
}

int fsync(int fd) {
    bind_real();
    return watched_sync(fd, real_fsync);
}

int fdatasync(int fd) {
    bind_real();
    return watched_sync(fd, real_fdatasync);
}

int rename(const char* from, const char* to) {
    bind_real();
    if (!cutting && (path_in_dir(from) || path_in_dir(to)) && crash_now()) crash();
    return real_rename(from, to);
}
