/*
 * Looks up one of the 16 console palette colours by index.
 */
#include "surfaces/color.h"

#include <array>

Color Color::qb(int index) {
    static constexpr std::array<Color, 16> palette = {{
        rgb(0, 0, 0),
        rgb(0, 0, 128),
        rgb(0, 128, 0),
        rgb(0, 128, 128),
        rgb(128, 0, 0),
        rgb(128, 0, 128),
        rgb(128, 128, 0),
        rgb(192, 192, 192),
        rgb(128, 128, 128),
        rgb(0, 0, 255),
        rgb(0, 255, 0),
        rgb(0, 255, 255),
        rgb(255, 0, 0),
        rgb(255, 0, 255),
        rgb(255, 255, 0),
        rgb(255, 255, 255),
    }};
    // Only the low four bits count, so 16 gives entry 0 and −1 gives entry 15.
    return palette[std::size_t(index & 15)];
}
