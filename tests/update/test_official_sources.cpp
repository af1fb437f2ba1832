// The official result services of 福彩3D and 排列3: reading their pages, joining them to the
// stored history, and whole updates against the stand-in over HTTPS on 127.0.0.1 with a
// certificate made for the test. Every refused answer must leave the history byte-identical.

#include "../common/files.h"
#include "../common/tls_files.h"
#include "core/config.h"
#include "core/draw_state.h"
#include "core/loaders.h"
#include "draw_service.h"
#include "update/official_sources.h"
#include "update/update_command.h"
#include "update/update_job.h"

#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <tuple>

using namespace Qt::StringLiterals;

// Exercises the official-source update path, from reading one page up to the whole command.
// readOfficialPage turns a JSON body into an OfficialPage. OfficialJoin::add takes those pages one
// at a time and answers MorePages, Done or Failed. runUpdateCommand drives both against a
// DrawService listening locally. Before each test function, init gives a fresh service and two
// emptied folders, and prepare copies the sample history to the service folder and a shortened
// copy to the data folder, so an update has exactly `behind` draws to fetch; refusals are checked
// by comparing the local file before and after. The tests that start the built program compile
// only when SANMA_BIN is defined.
Q_DECLARE_METATYPE(DrawService::OfficialFault)
Q_DECLARE_METATYPE(DrawService::WelfareEnvelope)

namespace {

// Pages written "issue issue ...|issue ..." (newest first), each asked as a page of two
// draws; every draw has the digits 123; "2025358@2025-12-30" dates a draw.
std::vector<OfficialPage> pagesOf(const QString& text, int pageCount) {
    // Each '|'-separated part becomes one page even when it is empty, so a trailing '|' yields a
    // last page with no draws. Every page carries the same pageCount and asked=2, which the join
    // uses to tell a full page from a short one when pageCount is 0.
    std::vector<OfficialPage> pages;
    for (const QString& p : text.split(u'|')) {
        OfficialPage page;
        page.pageCount = pageCount;
        page.asked = 2;
        // The text before '@' is the issue and the text after it is the date, so
        // "2025358@2025-12-30" gives issue 2025358 dated 30 December 2025, while a plain "2025357"
        // has no '@' and gets no valid date.
        for (const QString& draw : p.split(u' ', Qt::SkipEmptyParts))
            page.draws.push_back({draw.section(u'@', 0, 0).toLatin1(), "123",
                                  QDate::fromString(draw.section(u'@', 1), u"yyyy-MM-dd"_s)});
        pages.push_back(page);
    }
    return pages;
}

using Envelope = DrawService::WelfareEnvelope;
// Gives each welfare envelope a fragment for row names, describing which paging fields the answer
// carries; the return after the switch is reached only for a value outside the three enumerators.
const char* envelopeName(Envelope e) {
    switch (e) {
    case Envelope::Current:
        return "total and pageNum";
    case Envelope::PageCount:
        return "pageCount";
    case Envelope::Bare:
        return "no paging field";
    }
    return "";
}

// JSON written with single quotes, so the tables read without escapes.
QByteArray json(const char* text) {
    // Swaps every single quote, so a body written here must not contain an apostrophe of its own.
    return QByteArray(text).replace('\'', '"');
}

// Holds the exit code and the two captured streams of one runUpdateCommand call; code stays -1
// until the command's result is stored.
struct CommandRun {
    int code = -1;
    QString out, err;
};

// Runs the update as the command line "sanma --update <lottery>" would, writing stdout and stderr
// into the CommandRun. today is passed in, so the start-of-year choice for an empty history does
// not follow the real clock; the default is 13 December 2026.
CommandRun runUpdate(const AppConfig& c, const QString& lottery,
                     const QDate& today = QDate(2026, 12, 13)) {
    CommandRun r;
    QTextStream out(&r.out), err(&r.err);
    r.code = runUpdateCommand({u"sanma"_s, u"--update"_s, lottery}, c, out, err, today);
    return r;
}

// The request paths carry {page} and {size} placeholders for the page number and page size of each
// list request; config() joins them to the service's base URL.
const QString WelfarePath = u"/cwl_admin/front/cwlkj/search/kjxx/findDrawNotice?name=3d"
                            "&issueCount=&pageNo={page}&pageSize={size}"_s;
// threeDigitSourceAfterFiveDigitFile edits gameNo in this path by text replacement, so
// "gameNo=350133" must stay written exactly as it is for that test to change anything.
const QString SportsPath = u"/gateway/lottery/getHistoryPageListV1.qry?gameNo=350133"
                           "&provinceId=0&pageSize={size}&isVerify=1&pageNo={page}"_s;

} // namespace

// Each test function starts from init's emptied service and data folders and a listening
// DrawService, and cleanup drops the service. The certificates are made once in initTestCase and
// reused by every run over TLS.
class TestOfficialSources : public QObject {
    Q_OBJECT
    QTemporaryDir tmp_;
    // Filled only when TestsOverTls is set; otherwise it keeps its default values, including the
    // caFile that config() passes on.
    TestCertificates certs_;
    // Rebuilt in init for every test function, so one test's fault, envelope, cookie rule and
    // request records never reach the next.
    std::unique_ptr<DrawService> service_;
    // serviceDir_ holds the files the service offers, and dataDir_ holds the local history that
    // the update writes.
    QString serviceDir_, dataDir_;

    // served() names a file as the service offers it, and local() names it as the update writes
    // it.
    QString served(const QString& f) const { return QDir(serviceDir_).filePath(f); }
    QString local(const QString& f) const { return QDir(dataDir_).filePath(f); }
    // Any lottery other than "3D" maps to the P3 file, so this suits only the two official
    // lotteries.
    static QString fileOf(const QString& lottery) {
        return lottery == u"3D"_s ? u"data_3D.txt"_s : u"data_P3.txt"_s;
    }
    // Both lotteries read from the stand-in over HTTPS, trusting the test's CA.
    AppConfig config() const {
        // The base URL uses the port that listenLocal actually bound, so both sources reach this
        // test's DrawService.
        const QString base =
            testScheme() + u"://127.0.0.1:"_s + QString::number(service_->serverPort());
        AppConfig c;
        c.dataDir = dataDir_;
        // Starting from the default sources keeps their other settings; only the URLs, the cookie
        // page and the delay change.
        c.source3D = defaultSource3D();
        c.source3D.url = base + WelfarePath;
        // The cookie page lies under /ygkj/, which updateOverHttps checks is the first path the
        // welfare update requests.
        c.source3D.cookiePage = base + u"/ygkj/wqkjgg/fc3d/"_s;
        // A zero pageDelayMs keeps multi-page runs from waiting between requests.
        c.source3D.pageDelayMs = 0;
        c.sourceP3 = defaultSourceP3();
        c.sourceP3.url = base + SportsPath;
        c.sourceP3.pageDelayMs = 0;
        // The test CA is the trusted authority here; faultsOfTheConnection clears this setting to
        // make the service's certificate untrusted.
        c.caFile = certs_.caFile;
        // Five seconds keeps a hung exchange from holding up the suite; the stall case lowers it
        // to 300 ms.
        c.exchangeTimeoutMs = 5000;
        return c;
    }
    // The stand-in offers the whole sample history; the local file lacks its newest `behind`.
    void prepare(const QString& lottery, int behind) {
        // withoutLast drops the newest `behind` draws from the end of the file. A good update must
        // then add exactly that many and leave the local file byte-equal to the served one; with
        // behind 0 they are equal from the start.
        const QString f = fileOf(lottery);
        const QByteArray full = readAll(QDir(QStringLiteral(SANMA_SAMPLE_DATA_DIR)).filePath(f));
        writeAll(served(f), full);
        writeAll(local(f), withoutLast(full, behind));
    }

    // The environment of a terminal with no display at all (no DISPLAY, no QT_QPA_PLATFORM),
    // as a timer runs the program; with a home of the test's own unless told otherwise.
    QProcessEnvironment headlessEnvironment(bool ownHome = true) const {
        // Starts from the real environment and removes only the three display variables, so PATH
        // and library paths still serve the started program.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(QString::fromLatin1(v));
        // A HOME under tmp_ keeps anything the program writes there inside the temporary folder;
        // helpAndVersionWithoutADisplay passes false and keeps the real home.
        if (ownHome) env.insert(u"HOME"_s, tmp_.filePath(u"home"_s));
        return env;
    }

private slots:
    void initTestCase() {
        // Without TLS no certificates are made, and certs_ keeps its defaults.
        if (!TestsOverTls) return;
        certs_ = makeTestCertificates(tmp_.path());
        QVERIFY2(certs_.error.isEmpty(), qPrintable(certs_.error));
    }
    void init() {
        // Both folders are emptied for every test, so a history or update_times.ini written by one
        // test is never read by the next.
        serviceDir_ = emptiedFolder(tmp_.filePath(u"service"_s));
        dataDir_ = emptiedFolder(tmp_.filePath(u"DATA"_s));
        service_ = std::make_unique<DrawService>(serviceDir_);
        if (TestsOverTls) service_->useTls(certs_.certificate, certs_.key);
        // The test stops here if the service cannot listen, since every request in this file goes
        // to it.
        QVERIFY(service_->listenLocal());
    }
    // Dropping the service between test functions frees its port and its fault settings.
    void cleanup() { service_.reset(); }

    // ---- one page ------------------------------------------------------------------------

    void readPage_data() {
        // Each row gives the format (true for the welfare list, false for the sports list), the
        // body, the expected error (empty on success), the draws read as "issue digits" newest
        // first, and the page count, which is checked only when the page is ok.
        QTest::addColumn<bool>("welfare");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QStringList>("draws"); // "issue digits", newest first
        QTest::addColumn<int>("pageCount");
        // Digits come from 'red' with the commas dropped, so '8,9,4' becomes 894; the extra 'blue'
        // field and the weekday after the date do not disturb the read.
        QTest::newRow("welfare page")
            << true
            << json("{'state':0,'message':'查询成功','pageCount':84,'result':["
                    "{'code':'2025217','date':'2025-08-18(一)','red':'8,9,4','blue':''},"
                    "{'code':'2025216','date':'2025-08-17(日)','red':'6,2,5'}]}")
            << QString() << QStringList{u"2025217 894"_s, u"2025216 625"_s} << 84;
        // pageNum here is 87, the same as 8613 total over pageSize 100, rounded up.
        QTest::newRow("welfare page as answered today (total, pageNum)")
            << true
            << json("{'state':0,'message':'查询成功','total':8613,'pageNum':87,'pageNo':1,"
                    "'pageSize':100,'Tflag':0,'result':[{'code':'2025217','date':'2025-08-18(一)',"
                    "'red':'8,9,4'}]}")
            << QString() << QStringList{u"2025217 894"_s} << 87;
        // With total alone the count is derived as 8613 over 100 a page, rounded up to 87, and
        // total may arrive as a string.
        QTest::newRow("welfare page with total alone: 8613 over 100 a page")
            << true
            << json("{'state':0,'total':'8613','result':[{'code':'2025217','red':'8,9,4'}]}")
            << QString() << QStringList{u"2025217 894"_s} << 87;
        // No paging field leaves pageCount at 0, the value the join treats as an unknown count.
        QTest::newRow("welfare page without paging fields")
            << true << json("{'state':0,'result':[{'code':'2025217','red':'8,9,4'}]}") << QString()
            << QStringList{u"2025217 894"_s} << 0;
        // A nonzero state becomes a refusal that quotes both the state and the message.
        QTest::newRow("welfare refused")
            << true << json("{'state':1,'message':'查询失败'}")
            << u"数据源拒绝了请求（state=1 查询失败），未写入"_s << QStringList() << 0;
        // An answer with 'status' instead of 'state' and no result reads as no draws rather than
        // as a refusal.
        QTest::newRow("welfare without cookies") << true << json("{'status':0,'message':null}")
                                                 << official_text::NoDraws << QStringList() << 0;
        // One draw that breaks the form makes the whole page Foreign with no draws kept; here the
        // issue has six digits instead of seven.
        QTest::newRow("welfare six-digit issue")
            << true << json("{'state':0,'pageCount':1,'result':[{'code':'202521','red':'1,2,3'}]}")
            << official_text::Foreign << QStringList() << 0;
        // Two digits in 'red' instead of three are Foreign as well.
        QTest::newRow("welfare two digits")
            << true << json("{'state':0,'pageCount':1,'result':[{'code':'2025217','red':'1,2'}]}")
            << official_text::Foreign << QStringList() << 0;
        // Each part of 'red' must be a single digit, so a value of 10 is Foreign.
        QTest::newRow("welfare digit 10")
            << true
            << json("{'state':0,'pageCount':1,'result':[{'code':'2025217','red':'1,10,2'}]}")
            << official_text::Foreign << QStringList() << 0;
        // A body that is not a JSON object is NotDraws, whether it is HTML, cut off, or an array.
        QTest::newRow("html page")
            << true << QByteArray("<!DOCTYPE html><html><body>403</body></html>")
            << official_text::NotDraws << QStringList() << 0;
        QTest::newRow("cut json") << false << json("{'success':true,'value':{'list':[{'lott")
                                  << official_text::NotDraws << QStringList() << 0;
        QTest::newRow("json array")
            << false << json("[1,2,3]") << official_text::NotDraws << QStringList() << 0;
        // Five-digit issues gain the century, so '25194' becomes 2025194, while seven-digit ones
        // pass unchanged; the spaces in the result are dropped, and 'pages' gives the count.
        QTest::newRow("sports page")
            << false
            << json("{'success':true,'errorCode':'0','value':{'pageNo':1,'pages':53,"
                    "'total':5300,'list':[{'lotteryDrawNum':'25194','lotteryDrawResult':"
                    "'2 7 0 3 7','lotteryDrawTime':'2025-07-24'},{'lotteryDrawNum':"
                    "'2025193','lotteryDrawResult':'2 6 5 4 9'}]}}")
            << QString() << QStringList{u"2025194 27037"_s, u"2025193 26549"_s} << 53;
        // Three digits are read too, because the sports list may give either form; which form a
        // file keeps is the join's rule, tested further down.
        QTest::newRow("sports three digits (排列3 alone)")
            << false
            << json("{'success':true,'value':{'pages':1,'list':[{'lotteryDrawNum':'25194','"
                    "lotteryDrawResult':'2 7 0'}]}}")
            << QString() << QStringList{u"2025194 270"_s} << 1;
        QTest::newRow("sports four digits")
            << false
            << json("{'success':true,'value':{'pages':1,'list':[{'lotteryDrawNum':'25194','"
                    "lotteryDrawResult':'2 7 0 3'}]}}")
            << official_text::Foreign << QStringList() << 0;
        // A six-digit issue fits neither the five-digit nor the seven-digit form.
        QTest::newRow("sports six-digit issue")
            << false
            << json("{'success':true,'value':{'pages':1,'list':[{'lotteryDrawNum':'251940','"
                    "lotteryDrawResult':'2 7 0 3 7'}]}}")
            << official_text::Foreign << QStringList() << 0;
        // success must be a JSON boolean, so the string "true" is refused; the message quotes the
        // value and does not pass on errorMessage.
        QTest::newRow("sports success as the text \"true\"")
            << false
            << json("{'success':'true','value':{'pages':1,'list':[{'lotteryDrawNum':'25194','"
                    "lotteryDrawResult':'2 7 0 3 7'}]},'errorMessage':'处理成功'}")
            << official_text::successNotBoolean(u"“true”"_s) << QStringList() << 0;
        QTest::newRow("sports without success")
            << false << json("{'value':{'pages':1,'list':[]}}")
            << official_text::successNotBoolean(u"缺少"_s) << QStringList() << 0;
        // success false becomes a refusal that quotes errorMessage.
        QTest::newRow("sports refused")
            << false << json("{'success':false,'errorCode':'1','errorMessage':'系统繁忙'}")
            << u"数据源拒绝了请求（系统繁忙），未写入"_s << QStringList() << 0;
        // success without value.list reads as no draws.
        QTest::newRow("sports without list") << false << json("{'success':true,'value':{}}")
                                             << official_text::NoDraws << QStringList() << 0;
    }
    void readPage() {
        QFETCH(bool, welfare);
        QFETCH(QByteArray, body);
        QFETCH(QString, error);
        QFETCH(QStringList, draws);
        QFETCH(int, pageCount);
        // The welfare format is paired with D3 and the sports format with P3, the only pairings
        // the rows use.
        const OfficialPage page =
            readOfficialPage(welfare ? OfficialFormat::Welfare : OfficialFormat::Sports,
                             welfare ? LotteryKind::D3 : LotteryKind::P3, body);
        QCOMPARE(page.error, error);
        QStringList got;
        for (const OfficialDraw& d : page.draws)
            got << QString::fromLatin1(d.issue + ' ' + d.digits);
        QCOMPARE(got, draws);
        // pageCount is compared only on success; failing rows carry 0, but the parser's value is
        // not checked there.
        if (page.ok()) QCOMPARE(page.pageCount, pageCount);
        // This inspects the row's expected error, so no row may give the success text from the
        // "true" case as a refusal.
        QVERIFY(!error.contains(u"处理成功"_s)); // a success text never given as a refusal
    }

    // A welfare date keeps only its yyyy-MM-dd part and drops the weekday in brackets; a draw
    // without a date field gets an invalid QDate instead of an error.
    void readPageDates() {
        const OfficialPage welfare = readOfficialPage(
            OfficialFormat::Welfare, LotteryKind::D3,
            json("{'state':0,'result':[{'code':'2025358','date':'2025-12-30(二)','red':'1,2,3'},"
                 "{'code':'2025357','red':'1,2,3'}]}"));
        QCOMPARE(welfare.draws.at(0).date, QDate(2025, 12, 30));
        QVERIFY(!welfare.draws.at(1).date.isValid());
        const OfficialPage sports = readOfficialPage(
            OfficialFormat::Sports, LotteryKind::P3,
            json("{'success':true,'value':{'list':[{'lotteryDrawNum':'25194',"
                 "'lotteryDrawResult':'2 7 0 3 7','lotteryDrawTime':'2025-07-24'}]}}"));
        QCOMPARE(sports.draws.at(0).date, QDate(2025, 7, 24));
    }

    // ---- joining pages to the stored history ----------------------------------------------

    void join_data() {
        // stored is the newest stored issue (empty for no history), pages is pagesOf's text, and
        // lines is what the join appends, oldest first with CRLF endings.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("pages");
        QTest::addColumn<int>("pageCount");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QByteArray>("lines");
        // The join stops at the stored 2025215 and keeps only the two issues above it; 2025214
        // below it is never taken.
        QTest::newRow("two new on the first page")
            << u"2025215"_s << u"2025217 2025216 2025215 2025214"_s << 9 << QString()
            << QByteArray("2025216 1 2 3\r\n2025217 1 2 3\r\n");
        // With 9 pages known, the join asks for more pages until page 3 reaches 2025213.
        QTest::newRow("across two pages")
            << u"2025213"_s << u"2025217 2025216|2025215 2025214|2025213 2025212"_s << 9
            << QString()
            << QByteArray("2025214 1 2 3\r\n2025215 1 2 3\r\n2025216 1 2 3\r\n2025217 1 2 3\r\n");
        // Nothing newer than the stored issue gives Done with no lines, not an error.
        QTest::newRow("nothing new")
            << u"2025217"_s << u"2025217 2025216"_s << 9 << QString() << QByteArray();
        // 2026001 follows 2025358 when no date says otherwise.
        QTest::newRow("into a new year")
            << u"2025358"_s << u"2026002 2026001 2025358"_s << 9 << QString()
            << QByteArray("2026001 1 2 3\r\n2026002 1 2 3\r\n");
        // After a change of year the next issue must be 001, so 2026002 straight after 2025358 is
        // a gap.
        QTest::newRow("a new year skipping 001")
            << u"2025358"_s << u"2026002 2025358"_s << 9 << official_text::Gap << QByteArray();
        // Within a year each issue must be exactly one more than the last, so a missing 2025211 is
        // a gap.
        QTest::newRow("a missing draw") << u"2025210"_s << u"2025213 2025212 2025210"_s << 9
                                        << official_text::Gap << QByteArray();
        // A repeated issue, on one page or across pages, is reported as Twice.
        QTest::newRow("a draw twice on a page") << u"2025210"_s << u"2025212 2025212 2025211"_s << 9
                                                << official_text::Twice << QByteArray();
        QTest::newRow("a draw twice across pages")
            << u"2025210"_s << u"2025213 2025212|2025212 2025211 2025210"_s << 9
            << official_text::Twice << QByteArray();
        QTest::newRow("the stored draw twice") << u"2025210"_s << u"2025211 2025210 2025210"_s << 9
                                               << official_text::Twice << QByteArray();
        // An order that is not strictly falling also counts as Twice: 2025212 sits below 2025211
        // in newest-first order.
        QTest::newRow("a scrambled list") << u"2025210"_s << u"2025211 2025212 2025210"_s << 9
                                          << official_text::Twice << QByteArray();
        // Both known pages are read without reaching 2025200, so the source has run out and the
        // join reports a gap instead of asking for page 3.
        QTest::newRow("the source ends before the stored draw")
            << u"2025200"_s << u"2025203 2025202|2025201"_s << 2 << official_text::Gap
            << QByteArray();
        // An empty first page fails at once with NoDraws.
        QTest::newRow("an empty first page")
            << u"2025200"_s << QString() << 0 << official_text::NoDraws << QByteArray();
        // With no history the join starts from the issue given to its constructor (2026001 in
        // join()), so 2025358 on page 2 is not taken.
        QTest::newRow("empty history: from the year's first draw")
            << QString() << u"2026003 2026002|2026001 2025358"_s << 5 << QString()
            << QByteArray("2026001 1 2 3\r\n2026002 1 2 3\r\n2026003 1 2 3\r\n");
        // When the source's only page ends before 2026001, everything it gave is taken without
        // error.
        QTest::newRow("empty history: the source's whole list")
            << QString() << u"2026003 2026002"_s << 1 << QString()
            << QByteArray("2026002 1 2 3\r\n2026003 1 2 3\r\n");
        // Consecutive issues are still checked in an empty-history answer, so the missing 2026003
        // is a gap.
        QTest::newRow("empty history: a gap inside")
            << QString() << u"2026004 2026002 2026001"_s << 1 << official_text::Gap << QByteArray();
        // No page count given (0): a page as full as asked (two draws) leads to the next.
        QTest::newRow("no page count: full pages lead on")
            << u"2025213"_s << u"2025217 2025216|2025215 2025214|2025213 2025212"_s << 0
            << QString()
            << QByteArray("2025214 1 2 3\r\n2025215 1 2 3\r\n2025216 1 2 3\r\n2025217 1 2 3\r\n");
        // A page of one draw, when two were asked, counts as the last page, so not reaching
        // 2025200 there is a gap.
        QTest::newRow("no page count: a short page is the last")
            << u"2025200"_s << u"2025203 2025202|2025201"_s << 0 << official_text::Gap
            << QByteArray();
        // A trailing '|' makes an empty second page, which also counts as the last.
        QTest::newRow("no page count: an empty page is the last")
            << u"2025200"_s << u"2025202 2025201|"_s << 0 << official_text::Gap << QByteArray();
        // Without history, a short page ends the list and all three of its draws are kept.
        QTest::newRow("no page count, empty history: to a short page")
            << QString() << u"2026003 2026002|2026001"_s << 0 << QString()
            << QByteArray("2026001 1 2 3\r\n2026002 1 2 3\r\n2026003 1 2 3\r\n");
        // A change of year: the old year's last draw, when dated, is of its last week.
        QTest::newRow("into a new year, the old year's end dated 30 December")
            << u"2025358"_s << u"2026002 2026001 2025358@2025-12-30"_s << 9 << QString()
            << QByteArray("2026001 1 2 3\r\n2026002 1 2 3\r\n");
        // 2025352 dated 25 December still counts as the end of its year, so 2026001 follows it.
        QTest::newRow("into a new year, dated 25 December")
            << u"2025352"_s << u"2026001 2025352@2025-12-25"_s << 9 << QString()
            << QByteArray("2026001 1 2 3\r\n");
        // A last draw dated 10 April cannot end its year, so the step to 2026001 is a gap.
        QTest::newRow("a year whose end is missing (its last given dated 10 April)")
            << u"2025100"_s << u"2026001 2025100@2025-04-10"_s << 9 << official_text::Gap
            << QByteArray();
        // Here the change of year lies between 2026001 and 2025357, dated 24 December, and it is
        // refused, while 25 December above is accepted; the cut lies between those two dates.
        QTest::newRow("a year change inside the answer dated 24 December")
            << u"2025356"_s << u"2026001 2025357@2025-12-24 2025356"_s << 9 << official_text::Gap
            << QByteArray();
        // With no date given, a change of year is accepted from any last issue, even 2025100.
        QTest::newRow("a year change with no date given")
            << u"2025100"_s << u"2026001 2025100"_s << 9 << QString()
            << QByteArray("2026001 1 2 3\r\n");
    }
    void join() {
        QFETCH(QString, stored);
        QFETCH(QString, pages);
        QFETCH(int, pageCount);
        QFETCH(QString, error);
        QFETCH(QByteArray, lines);
        // The second argument is the issue to start from when nothing is stored.
        OfficialJoin j(stored.toLatin1(), "2026001");
        // next starts at MorePages so that the first page is always added; page numbers count from
        // 1.
        OfficialJoin::Next next = OfficialJoin::Next::MorePages;
        int pageNo = 0;
        for (const OfficialPage& p : pagesOf(pages, pageCount)) {
            QCOMPARE(next, OfficialJoin::Next::MorePages); // no page is read after the end
            next = j.add(p, ++pageNo);
        }
        QCOMPARE(j.error(), error);
        // Success must end in Done and any error in Failed.
        QCOMPARE(next, error.isEmpty() ? OfficialJoin::Next::Done : OfficialJoin::Next::Failed);
        // lines stays empty whenever the join failed, so a failed join leaves nothing to write.
        QCOMPARE(j.lines(), lines);
    }

    // A 排列3 file keeps one form: five digits (排列5) or three, never both.
    void joinKeepsOneDigitForm_data() {
        // storedDigits 0 means an empty file, with no stored issue.
        QTest::addColumn<int>("storedDigits");
        QTest::addColumn<QStringList>("digits"); // of the new draws, newest first
        QTest::addColumn<QString>("error");
        QTest::newRow("five after five") << 5 << QStringList{u"27037"_s, u"26549"_s} << QString();
        QTest::newRow("three after five")
            << 5 << QStringList{u"270"_s, u"265"_s} << official_text::digitCountDiffers(3, 5);
        QTest::newRow("five after three")
            << 3 << QStringList{u"27037"_s} << official_text::digitCountDiffers(5, 3);
        QTest::newRow("an empty file: one form")
            << 0 << QStringList{u"270"_s, u"265"_s} << QString();
        QTest::newRow("an empty file: both forms")
            << 0 << QStringList{u"27037"_s, u"265"_s} << official_text::digitCountsMixed(5, 3);
    }
    void joinKeepsOneDigitForm() {
        QFETCH(int, storedDigits);
        QFETCH(QStringList, digits);
        QFETCH(QString, error);
        // With no stored issue the join starts from 2025001, the constructor's second argument.
        const QByteArray stored = storedDigits ? "2025192" : "";
        // The third constructor argument is the digit count of the stored form, and 0 when the
        // file is empty.
        OfficialJoin j(stored, "2025001", storedDigits);
        OfficialPage page;
        page.pageCount = 1;
        for (int i = 0; i < digits.size(); ++i)
            page.draws.push_back({QByteArray::number(2025194 - i), digits[i].toLatin1()});
        // The stored draw closes the page so the join finds where the new draws end; its digits
        // are all ones, in the stored form's length.
        if (!stored.isEmpty()) page.draws.push_back({stored, QByteArray(storedDigits, '1')});
        const OfficialJoin::Next next = j.add(page, 1);
        QCOMPARE(j.error(), error);
        QCOMPARE(next, error.isEmpty() ? OfficialJoin::Next::Done : OfficialJoin::Next::Failed);
        // count() is the number of draws the join took, and it is 0 after any failure.
        QCOMPARE(j.count(), error.isEmpty() ? digits.size() : 0);
    }

    // Pages of three falling issues with a page count of 500 never reach 2020001, so only the
    // join's own page limit can stop it; the loop bound of 60 keeps the test finite otherwise.
    void joinGivesUpAfterFiftyPages() {
        OfficialJoin j("2020001", {});
        OfficialJoin::Next next = OfficialJoin::Next::MorePages;
        int page = 0;
        int issue = 2025300;
        while (next == OfficialJoin::Next::MorePages && page < 60) {
            OfficialPage p;
            p.pageCount = 500;
            for (int i = 0; i < 3; ++i)
                p.draws.push_back({QByteArray::number(issue--), "123"});
            next = j.add(p, ++page);
        }
        QCOMPARE(page, 50); // the join gives up at page 50
        QCOMPARE(next, OfficialJoin::Next::Failed);
        QCOMPARE(j.error(), official_text::TooFar);
        // No partial lines survive giving up.
        QVERIFY(j.lines().isEmpty());
    }

    // Within a year the next issue is exactly one more. Across a year only NNN001 of the following
    // year follows, from any last number such as 358 or 352. Five-digit issues never follow.
    void followsIssue_data() {
        QTest::addColumn<QByteArray>("prev");
        QTest::addColumn<QByteArray>("next");
        QTest::addColumn<bool>("follows");
        QTest::newRow("one up") << QByteArray("2025217") << QByteArray("2025218") << true;
        QTest::newRow("two up") << QByteArray("2025217") << QByteArray("2025219") << false;
        QTest::newRow("same") << QByteArray("2025217") << QByteArray("2025217") << false;
        QTest::newRow("year end 358") << QByteArray("2025358") << QByteArray("2026001") << true;
        QTest::newRow("year end 352") << QByteArray("2024352") << QByteArray("2025001") << true;
        QTest::newRow("two years on") << QByteArray("2024352") << QByteArray("2026001") << false;
        QTest::newRow("year to 002") << QByteArray("2025358") << QByteArray("2026002") << false;
        QTest::newRow("five digits") << QByteArray("25194") << QByteArray("25195") << false;
    }
    void followsIssue() {
        QFETCH(QByteArray, prev);
        QFETCH(QByteArray, next);
        QFETCH(bool, follows);
        // The leading :: calls the free function, not this test slot of the same name.
        QCOMPARE(::followsIssue(prev, next), follows);
    }

    // ---- whole updates over HTTPS ---------------------------------------------------------

    void updateOverHttps_data() {
        // behind is how many of the sample's newest draws the local file lacks, and summary is the
        // expected stdout.
        QTest::addColumn<QString>("lottery");
        QTest::addColumn<int>("behind");
        QTest::addColumn<Envelope>("envelope");
        QTest::addColumn<QString>("summary");
        // 福彩3D in each of the welfare list's paging forms. 2025217 is the sample's newest, so
        // 250 behind starts in 2024.
        for (Envelope e : {Envelope::Current, Envelope::PageCount, Envelope::Bare}) {
            // The rows imply 100 draws a page: 150 behind needs two pages, 200 exactly two full
            // ones, and 250 three.
            QTest::addRow("3D, a few draws behind, %s", envelopeName(e))
                << u"3D"_s << 3 << e << u"福彩3D：新增 3 期，最新 2025217"_s;
            QTest::addRow("3D, 150 draws behind (two pages), %s", envelopeName(e))
                << u"3D"_s << 150 << e << u"福彩3D：新增 150 期，最新 2025217"_s;
            QTest::addRow("3D, 250 draws behind (three pages, across a year), %s", envelopeName(e))
                << u"3D"_s << 250 << e << u"福彩3D：新增 250 期，最新 2025217"_s;
            QTest::addRow("3D, 200 draws behind (two full pages), %s", envelopeName(e))
                << u"3D"_s << 200 << e << u"福彩3D：新增 200 期，最新 2025217"_s;
            // With 0 behind, the first page already reaches the stored newest draw.
            QTest::addRow("3D, up to date, %s", envelopeName(e))
                << u"3D"_s << 0 << e << u"福彩3D：没有新的开奖数据，最新 2025217"_s;
        }
        // P3 runs only with Envelope::Current, since its list has one paging form.
        QTest::newRow("P3, a few draws behind")
            << u"P3"_s << 4 << Envelope::Current << u"体彩排列3：新增 4 期，最新 2025194"_s;
        QTest::newRow("P3, 250 draws behind (three pages, across a year)")
            << u"P3"_s << 250 << Envelope::Current << u"体彩排列3：新增 250 期，最新 2025194"_s;
    }
    void updateOverHttps() {
        QFETCH(QString, lottery);
        QFETCH(int, behind);
        QFETCH(Envelope, envelope);
        QFETCH(QString, summary);
        prepare(lottery, behind);
        // The envelope decides which paging fields the welfare answer carries.
        service_->welfareEnvelope = envelope;
        service_->requireCookie = true; // the welfare list answers only with its cookie
        const CommandRun r = runUpdate(config(), lottery);
        // QVERIFY2 shows the command's stderr if the code is not 0.
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QCOMPARE(r.out.trimmed(), summary);
        // Byte equality with the served file shows the added lines match the sample's format and
        // line endings.
        QCOMPARE(readAll(local(fileOf(lottery))), readAll(served(fileOf(lottery))));
        // A successful update records its time, so lastUpdateSuccess must be valid afterwards.
        QVERIFY(lastUpdateSuccess(local(fileOf(lottery)),
                                  lottery == u"3D"_s ? LotteryKind::D3 : LotteryKind::P3)
                    .isValid());
        // Each list request says who asks, as the sites expect.
        const QByteArray last = service_->requestHeads.last();
        QVERIFY(last.contains(lottery == u"3D"_s ? "Referer: https://www.cwl.gov.cn/"
                                                 : "Referer: https://m.lottery.gov.cn/"));
        QVERIFY(last.contains("User-Agent: Mozilla/5.0"));
        // requestHeads keeps each request's head in arrival order, so the first welfare request
        // must be the cookie page.
        if (lottery == u"3D"_s) QVERIFY(service_->requestHeads.first().startsWith("GET /ygkj/"));
    }

    void emptyHistoryStartsAtTheYear_data() {
        QTest::addColumn<Envelope>("envelope");
        for (Envelope e : {Envelope::Current, Envelope::PageCount, Envelope::Bare})
            QTest::newRow(envelopeName(e)) << e;
    }
    void emptyHistoryStartsAtTheYear() {
        // Nothing stored: the draws of this year (the sample's 2025), not the whole history:
        // three pages, the third reaching into 2024.
        QFETCH(Envelope, envelope);
        service_->welfareEnvelope = envelope;
        prepare(u"3D"_s, 0);
        // An empty local file means there is no history at all.
        writeAll(local(u"data_3D.txt"_s), {});
        // A today in August 2025 makes 2025 the current year, so the update starts at 2025001.
        const CommandRun r = runUpdate(config(), u"3D"_s, QDate(2025, 8, 20));
        QVERIFY2(r.code == 0, qPrintable(r.err));
        // 217 draws are 2025001 through 2025217.
        QCOMPARE(r.out.trimmed(), u"福彩3D：新增 217 期，最新 2025217"_s);
        const QByteArray got = readAll(local(u"data_3D.txt"_s));
        QVERIFY(got.startsWith("2025001 "));
        // The written file must be exactly the tail of the sample, starting at 2025001.
        QVERIFY(readAll(served(u"data_3D.txt"_s)).endsWith(got));
        // Three pages of the list, the third reaching into 2024.
        QCOMPARE(std::count_if(service_->requestHeads.cbegin(), service_->requestHeads.cend(),
                               [](const QByteArray& h) { return h.startsWith("GET /cwl_admin/"); }),
                 3);
    }

    // A 排列5 file is not continued with 排列3's three digits (gameNo=35).
    void threeDigitSourceAfterFiveDigitFile() {
        // Five draws behind, on the sample's five-digit P3 file.
        prepare(u"P3"_s, 5);
        AppConfig c = config();
        // The changed game number makes the source answer three digits, which the five-digit file
        // must refuse.
        c.sourceP3.url.replace(u"gameNo=350133"_s, u"gameNo=35"_s);
        const QByteArray before = readAll(local(u"data_P3.txt"_s));
        const CommandRun r = runUpdate(c, u"P3"_s);
        // Exit code 2 is the refusal code expected throughout this file.
        QCOMPARE(r.code, 2);
        // The error is the lottery's name followed by the join's message.
        QCOMPARE(r.err.trimmed(), u"体彩排列3："_s + official_text::digitCountDiffers(3, 5));
        QCOMPARE(readAll(local(u"data_P3.txt"_s)), before);
    }

    // fault and faultPage make the service spoil one answer; served names an edit to the offered
    // file instead.
    void refusedAnswerWritesNothing_data() {
        QTest::addColumn<QString>("lottery");
        QTest::addColumn<int>("behind");
        QTest::addColumn<DrawService::OfficialFault>("fault");
        QTest::addColumn<int>("faultPage");
        QTest::addColumn<QString>("served"); // "gap", "twice", "foreign": the served file changed
        QTest::addColumn<QString>("message");
        QTest::addColumn<Envelope>("envelope");
        using F = DrawService::OfficialFault;
        // 福彩3D in each paging form of its list, 排列3 in its one.
        const std::pair<QString, Envelope> sources[] = {{u"3D"_s, Envelope::Current},
                                                        {u"3D"_s, Envelope::PageCount},
                                                        {u"3D"_s, Envelope::Bare},
                                                        {u"P3"_s, Envelope::Current}};
        // Row names add the envelope only for 3D, since P3 has one form.
        for (const auto& [l, envelope] : sources) {
            const QByteArray n =
                l == u"3D"_s ? l.toLatin1() + ", " + envelopeName(envelope) : l.toLatin1();
            // With 5 behind, the fault falls on the only list page the update needs.
            QTest::addRow("%s gap", n.data())
                << l << 5 << F::None << 1 << u"gap"_s << official_text::Gap << envelope;
            QTest::addRow("%s draw twice", n.data())
                << l << 5 << F::None << 1 << u"twice"_s << official_text::Twice << envelope;
            QTest::addRow("%s foreign issue", n.data())
                << l << 5 << F::None << 1 << u"foreign"_s << official_text::Foreign << envelope;
            QTest::addRow("%s html page", n.data())
                << l << 5 << F::Html << 1 << QString() << official_text::NotDraws << envelope;
            QTest::addRow("%s garbled", n.data())
                << l << 5 << F::Garble << 1 << QString() << official_text::NotDraws << envelope;
            QTest::addRow("%s refused", n.data())
                << l << 5 << F::Refuse << 1 << QString() << u"数据源拒绝了请求（"_s << envelope;
            QTest::addRow("%s 403", n.data()) << l << 5 << F::Forbidden << 1 << QString()
                                              << u"数据源拒绝了请求（HTTP 403）"_s << envelope;
            QTest::addRow("%s redirect to another host", n.data())
                << l << 5 << F::RedirectAway << 1 << QString()
                << u"数据源转向了别的网站（127.0.0.2）"_s << envelope;
            // 150 behind needs two pages, so the fault arrives after one good page; an untouched
            // history then shows nothing is written until every page has joined.
            QTest::addRow("%s html on page 2 of 2", n.data())
                << l << 150 << F::Html << 2 << QString() << official_text::NotDraws << envelope;
        }
    }
    void refusedAnswerWritesNothing() {
        QFETCH(QString, lottery);
        QFETCH(int, behind);
        QFETCH(DrawService::OfficialFault, fault);
        QFETCH(int, faultPage);
        QFETCH(QString, served);
        QFETCH(QString, message);
        QFETCH(Envelope, envelope);
        service_->welfareEnvelope = envelope;
        prepare(lottery, behind);
        const QString f = fileOf(lottery);
        QByteArray offered = readAll(this->served(f));
        // Splitting on '\n' leaves an empty element after the final newline, which the next line
        // removes.
        QList<QByteArray> lines = offered.split('\n');
        lines.removeLast();                              // after the last line end
        QByteArray& newer = lines[lines.size() - 3];     // a new draw, not the newest
        // Clearing leaves an empty line, which the replace below removes, so the draw disappears
        // from the offer.
        if (served == u"gap"_s) newer.clear();           // that draw missing
        if (served == u"twice"_s) newer += "\n" + newer; // that draw twice
        if (served == u"foreign"_s) newer.remove(0, 1);  // a six-digit issue
        offered = lines.join('\n') + '\n';
        // Removes the blank line left by a cleared draw; the other edits leave none.
        offered.replace("\n\n", "\n");
        writeAll(this->served(f), offered);
        // The fault applies only to the list page numbered faultPage.
        service_->officialFault = fault;
        service_->faultPage = faultPage;
        const QByteArray before = readAll(local(f));
        const CommandRun r = runUpdate(config(), lottery);
        QCOMPARE(r.code, 2);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        // Byte equality with the earlier read shows a refused answer left the history unchanged.
        QCOMPARE(readAll(local(f)), before);
        // A refused update must record no success time, and init's emptied data folder holds no
        // earlier one.
        QVERIFY(!lastUpdateSuccess(local(f), lottery == u"3D"_s ? LotteryKind::D3 : LotteryKind::P3)
                     .isValid());
    }

    void faultsOfTheConnection_data() {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("message");
        // The untrusted-certificate row exists only over TLS.
        if (TestsOverTls)
            QTest::newRow("untrusted certificate")
                << u"untrusted"_s << u"数据源的证书无法验证（签发证书的机构不受信任），未写入"_s;
        QTest::newRow("answer over the limit") << u"limit"_s << u"超过大小限制"_s;
        QTest::newRow("cut by the peer") << u"cut"_s << u"数据源的回应不完整"_s;
        QTest::newRow("no answer") << u"stall"_s << u"超时"_s;
        QTest::newRow("nobody listening") << u"closed"_s << u"无法连接数据源"_s;
    }
    void faultsOfTheConnection() {
        QFETCH(QString, fault);
        QFETCH(QString, message);
        prepare(u"3D"_s, 5);
        AppConfig c = config();
        // With the cookie page cleared, each fault falls on the list request itself.
        c.source3D.cookiePage.clear();
        if (fault == u"untrusted"_s) c.caFile.clear(); // the system's authorities only
        // A limit of 2000 bytes, which the served page exceeds, as the expected message shows.
        if (fault == u"limit"_s) c.responseLimit = 2000;
        if (fault == u"cut"_s) service_->cutHalf = true;
        if (fault == u"stall"_s) {
            service_->stall = true;
            // A 300 ms timeout makes the stalled exchange end quickly.
            c.exchangeTimeoutMs = 300;
        }
        // Closing the service before the run leaves nothing listening on its port.
        if (fault == u"closed"_s) service_->close();
        const QByteArray before = readAll(local(u"data_3D.txt"_s));
        const CommandRun r = runUpdate(c, u"3D"_s);
        QCOMPARE(r.code, 2);
        // Every connection failure is prefixed with the lottery's name and must leave the history
        // unchanged.
        QVERIFY2(r.err.startsWith(u"福彩3D："_s) && r.err.contains(message), qPrintable(r.err));
        QCOMPARE(readAll(local(u"data_3D.txt"_s)), before);
    }

    // The data window's source line, for each kind of source.
    void sourceLine() {
        // Official lotteries show only the source's host. Others show a data service host and
        // port, serviceHost for CQSSC and historyHost for SSL, or 未配置 when none is set.
        AppConfig c = config();
        c.serviceHost = HostPort{u"127.0.0.1"_s, 8321};
        c.historyHost = HostPort{u"127.0.0.1"_s, 9000};
        const QString file = local(u"data_3D.txt"_s);
        QCOMPARE(updateSourceText(c, LotteryKind::D3, file),
                 u"数据来源：127.0.0.1（官方开奖数据）    上次成功更新：无"_s);
        QCOMPARE(updateSourceText(c, LotteryKind::CQSSC, file),
                 u"数据来源：数据服务 127.0.0.1:8321    上次成功更新：无"_s);
        QCOMPARE(updateSourceText(c, LotteryKind::SSL, file),
                 u"数据来源：数据服务 127.0.0.1:9000    上次成功更新：无"_s);
        // Once a time is recorded, it appears as yyyy-MM-dd HH:mm.
        recordUpdateSuccess(file, LotteryKind::SSL, QDateTime(QDate(2026, 12, 13), QTime(21, 31)));
        c.historyHost = {};
        QCOMPARE(updateSourceText(c, LotteryKind::SSL, file),
                 u"数据来源：未配置    上次成功更新：2026-12-13 21:31"_s);
    }

    // The main window's line on how far the history reaches.
    void dataReachLine() {
        // A state with only a name and no draws gives the name with 没有数据.
        DrawState s;
        s.LotteryName = u"福彩3D"_s;
        QCOMPARE(dataReachText(s, {}), u"福彩3D：没有数据"_s);
        prepare(u"3D"_s, 0);
        LoadRequest req;
        req.kind = LotteryKind::D3;
        // Loads the whole sample, since prepare with behind 0 leaves the local file complete.
        loadDraws(s, DataFolder(dataDir_), req);
        QCOMPARE(dataReachText(s, {}), u"数据截至 第2025217期"_s);
        // A given update time is added in brackets after the newest issue.
        QCOMPARE(dataReachText(s, QDateTime(QDate(2026, 12, 13), QTime(21, 31))),
                 u"数据截至 第2025217期（2026-12-13 21:31 更新）"_s);
    }

    // The record of good updates: a file written by an earlier version (through QSettings)
    // reads the same, a new time keeps the other lotteries', and a lock file that a crash of
    // that version left beside it is of no account.
    void updateTimesRecord() {
        // update_times.ini lives beside the history file, in the data folder.
        const QString file = local(u"data_3D.txt"_s);
        const QString times = local(u"update_times.ini"_s);
        // An earlier layout: a [General] group and then the [lastSuccess] keys.
        writeAll(times, "[General]\nx=1\n\n[lastSuccess]\nP3=2026-12-12T21:40:00\n"
                        "3D=2026-12-11T21:30:00\n");
        // An empty .lock file beside the record must not block reading or writing it.
        writeAll(times + u".lock"_s, {});
        QCOMPARE(lastUpdateSuccess(file, LotteryKind::P3),
                 QDateTime(QDate(2026, 12, 12), QTime(21, 40)));
        // A lottery with no key reads as an invalid time.
        QVERIFY(!lastUpdateSuccess(file, LotteryKind::SSL).isValid());
        recordUpdateSuccess(file, LotteryKind::D3, QDateTime(QDate(2026, 12, 13), QTime(21, 31)));
        recordUpdateSuccess(file, LotteryKind::SSL, QDateTime(QDate(2026, 12, 13), QTime(21, 32)));
        // Rewriting keeps only [lastSuccess] and drops the [General] group; P3 keeps its time, 3D
        // is replaced in place, and SSL is appended.
        QCOMPARE(readAll(times), QByteArray("[lastSuccess]\nP3=2026-12-12T21:40:00\n"
                                            "3D=2026-12-13T21:31:00\nSSL=2026-12-13T21:32:00\n"));
        QCOMPARE(lastUpdateSuccess(file, LotteryKind::D3),
                 QDateTime(QDate(2026, 12, 13), QTime(21, 31)));
    }

    void commandLineRefusals() {
        AppConfig c = config();
        // An unknown lottery code is refused with exit code 2.
        CommandRun r = runUpdate(c, u"FC"_s);
        QCOMPARE(r.code, 2);
        QVERIFY(r.err.contains(u"未知的彩种“FC”"_s));
        c.serviceHost = {}; // 上海时时乐 has no source at all
        c.historyHost = {};
        r = runUpdate(c, u"SSL"_s);
        QCOMPARE(r.code, 2);
        QCOMPARE(r.err.trimmed(), u"上海时时乐：没有配置数据源"_s);
    }

#ifdef SANMA_BIN
    // --help and --version answer on a terminal with no display at all.
    void helpAndVersionWithoutADisplay_data() {
        // said is one fragment that the output must contain.
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("said");
        QTest::newRow("--help") << u"--help"_s << u"--update 3D|P3|SSL|CQSSC|XJSSC|JXSSC"_s;
        QTest::newRow("-h") << u"-h"_s << u"--backtest SCHEME"_s;
        QTest::newRow("--version")
            << u"--version"_s << u"sanma "_s + QStringLiteral(SANMA_VERSION_TEXT);
    }
    void helpAndVersionWithoutADisplay() {
        QFETCH(QString, option);
        QFETCH(QString, said);
        QProcess p;
        // false keeps the real HOME for this run.
        p.setProcessEnvironment(headlessEnvironment(false));
        p.start(QStringLiteral(SANMA_BIN), {option});
        // A 30 second cap makes a hung start fail instead of blocking the suite.
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitCode(), 0);
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        QVERIFY2(out.contains(said), qPrintable(out));
    }

    // Command lines the program refuses, with no display at all: said on the terminal with
    // exit code 2, never an abort in the window system.
    void refusedCommandLines_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("said");
        QTest::newRow("-v") << QStringList{u"-v"_s} << u"未知选项 “-v”"_s;
        QTest::newRow("--bogus") << QStringList{u"--bogus"_s, u"x"_s} << u"未知选项 “--bogus”"_s;
        QTest::newRow("unknown after a known one")
            << QStringList{u"--data-dir"_s, u"/nowhere"_s, u"--lotery"_s, u"3D"_s}
            << u"未知选项 “--lotery”"_s;
        QTest::newRow("--backtest without its scheme")
            << QStringList{u"--backtest"_s, u"--lottery"_s, u"3D"_s, u"--draws"_s, u"5"_s}
            << u"用法: sanma --backtest 方案"_s;
    }
    void refusedCommandLines() {
        QFETCH(QStringList, args);
        QFETCH(QString, said);
        QProcess p;
        // The refused runs get a HOME under tmp_.
        p.setProcessEnvironment(headlessEnvironment());
        p.start(QStringLiteral(SANMA_BIN), args);
        QVERIFY(p.waitForFinished(30000));
        // NormalExit rules out a crash or abort, and code 2 is the program's refusal.
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 2);
        const QString err = QString::fromUtf8(p.readAllStandardError());
        QVERIFY2(err.contains(said), qPrintable(err));
        // Every refusal must also print the usage text.
        QVERIFY2(err.contains(u"用法"_s), qPrintable(err));
    }

    // The program itself, with no display at all: no DISPLAY, no QT_QPA_PLATFORM.
    void theProgramUpdatesWithoutADisplay() {
        // Six P3 draws behind, so the good run must add exactly six.
        prepare(u"P3"_s, 6);
        const QString base =
            testScheme() + u"://127.0.0.1:"_s + QString::number(service_->serverPort());
        const QProcessEnvironment env = headlessEnvironment();
        // The run waits in a local QEventLoop instead of waitForFinished, so this thread can keep
        // serving the program's requests while it runs.
        const auto run = [&](const QStringList& extra) {
            QProcess p;
            p.setProcessEnvironment(env);
            QEventLoop loop; // the stand-in answers from this thread's event loop
            connect(&p, &QProcess::finished, &loop, &QEventLoop::quit);
            p.start(QStringLiteral(SANMA_BIN),
                    QStringList{u"--update"_s, u"P3"_s, u"--data-dir"_s, dataDir_, u"--ca-file"_s,
                                certs_.caFile, u"--service-host"_s, u"127.0.0.1:9"_s} +
                        extra);
            // A 60 second timer ends the loop if the program never finishes.
            QTimer::singleShot(60000, &loop, &QEventLoop::quit);
            loop.exec();
            return std::make_tuple(p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
                                   QString::fromUtf8(p.readAllStandardError()));
        };
        // The source moved by the command line; a refused answer first, then a good one.
        const QStringList source = {u"--source"_s, u"P3="_s + base + SportsPath};
        // The first run gets an HTML page and must write nothing.
        service_->officialFault = DrawService::OfficialFault::Html;
        const QByteArray before = readAll(local(u"data_P3.txt"_s));
        auto [code, out, err] = run(source);
        QCOMPARE(code, 2);
        QVERIFY2(err.contains(official_text::NotDraws), qPrintable(err));
        QCOMPARE(readAll(local(u"data_P3.txt"_s)), before);
        // Clearing the fault makes the same command succeed on the next run.
        service_->officialFault = DrawService::OfficialFault::None;
        std::tie(code, out, err) = run(source);
        QVERIFY2(code == 0, qPrintable(err));
        // The good run reports six new draws and leaves the local file equal to the served one.
        QCOMPARE(out.trimmed(), u"体彩排列3：新增 6 期，最新 2025194"_s);
        QCOMPARE(readAll(local(u"data_P3.txt"_s)), readAll(served(u"data_P3.txt"_s)));
        // "vendor" gives 排列3 back to the data service, here one that is not there.
        std::tie(code, out, err) = run({u"--source"_s, u"P3=vendor"_s});
        // With "vendor", P3 goes to the unanswering data service and fails with code 2.
        QCOMPARE(code, 2);
        QVERIFY2(err.contains(u"数据服务没有回应或连接失败"_s), qPrintable(err));
    }
#endif
};

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestOfficialSources)
#include "test_official_sources.moc"
