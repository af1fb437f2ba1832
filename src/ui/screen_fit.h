#pragma once
// Keeps a top-level window on its screen. A window opens at its own size where the screen
// has room; on a small screen, or a large scale factor, it is made to fit the screen's free
// area (its layout allows it: what cannot shrink scrolls) and moved into it.

class QScrollArea;
class QWidget;

// Watches `window` and fits it each time it is shown.
void keepOnScreen(QWidget* window);

// A window's content in a frameless scroll area that fills the window: at its usual size
// nothing scrolls; smaller than `content`'s minimum, the content scrolls instead of being
// cut off or overlapping.
QScrollArea* scrollWhenSmall(QWidget* content);
