// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QTest>

#include "portnumber.h"

using namespace kamiro;

class TestPortNumber : public QObject {
    Q_OBJECT

  private slots:
    void converts_data();
    void converts();
};

void TestPortNumber::converts_data() {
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
    QTest::newRow("smallest") << u"-2147483648"_qs << 0 << int(-2147483648LL);
    QTest::newRow("one past largest") << u"2147483648"_qs << 6 << 0;
    QTest::newRow("one past smallest") << u"-2147483649"_qs << 6 << 0;
    QTest::newRow("eleven nines") << u"99999999999"_qs << 6 << 0;
    QTest::newRow("very long") << QString(40, u'9') << 6 << 0;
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
        QVERIFY(std::holds_alternative<qint32>(result));
        QCOMPARE(std::get<qint32>(result), value);
    } else {
        QVERIFY(std::holds_alternative<SocketError>(result));
        QCOMPARE(std::get<SocketError>(result).number, error);
    }
}

QTEST_GUILESS_MAIN(TestPortNumber)
#include "tst_portnumber.moc"
