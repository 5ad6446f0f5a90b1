// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QTest>

#include "cp932.h"
#include "wiremessage.h"

using namespace kamiro;

namespace {

// 0x20 to 0x7E: CP932 and ASCII agree on all, backslash and tilde too.
QString printableAscii() {
    QString text;
    // The upper bound is included, which gives 95 characters. U+007F is left out; messageBytes has
    // its own rows for it.
    for (char16_t c = 0x20; c <= 0x7E; ++c) {
        text += QChar(c);
    }
    return text;
}

}  // namespace

// Checks the text conversion in both directions, then the complete message built on it. The tables
// are separate because the conversion is not reversible: a character without a form becomes a
// question mark, while bytes that cannot be read become U+FFFD.
class TestCp932 : public QObject {
    Q_OBJECT

  private slots:
    void encodes_data();
    void encodes();
    void decodes_data();
    void decodes();
    void messageBytes_data();
    void messageBytes();
};

void TestCp932::encodes_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("ascii") << u"abc>>hi"_qs << QByteArray("abc>>hi");
    // Both columns come from the same string. toLatin1 keeps the ASCII values, so the row demands
    // that the bytes equal the character codes.
    QTest::newRow("every printable ascii") << printableAscii() << printableAscii().toLatin1();
    // The converter lets a tab through. Dropping controls is left to WireMessage::encode, as the
    // row "controls removed" shows.
    QTest::newRow("ascii and a control") << u"a\tb"_qs << QByteArray("a\tb");
    QTest::newRow("taro") << u"太郎"_qs << QByteArray::fromHex("91BE9859");
    QTest::newRow("hiragana a") << u"あ"_qs << QByteArray::fromHex("82A0");
    // The fullwidth tilde owns the bytes 8160. The similar looking wave dash U+301C is not folded
    // into it and gives a question mark in a row below.
    QTest::newRow("fullwidth tilde") << u"\uFF5E"_qs << QByteArray::fromHex("8160");
    QTest::newRow("parallel") << u"\u2225"_qs << QByteArray::fromHex("8161");
    QTest::newRow("halfwidth katakana") << u"ｱﾜｰ"_qs << QByteArray::fromHex("B1DCB0");
    QTest::newRow("circled one") << u"①"_qs << QByteArray::fromHex("8740");
    // The yen sign must not turn into 5C, which stands for the backslash here.
    QTest::newRow("yen sign has no form") << u"a\u00A5b"_qs << QByteArray("a?b");
    QTest::newRow("wave dash has no form") << u"\u301C"_qs << QByteArray("?");
    // The emoji is two UTF-16 units in the QString but must count as one character, so the answer
    // is one question mark and not two.
    QTest::newRow("emoji is one ?") << u"x\U0001F600y"_qs << QByteArray("x?y");
    // Each alone after a character with a form: first one that would come back changed, then two
    // the converter flags.
    QTest::newRow("private use F86F has no form of its own")
        << u"\u3060\uF86F"_qs << QByteArray::fromHex("82BE3F");
    QTest::newRow("gurmukhi has no form") << u"\u3060\u0A01"_qs << QByteArray::fromHex("82BE3F");
    QTest::newRow("hangul has no form") << u"\u3060\uB4EE"_qs << QByteArray::fromHex("82BE3F");
    // A formless character sends the whole text one character at a time.
    QTest::newRow("F86F among characters without a form")
        << u"\u3060\u0A01\uF86F\uB4EE"_qs << QByteArray::fromHex("82BE3F3F3F");
    // Built from a QChar because a string literal cannot name half of a surrogate pair.
    QTest::newRow("lone surrogate") << QString(QChar(0xD800)) << QByteArray("?");
    QTest::newRow("empty") << QString() << QByteArray();
}

void TestCp932::encodes() {
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(Cp932::encode(text), bytes);
}

void TestCp932::decodes_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    const QString bad(QChar(QChar::ReplacementCharacter));
    QTest::newRow("taro") << QByteArray::fromHex("91BE9859") << u"太郎"_qs;
    QTest::newRow("every printable ascii") << printableAscii().toLatin1() << printableAscii();
    // The escape has to end the literal: a hex digit right after it would be taken as part of the
    // number.
    QTest::newRow("ascii and a lead byte") << QByteArray("abc\x82") << u"abc"_qs + bad;
    QTest::newRow("halfwidth wa") << QByteArray::fromHex("DC") << u"ﾜ"_qs;
    QTest::newRow("invalid 80") << QByteArray::fromHex("80") << bad;
    QTest::newRow("invalid A0 in text") << QByteArray::fromHex("61A062") << u"a"_qs + bad + u"b"_qs;
    QTest::newRow("lone lead byte at end") << QByteArray::fromHex("6182") << u"a"_qs + bad;
    // 82 needs a second byte and a blank cannot be one. Only the lead byte is replaced, and the
    // blank survives as a character of its own.
    QTest::newRow("lead byte then blank") << QByteArray::fromHex("8220") << bad + u" "_qs;
    QTest::newRow("empty") << QByteArray() << QString();
}

void TestCp932::decodes() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(Cp932::decode(bytes), text);
}

// A message is its code in two bytes, low byte first, followed by the text in CP932 with no length
// and no terminator. A chat message has code 2500, which is 09C4 in hex and goes out as C4 09.
void TestCp932::messageBytes_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("join abc") << int(MSG_JOIN) << u"abc"_qs << QByteArray::fromHex("E803616263");
    QTest::newRow("host name") << int(MSG_HOST_NAME) << u"太郎"_qs
                               << QByteArray::fromHex("DC0591BE9859");
    // fromHex skips the blank in the digits; it merely sets the two parts of the text apart.
    QTest::newRow("chat") << int(MSG_CHAT) << u"abc>>hi"_qs
                          << QByteArray::fromHex("C409616263 3E3E6869");
    // The column is an int so that a row can also hold a bare number such as 7, which is cast to
    // MessageCode in the test.
    QTest::newRow("left 7") << 7 << QString() << QByteArray::fromHex("0700");
    QTest::newRow("left 12") << 12 << QString() << QByteArray::fromHex("0C00");
    QTest::newRow("all closed") << int(MSG_ALL_CLOSED) << QString() << QByteArray::fromHex("B80B");
    QTest::newRow("join of a free slot")
        << int(MSG_JOIN) << QString() << QByteArray::fromHex("E803");
    // Tab, carriage return, line feed and U+001F vanish without a question mark in their place,
    // which leaves 61 62 63 after the code.
    QTest::newRow("controls removed")
        << int(MSG_CHAT) << u"a\tb\r\nc\u001F"_qs << QByteArray::fromHex("C409616263");
    // U+007F would go out as 1C, which a receiver reads as a code's high byte.
    QTest::newRow("delete removed")
        << int(MSG_CHAT) << u"a\u007Fb"_qs << QByteArray::fromHex("C4096162");
    QTest::newRow("delete after the separator")
        << int(MSG_CHAT) << u"\uFFFD>>\u007F"_qs << QByteArray::fromHex("C4093F3E3E");
    QTest::newRow(">> travels unchanged")
        << int(MSG_CHAT) << u"a>>b>>c"_qs << QByteArray::fromHex("C409613E3E623E3E63");
}

void TestCp932::messageBytes() {
    QFETCH(int, code);
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    // Both sides are turned into spaced hex so that a failure prints readable bytes.
    QCOMPARE(WireMessage::encode(static_cast<MessageCode>(code), text).toHex(' '),
             bytes.toHex(' '));
}

QTEST_GUILESS_MAIN(TestCp932)
#include "tst_cp932.moc"
