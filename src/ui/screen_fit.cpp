#include "ui/screen_fit.h"

#include <QEvent>
#include <QScreen>
#include <QScrollArea>
#include <QWidget>

namespace {
// The frame the window system puts round a window: known once it has been shown, else a
// title bar and borders of the usual size.
QMargins frameOf(const QWidget& w) {
    const QRect frame = w.frameGeometry(), inner = w.geometry();
    if (frame != inner)
        return {inner.left() - frame.left(), inner.top() - frame.top(),
                frame.right() - inner.right(), frame.bottom() - inner.bottom()};
    return {8, 32, 8, 8};
}

void fit(QWidget& w) {
    const QScreen* screen = w.screen();
    if (!screen) return;
    const QRect free = screen->availableGeometry();
    const QMargins frame = frameOf(w);
    const QSize room = free.size().shrunkBy(frame);
    const QSize least = w.minimumSizeHint().expandedTo(w.minimumSize());
    const QSize size = w.size().boundedTo(room).expandedTo(least);
    if (size != w.size()) w.resize(size);
    // Into the free area, title bar first: a window larger than the screen still shows its
    // title bar and its upper left corner.
    const QRect outer = QRect(w.pos(), size).marginsAdded(frame);
    QPoint at = outer.topLeft();
    if (outer.right() > free.right()) at.setX(free.right() - outer.width() + 1);
    if (outer.bottom() > free.bottom()) at.setY(free.bottom() - outer.height() + 1);
    at.setX(std::max(at.x(), free.left()));
    at.setY(std::max(at.y(), free.top()));
    if (at != outer.topLeft()) w.move(at);
}

class ScreenFit : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Show && watched->isWidgetType())
            fit(*static_cast<QWidget*>(watched));
        return false;
    }
};
} // namespace

void keepOnScreen(QWidget* window) {
    window->installEventFilter(new ScreenFit(window));
}

QScrollArea* scrollWhenSmall(QWidget* content) {
    auto* area = new QScrollArea;
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    // The area itself takes no focus: the window's first control keeps it.
    area->setFocusPolicy(Qt::NoFocus);
    area->setWidget(content);
    return area;
}
