#pragma once
// The lotteries' own result services: 福彩3D from the welfare lottery's JSON notice list,
// 排列3 from the sports lottery's JSON history list. Both answer pages of draws, newest
// first. This part reads one page and joins the pages to the stored history; it does no I/O.
//
// The join is strict: every draw must have the lottery's issue form, no issue may come
// twice, and the new draws must follow the newest stored one with no gap. Anything else
// refuses the whole answer, so the history is either extended by a run of whole draws or
// left as it was.

#include "core/config.h"
#include "core/lottery.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QString>
#include <optional>
#include <vector>

inline constexpr int OfficialMaxPages = 50;
inline constexpr int OfficialMaxPageSize = 100;

// The address of one page: {page} and {size} replaced.
QString officialPageUrl(const OfficialSource& source, int page);

struct OfficialDraw {
    QByteArray issue;  // seven digits, as stored
    QByteArray digits; // the draw's digits written together: "894", "27037"
    QDate date = {};   // the day it was drawn, when the answer gives it
};

// One page as read: the draws (newest first), how many were asked for and the page count
// the source reports, or the reason it is not a page of draws.
struct OfficialPage {
    QString error;
    std::vector<OfficialDraw> draws;
    int asked = OfficialMaxPageSize; // the page size asked for
    int pageCount = 0;               // 0: the answer does not say
    bool ok() const { return error.isEmpty(); }
    // Whether a later page may hold more draws: by the page count when the source gives
    // one, else by a page as full as asked.
    bool lastOf(int pageNo) const {
        if (draws.empty()) return true;
        return pageCount > 0 ? pageNo >= pageCount : int(draws.size()) < asked;
    }
};

// Reads one answer body to a request for pages of `asked` draws. Refused, malformed, HTML
// and foreign answers give an error text meant for the user; a draw whose issue or digits
// do not have the lottery's form refuses the whole page.
//
// The welfare list has answered with its page count under three names over the years:
// `pageCount`, `pageNum` (beside `total`), or none at all. The count is taken from
// `pageCount`, else `pageNum`, else `total` over the page size asked; with none of them the
// page's fullness decides (OfficialPage::lastOf).
OfficialPage readOfficialPage(OfficialFormat format, LotteryKind kind, QByteArrayView body,
                              int asked = OfficialMaxPageSize);

// Whether `next` is the issue drawn right after `prev` (seven digits each): the number one
// up in the same year, or 001 of the next year.
bool followsIssue(QByteArrayView prev, QByteArrayView next);

// Joins pages, newest first, to the stored history.
class OfficialJoin {
public:
    enum class Next { MorePages, Done, Failed };

    // `newestStored`: the newest stored issue ("" for an empty history); `floorIssue`: for an
    // empty history, the first issue to take (the start of the year); `storedDigits`: the
    // digit count of the newest stored draw, which every new draw must have (0: any, as long
    // as all new draws have the same).
    OfficialJoin(QByteArray newestStored, QByteArray floorIssue, int storedDigits = 0);

    // Adds page `pageNo` (1-based). Done once the draws reach the stored history or the
    // source has no more pages; Failed with error() on any fault.
    Next add(const OfficialPage& page, int pageNo);

    const QString& error() const { return error_; }
    // The new draws as data-file lines, oldest first, each ended by CR LF; nothing until the
    // join is done.
    QByteArray lines() const;
    int count() const { return done_ ? int(taken_.size()) : 0; }
    // The lines of the new draws after `newest`, for a history another writer extended while
    // the pages were read: all of them when it is the stored issue the join was made against,
    // the rest when it is one of the new draws; nullopt when it is neither (the join no longer
    // fits the file) or the join is not done.
    std::optional<QByteArray> linesAfter(const QByteArray& newest) const;
    // The newest issue after the join (the stored one when nothing is new).
    QByteArray newestIssue() const;

private:
    Next fail(const QString& why);
    Next finish();

    QByteArray stored_, floor_;
    int storedDigits_ = 0;
    QDate storedDate_;                // the stored draw's date, when an answer gave it
    std::vector<OfficialDraw> taken_; // newest first
    QByteArray lastSeen_;             // the oldest issue read so far
    QString error_;
    bool done_ = false;
};

// The messages the user sees, also used by the tests.
namespace official_text {
inline const QString NotDraws = QStringLiteral("数据源返回的不是开奖数据，未写入");
inline const QString NoDraws = QStringLiteral("数据源没有返回开奖数据，未写入");
inline const QString Twice = QStringLiteral("数据源返回的开奖数据有重复的期号，未写入");
inline const QString Foreign = QStringLiteral("数据源返回了不属于本彩种的期号或号码，未写入");
inline const QString Gap = QStringLiteral("数据源的开奖数据与已存的最新一期之间有缺期，未写入");
inline const QString TooFar = QStringLiteral("缺少的开奖数据超过 50 页，未写入");
// A 排列3 file keeps one form: five digits (排列5) or three.
QString digitCountDiffers(int given, int stored);
QString digitCountsMixed(int a, int b);
// `success` given as something else than true or false (the text "true", a number).
QString successNotBoolean(const QString& given);
} // namespace official_text
