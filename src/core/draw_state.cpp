/*
 * Gives a draw-table cell's text; an empty cell gives an empty string.
 */
#include "core/draw_state.h"

#include "core/text_number.h"

QString DrawTable::text(int row, int col) const {
    return isEmpty(row, col) ? QString() : wholeText(raw(row, col));
}
