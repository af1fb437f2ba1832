/*
 * Keeps the trend window's scroll and move rules as plain functions over ints and canvases, so the
 * widgets only call them and redraw when a move returns true.
 */
#include "charts/trend/trend_navigation.h"

#include <algorithm>

void showBmp(std::span<ScrolledCanvas> canvases) {
    for (ScrolledCanvas& sc : canvases) {
        Canvas& c = *sc.canvas;
        if (!sc.keepHorizontal) {
            c.setLeft(0);
            if (sc.horizontal) sc.horizontal->setValue(0);
        }
        c.setTop(0);
        if (sc.vertical) sc.vertical->setValue(0);
        if (sc.horizontal) {
            // The steps use integer division: a canvas 900 wide scrolls 45 per arrow and 90 per
            // page, and one under 20 wide gets a small step of 0.
            sc.horizontal->setSmallChange(c.width() / 20);
            sc.horizontal->setLargeChange(c.width() / 10);
        }
        if (sc.vertical) {
            sc.vertical->setSmallChange(c.height() / 20);
            sc.vertical->setLargeChange(c.height() / 10);
        }
    }
}

bool moveUp(int& depth) {
    if (--depth < 21) {
        depth = 21;
        return false;
    }
    return true;
}

bool moveDown(int& depth, int drawCount) {
    if (depth >= drawCount) return false;
    ++depth;
    return true;
}

bool moveLeft(int& trendSpan) {
    return --trendSpan >= 0;
}

bool moveRight(int& trendSpan, int drawCount) {
    return ++trendSpan <= drawCount - 1;
}

int openingDepth(int drawCount) {
    // 500 loaded draws open at 121, 50 open at 50, and 10 open at 21.
    return std::max(21, std::min(121, drawCount));
}
