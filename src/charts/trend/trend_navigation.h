#pragma once
// The technical analysis window's navigation rules, apart from its widgets: which scroll
// position and steps each canvas gets (ShowBmp), and what the four move buttons change.

#include "surfaces/canvas.h"
#include "surfaces/scroll.h"

#include <span>

struct ScrolledCanvas {
    Canvas* canvas = nullptr;
    ScrollBar* horizontal = nullptr; // may be null
    ScrollBar* vertical = nullptr;   // may be null
    bool keepHorizontal = false;     // the pattern chart keeps its horizontal position
};

// ShowBmp: every canvas back to offset 0 (but a kept horizontal position), and each bar's
// steps to 1/20 and 1/10 of the canvas extent along it.
void showBmp(std::span<ScrolledCanvas> canvases);

// The move buttons. Each returns true when the chart should be redrawn.
// up: one draw fewer, not below 21.
bool moveUp(int& depth);
// down: one draw more while below N.
bool moveDown(int& depth, int drawCount);
// left/right: TrendSpan one less or one more; nothing more below 0 or above N - 1.
bool moveLeft(int& trendSpan);
bool moveRight(int& trendSpan, int drawCount);

// The depth a chart opens with: 121, or N when fewer draws are loaded, never below 21.
int openingDepth(int drawCount);
