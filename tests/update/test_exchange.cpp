// The HTTP exchange state machine, and the same exchange on a real socket against a server
// this test starts on 127.0.0.1.

#include "update/http_exchange.h"
#include "update/socket_exchange.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

using namespace Qt::StringLiterals;

class TestExchange : public QObject {
    Q_OBJECT
private slots:
    // splitAddress cuts a URL into host and path, with the query kept in the path. A URL with
    // nothing after the host yields a result that tests false, so callers must check it before
    // using host or path.
    void addresses() {
        const auto t = splitAddress(u"http://data.example/ssc/x.asp?last_num=1"_s);
        QVERIFY(t);
        QCOMPARE(t->host, u"data.example"_s);
        QCOMPARE(t->path, u"/ssc/x.asp?last_num=1"_s);
        QVERIFY(!splitAddress(u"http://data.example"_s)); // no path: cannot be requested
    }

    // start only prepares the request text and sets the first phase. The exact bytes are a GET
    // line with the path as given, a Host line, Connection: close and Accept, ended by the blank
    // line that closes the header.
    void requestText() {
        HttpExchange x;
        x.start(u"h.example"_s, u"/a?b=1"_s);
        QCOMPARE(x.request(), QByteArray("GET /a?b=1 HTTP/1.1\r\nHost: h.example\r\n"
                                         "Connection: close\r\nAccept: */*\r\n\r\n"));
        QCOMPARE(x.phaseText(), u"Connecting to the web server"_s);
    }

    // Each row feeds onData a response split at arbitrary points. It gives the body onClosed must
    // return, the progress text after the last piece, and the Content-Length read from the header,
    // which is 0 when none was read.
    void pieces_data() {
        QTest::addColumn<QList<QByteArray>>("pieces");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("bytes"); // panel 3 after the last piece
        QTest::addColumn<qint64>("length");
        QTest::newRow("no Content-Length")
            << QList<QByteArray>{"HTTP/1.1 200 OK\r\n\r\nab", "cd", "ef"} << QByteArray("abcdef")
            << u"Downloaded 6 bytes"_s << qint64(0);
        QTest::newRow("header in two pieces")
            << QList<QByteArray>{"HTTP/1.1 200 OK\r\nContent-Length: 8\r", "\n\r\n1234", "5678"}
            << QByteArray("12345678") << u"Downloaded 8 from 8 (100%)"_s << qint64(8);
        // One byte of eight is 12.5 percent, which the progress text rounds to 12, the even
        // neighbour, and not 13.
        QTest::newRow("progress halves to even")
            << QList<QByteArray>{"HTTP/1.1 200 OK\r\nContent-Length: 8\r\n\r\n", "1"}
            << QByteArray("1") << u"Downloaded 1 from 8 (12%)"_s << qint64(8);
        // Only the header spelled exactly "Content-Length" is read. Here the length stays 0 and
        // the text falls back to the plain byte count.
        QTest::newRow("lower-case header is not read")
            << QList<QByteArray>{"HTTP/1.1 200 OK\r\ncontent-length: 4\r\n\r\n", "abcd"}
            << QByteArray("abcd") << u"Downloaded 4 bytes"_s << qint64(0);
        // A 404 response still hands its body to onClosed, and its progress text is empty.
        QTest::newRow("error page goes to the parser")
            << QList<QByteArray>{"HTTP/1.1 404 Not Found\r\n\r\n<html>|</html>"}
            << QByteArray("<html>|</html>") << QString() << qint64(0);
    }
    // Every piece must be accepted, and the phase stays at receiving until onClosed returns the
    // body. After that nothing is left to parse, so a second onClosed returns nothing.
    void pieces() {
        QFETCH(QList<QByteArray>, pieces);
        HttpExchange x;
        x.start(u"h"_s, u"/"_s);
        for (const QByteArray& p : pieces)
            QVERIFY(x.onData(p));
        QTEST(x.bytesText(), "bytes");
        QTEST(x.contentLength(), "length");
        QCOMPARE(x.phaseText(), u"Receiving response"_s);
        const auto body = x.onClosed();
        QVERIFY(body);
        QTEST(*body, "body");
        QCOMPARE(x.phaseText(), u"Response completed"_s);
        QVERIFY(!x.onClosed()); // a second close parses nothing
    }

    // roundHalfEven sends exact halves to the even integer, so 12.5 gives 12 and 13.5 gives 14.
    // Other values go to the nearest integer, so 37.49 gives 37.
    void halvesToEven() {
        QCOMPARE(roundHalfEven(12.5), 12);
        QCOMPARE(roundHalfEven(13.5), 14);
        QCOMPARE(roundHalfEven(37.49), 37);
    }

    // The constructor argument caps the bytes received. The 19-byte header fits, but 200 more
    // bytes pass 100, so onData refuses them, overLimit is set and onClosed gives no body. Calling
    // start again clears the flag and the buffer.
    void overLimit() {
        HttpExchange x(100);
        x.start(u"h"_s, u"/"_s);
        QVERIFY(x.onData("HTTP/1.1 200 OK\r\n\r\n"));
        QVERIFY(!x.onData(QByteArray(200, 'x')));
        QVERIFY(x.overLimit());
        QVERIFY(!x.onClosed());
        // A new start begins afresh.
        x.start(u"h"_s, u"/"_s);
        QVERIFY(!x.overLimit());
        QVERIFY(x.onData("HTTP/1.1 200 OK\r\n\r\nok"));
        QCOMPARE(*x.onClosed(), QByteArray("ok"));
    }

    // socketStateText maps state numbers to texts. A number it does not know, such as 10, gives an
    // empty string.
    void stateTexts() {
        QCOMPARE(socketStateText(0), u"连接关闭"_s);
        QCOMPARE(socketStateText(7), u"连接成功"_s);
        QCOMPARE(socketStateText(8), u"关闭连接"_s);
        QCOMPARE(socketStateText(10), QString());
    }

    // A loopback server: answers as told, or never.
    void realSocket_data() {
        // An empty response means the server reads the request but never replies or closes, so the
        // exchange can only end through its own timeout.
        QTest::addColumn<QByteArray>("response"); // empty: never answer
        QTest::addColumn<bool>("bodyExpected");
        // The exchange's timeout: where the row is about an answer, one that a loaded machine
        // never reaches; where it is about a server that never answers, short (it can only
        // come later, never decide otherwise).
        QTest::addColumn<int>("timeoutMs");
        QTest::newRow("answer") << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\n12345")
                                << true << 60000;
        QTest::newRow("never closes") << QByteArray() << false << 300;
        // The 5000-byte body exceeds the 1000-byte cap given to SocketExchange below, so failed
        // must fire instead of bodyReady.
        QTest::newRow("over the cap")
            << QByteArray("HTTP/1.1 200 OK\r\n\r\n") + QByteArray(5000, 'x') << false << 60000;
    }
    void realSocket() {
        QFETCH(QByteArray, response);
        QFETCH(bool, bodyExpected);
        QFETCH(int, timeoutMs);
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));
        QByteArray request;
        QList<QTcpSocket*> peers;
        // The server answers only once the blank line ending the request header has arrived. It
        // then writes the row's response and closes its side.
        connect(&server, &QTcpServer::newConnection, this, [&] {
            QTcpSocket* s = server.nextPendingConnection();
            peers.append(s);
            connect(s, &QTcpSocket::readyRead, s, [&, s] {
                request += s->readAll();
                if (request.endsWith("\r\n\r\n") && !response.isEmpty()) {
                    s->write(response);
                    s->disconnectFromHost();
                }
            });
        });
        // The first argument is the timeout in milliseconds. The second is the byte cap that the
        // 5000-byte row exceeds.
        SocketExchange ex(timeoutMs, 1000);
        QSignalSpy body(&ex, &SocketExchange::bodyReady);
        QSignalSpy failed(&ex, &SocketExchange::failed);
        ex.start(HostPort{u"127.0.0.1"_s, server.serverPort()}, u"/ssc/x?a=1"_s);
        // Waits up to ten seconds for either signal. The row whose server never answers relies on
        // its 300 ms timeout raising failed well within that.
        QTRY_VERIFY_WITH_TIMEOUT(body.size() + failed.size() > 0, 10000);
        QVERIFY(request.startsWith("GET /ssc/x?a=1 HTTP/1.1\r\nHost: 127.0.0.1\r\n"));
        QCOMPARE(body.size(), bodyExpected ? 1 : 0);
        if (bodyExpected) {
            QCOMPARE(body[0][0].toByteArray(), QByteArray("12345"));
            QCOMPARE(ex.exchange().contentLength(), 5);
        }
        // After either outcome the state must reach Closed. The events still queued by the close
        // are then processed, to show they emit no second bodyReady.
        QTRY_COMPARE(ex.state(), SocketState::Closed);
        QCoreApplication::processEvents();           // whatever the close still queued
        QCOMPARE(body.size(), bodyExpected ? 1 : 0); // never parsed twice
    }

    // Opening and then closing a listener leaves a loopback port with nothing behind it, so the
    // connection is refused. Exactly one failed signal follows, no body, and the state reads as
    // state 0 does.
    void refusedConnection() {
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));
        const quint16 port = server.serverPort();
        server.close();
        SocketExchange ex(2000, 1000);
        QSignalSpy failed(&ex, &SocketExchange::failed);
        QSignalSpy body(&ex, &SocketExchange::bodyReady);
        ex.start(HostPort{u"127.0.0.1"_s, port}, u"/"_s);
        QTRY_COMPARE(failed.size(), 1);
        QCOMPARE(body.size(), 0);
        QCOMPARE(socketStateText(ex.state()), u"连接关闭"_s);
    }
};

QTEST_GUILESS_MAIN(TestExchange)
#include "test_exchange.moc"
