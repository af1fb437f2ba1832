#pragma once
// Ends the program once a window has been painted for the first time (--quit-after-start,
// for the start-up benchmark): the end of start-up as a user sees it. When the environment carries
// SANMA_STARTUP_T0 (CLOCK_MONOTONIC nanoseconds taken by whoever started the program), the time
// from there to the end of the first paint is printed as "painted_ms <ms>", so a benchmark can
// leave the tear-down out.

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <ctime>

class QuitAfterFirstPaint : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Paint && !done_) {
            done_ = true;
            // The zero timer fires once the whole paint (children included) has been done.
            QTimer::singleShot(0, QCoreApplication::instance(), [] {
                if (const char* t0 = std::getenv("SANMA_STARTUP_T0")) {
                    timespec now{};
                    clock_gettime(CLOCK_MONOTONIC, &now);
                    const double ns = double(now.tv_sec) * 1e9 + double(now.tv_nsec);
                    std::printf("painted_ms %.3f\n", (ns - std::strtod(t0, nullptr)) / 1e6);
                    std::fflush(stdout);
                }
                QCoreApplication::quit();
            });
        }
        return QObject::eventFilter(watched, e);
    }

private:
    bool done_ = false;
};
