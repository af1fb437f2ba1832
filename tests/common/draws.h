#pragma once
// A draw state holding the given draws, for logic tests: three-digit texts ("307"), or
// five-digit texts analysed by their back three. Issues run from `firstIssue` upward; the
// issue key equals the issue.

#include "core/draw_state.h"
#include "core/text_number.h"

#include <QStringList>
#include <array>

inline DrawState drawsOf(const QStringList& draws, double firstIssue = 2025001) {
    DrawState s;
    const int n = int(draws.size());
    const bool five = n > 0 && draws[0].size() == 5;
    s.DrawDigits = five ? 5 : 3;
    s.DrawWindow.resize(n + 1);
    s.DrawHistory.resize(n + 1);
    for (int k = 1; k <= n; ++k) {
        const QString& d = draws[k - 1];
        const double issue = firstIssue + k - 1;
        s.DrawWindow.set(0, k, issue);
        s.DrawHistory.set(0, k, issue);
        const int off = five ? 2 : 0;
        for (int r = 0; r < 3; ++r)
            s.DrawWindow.set(r + 1, k, digitOf(d[off + r]));
        for (int r = 0; r < d.size(); ++r)
            s.DrawHistory.set(five ? r + 1 : r + 3, k, digitOf(d[r]));
    }
    s.DrawCount = n;
    return s;
}

// The digits whose box is set in a row of ten, written together: {0, 2, 4} gives "024".
inline QString checked(const std::array<bool, 10>& row) {
    QString s;
    for (int d = 0; d < 10; ++d)
        if (row[std::size_t(d)]) s += QChar(u'0' + d);
    return s;
}
