// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QTest>
#include <limits>

#include "portnumber.h"

using namespace kamiro;

// Each test slot runs once for every row its _data partner adds. Between them they cover the way
// of a typed port: text to number, the allowed range, handing the number on, and which failures
// the user is told about. No socket is opened; a lambda takes its place.
class TestPortNumber : public QObject {
    Q_OBJECT

  private slots:
    void converts_data();
    void converts();
    void usableRange_data();
    void usableRange();
    void useReadsThenHandsOn_data();
    void useReadsThenHandsOn();
    void toldFailures_data();
    void toldFailures();
};

void TestPortNumber::converts_data() {
    // The value column counts only when error is 0; rows that fail carry 0 there as filler.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("error");  // 0 when it converts
    QTest::addColumn<int>("value");
    QTest::newRow("plain") << u"8080"_qs << 0 << 8080;
    QTest::newRow("blanks around") << u" 8080 "_qs << 0 << 8080;
    QTest::newRow("tab and ideographic space") << u"\t80\u3000"_qs << 0 << 80;
    QTest::newRow("plus") << u"+80"_qs << 0 << 80;
    QTest::newRow("minus") << u"-1"_qs << 0 << -1;
    QTest::newRow("leading zeros") << u"0080"_qs << 0 << 80;
    QTest::newRow("full-width digits") << u"８０８０"_qs << 0 << 8080;
    QTest::newRow("largest") << u"2147483647"_qs << 0 << 2147483647;
    // 2147483648 does not fit an int, so the literal is written as long long and cast back after
    // negation. The cast also gives the cell exactly the int type its column was declared with.
    QTest::newRow("smallest") << u"-2147483648"_qs << 0 << int(-2147483648LL);
    QTest::newRow("one past largest") << u"2147483648"_qs << 6 << 0;
    QTest::newRow("one past smallest") << u"-2147483649"_qs << 6 << 0;
    QTest::newRow("eleven nines") << u"99999999999"_qs << 6 << 0;
    // Forty digits are more than 64 bits can hold, so a conversion that merely went through a
    // wider integer would not get this row right.
    QTest::newRow("very long") << QString(40, u'9') << 6 << 0;
    // From here on the whole text has to be a number: 80a is refused and not read as 80, and
    // blanks are allowed around the digits but not between them.
    QTest::newRow("letters") << u"abc"_qs << 13 << 0;
    QTest::newRow("digits then letters") << u"80a"_qs << 13 << 0;
    QTest::newRow("blank inside") << u"80 80"_qs << 13 << 0;
    QTest::newRow("sign alone") << u"-"_qs << 13 << 0;
    QTest::newRow("blanks alone") << u"   "_qs << 13 << 0;
    QTest::newRow("empty") << QString() << 13 << 0;
    QTest::newRow("fraction") << u"80.5"_qs << 13 << 0;
}

void TestPortNumber::converts() {
    QFETCH(QString, text);
    QFETCH(int, error);
    QFETCH(int, value);
    const auto result = PortNumber::fromText(text);
    if (error == 0) {
        // The alternative is verified before std::get, which would throw if the variant held the
        // other type.
        QVERIFY(std::holds_alternative<qint32>(result));
        QCOMPARE(std::get<qint32>(result), value);
    } else {
        QVERIFY(std::holds_alternative<SocketError>(result));
        QCOMPARE(std::get<SocketError>(result).number, error);
    }
}

// Tests both edges and one step beyond each: 0 and 65536 are refused, 1 and 65535 accepted. The
// int limits show that extreme values are refused too.
void TestPortNumber::usableRange_data() {
    QTest::addColumn<int>("port");
    QTest::addColumn<bool>("usable");
    QTest::newRow("zero") << 0 << false;
    QTest::newRow("lowest") << 1 << true;
    QTest::newRow("highest") << 65535 << true;
    QTest::newRow("one past highest") << 65536 << false;
    QTest::newRow("negative") << -1 << false;
    QTest::newRow("smallest") << std::numeric_limits<int>::min() << false;
    QTest::newRow("largest") << std::numeric_limits<int>::max() << false;
}

void TestPortNumber::usableRange() {
    QFETCH(int, port);
    QFETCH(bool, usable);
    const auto error = PortNumber::check(port);
    // check returns an error only for an unusable port, so an empty result means usable.
    QCOMPARE(!error.has_value(), usable);
    if (error) {
        QCOMPARE(error->number, SocketError::kInvalidValue);
    }
}

void TestPortNumber::useReadsThenHandsOn_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("setFailure");  // 0: the socket takes the port
    QTest::addColumn<int>("handedOn");    // -1: setPort is not called
    QTest::addColumn<int>("error");       // 0: none
    QTest::newRow("taken") << u" 8080 "_qs << 0 << 8080 << 0;
    // The text is a valid number, so it is handed on although it is above 65535. use leaves the
    // range to the callback and passes the callback's error back unchanged.
    QTest::newRow("refused by the socket") << u"70000"_qs << 380 << 70000 << 380;
    QTest::newRow("no number") << u"abc"_qs << 0 << -1 << 13;
    QTest::newRow("overflow") << u"99999999999"_qs << 0 << -1 << 6;
}

void TestPortNumber::useReadsThenHandsOn() {
    QFETCH(QString, text);
    QFETCH(int, setFailure);
    QFETCH(int, handedOn);
    QFETCH(int, error);
    // Stays -1 if the callback is never called. No row has the text -1, so the two cases cannot be
    // confused.
    int given = -1;
    // The return type is spelled out because the two return statements have different types, from
    // which none could be deduced.
    const auto result = PortNumber::use(text, [&](qint32 port) -> std::optional<SocketError> {
        given = port;
        if (setFailure != 0) {
            return SocketError{setFailure, {}};
        }
        return std::nullopt;
    });
    QCOMPARE(given, handedOn);
    QCOMPARE(result ? result->number : 0, error);
}

// Only two failures are told to the user. The other rows expect an empty result, written as -1,
// and that includes overflow although it also comes from the typed text.
void TestPortNumber::toldFailures_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("told");  // -1: passed over
    QTest::newRow("no number") << SocketError::kTypeMismatch << int(PortNumber::Told::NotANumber);
    QTest::newRow("in use") << SocketError::kAddressInUse << int(PortNumber::Told::InUse);
    QTest::newRow("overflow") << SocketError::kOverflow << -1;
    QTest::newRow("outside the range") << SocketError::kInvalidValue << -1;
    QTest::newRow("wrong state") << SocketError::kWrongState << -1;
    QTest::newRow("access denied") << 10013 << -1;
    QTest::newRow("refused") << 10061 << -1;
}

void TestPortNumber::toldFailures() {
    QFETCH(int, number);
    QFETCH(int, told);
    // The description is the same in every row, so only the number can decide the outcome.
    const auto result = PortNumber::told(SocketError{number, u"words"_qs});
    QCOMPARE(result ? int(*result) : -1, told);
}

// Needs no widgets or display, so a core application is enough.
QTEST_GUILESS_MAIN(TestPortNumber)
#include "tst_portnumber.moc"
