/* A fault shim for the write tests, loaded with LD_PRELOAD. It watches the write, sync and
 * rename calls on files inside SANMA_FAULT_DIR and, as the environment asks:
 *   SANMA_CRASH_AT=k     ends the process at the k-th such call (a write puts half of its
 *                        bytes down first, none with SANMA_CRASH_BARE=1), as a power cut
 *                        or a kill would;
 *   SANMA_FAULT_ENOSPC=1 makes every write there fail with ENOSPC, as a full disk does
 *                        (lock files excepted: they stand for the few bytes a full disk still
 *                        takes, so the write under the lock is what fails).
 * Without SANMA_FAULT_DIR it does nothing. The variables are read at each call, so a test
 * may switch them while it runs. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <unistd.h>

static long calls;

static int path_in_dir(const char* path) {
    const char* dir = getenv("SANMA_FAULT_DIR");
    if (!dir || !*dir || !path) return 0;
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
    return fd_path(fd, path, sizeof path) && path_in_dir(path);
}

static int is_lock(int fd) {
    char path[4096];
    if (!fd_path(fd, path, sizeof path)) return 0;
    const size_t n = strlen(path);
    return (n >= 5 && strcmp(path + n - 5, ".lock") == 0) ||
           (n >= 7 && strcmp(path + n - 7, ".rmlock") == 0);
}

/* Whether this watched call is the one to crash at. */
static int crash_now(void) {
    const char* at = getenv("SANMA_CRASH_AT");
    if (!at || !*at) return 0;
    return ++calls == atol(at);
}

static int full_disk(int fd) {
    const char* f = getenv("SANMA_FAULT_ENOSPC");
    return f && *f == '1' && !is_lock(fd);
}

ssize_t write(int fd, const void* buf, size_t count) {
    static ssize_t (*real)(int, const void*, size_t);
    if (!real) real = (ssize_t(*)(int, const void*, size_t))dlsym(RTLD_NEXT, "write");
    if (fd > 2 && fd_in_dir(fd)) {
        if (full_disk(fd)) {
            errno = ENOSPC;
            return -1;
        }
        if (crash_now()) {
            const char* bare = getenv("SANMA_CRASH_BARE");
            if (count > 1 && !(bare && *bare == '1')) real(fd, buf, count / 2);
            _exit(77);
        }
    }
    return real(fd, buf, count);
}

ssize_t pwrite(int fd, const void* buf, size_t count, off_t offset) {
    static ssize_t (*real)(int, const void*, size_t, off_t);
    if (!real) real = (ssize_t(*)(int, const void*, size_t, off_t))dlsym(RTLD_NEXT, "pwrite");
    if (fd > 2 && fd_in_dir(fd)) {
        if (full_disk(fd)) {
            errno = ENOSPC;
            return -1;
        }
        if (crash_now()) {
            if (count > 1) real(fd, buf, count / 2, offset);
            _exit(77);
        }
    }
    return real(fd, buf, count, offset);
}

int fsync(int fd) {
    static int (*real)(int);
    if (!real) real = (int (*)(int))dlsym(RTLD_NEXT, "fsync");
    if (fd_in_dir(fd) && crash_now()) _exit(77);
    return real(fd);
}

int fdatasync(int fd) {
    static int (*real)(int);
    if (!real) real = (int (*)(int))dlsym(RTLD_NEXT, "fdatasync");
    if (fd_in_dir(fd) && crash_now()) _exit(77);
    return real(fd);
}

int rename(const char* from, const char* to) {
    static int (*real)(const char*, const char*);
    if (!real) real = (int (*)(const char*, const char*))dlsym(RTLD_NEXT, "rename");
    if ((path_in_dir(from) || path_in_dir(to)) && crash_now()) _exit(77);
    return real(from, to);
}
