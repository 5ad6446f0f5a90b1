// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QTest>

#include "servicerecord.h"

using namespace kamiro;

namespace {

using Items = QList<QByteArray>;
// Marks "no value" in an int column, where std::nullopt cannot be written. Valid counts run from 0
// to 50, so -1 is free for it.
constexpr int kUnknown = -1;

// Limits on a service record are in bytes, while QString::size() counts UTF-16 units: "先生" has
// size 2 but takes 6 bytes.
qsizetype utf8Size(const QString& text) {
    return text.toUtf8().size();
}

}  // namespace

// Covers both texts a service is announced with: the instance name and the TXT items, each in its
// writing and its reading direction. Every test but its _data partner runs once for each row that
// partner adds, and the last pair sends values through both directions.
class TestServiceRecord : public QObject {
    Q_OBJECT

  private slots:
    void instanceName_data();
    void instanceName();
    void handleOfInstance_data();
    void handleOfInstance();
    void txtRecord_data();
    void txtRecord();
    void readTxt_data();
    void readTxt();
    void readsBackWhatItWrites_data();
    void readsBackWhatItWrites();
};

void TestServiceRecord::instanceName_data() {
    QTest::addColumn<QString>("handle");
    QTest::addColumn<QString>("machine");
    QTest::addColumn<QString>("name");
    // With "hhhh" behind it this makes a handle of 59 bytes, so that " (" and ")" bring the name
    // to 62 and leave exactly one byte for the machine.
    const QString a55(55, u'a');
    QTest::newRow("plain") << u"taro"_qs << u"pc1"_qs << u"taro (pc1)"_qs;
    QTest::newRow("Japanese") << u"先生"_qs << u"教室"_qs << u"先生 (教室)"_qs;
    // Without a machine name the parentheses are left out as well.
    QTest::newRow("no machine name") << u"taro"_qs << QString() << u"taro"_qs;
    // 4 + 2 + 56 + 1 = 63 bytes: fits as it is.
    QTest::newRow("exactly a label")
        << u"taro"_qs << QString(56, u'm') << u"taro (%1)"_qs.arg(QString(56, u'm'));
    // 4 + 2 + 57 + 1 = 64 bytes, one over the limit, so the machine name loses its last letter and
    // the handle stays whole.
    QTest::newRow("machine one byte too long")
        << u"taro"_qs << QString(57, u'm') << u"taro (%1)"_qs.arg(QString(56, u'm'));
    // Three bytes each: 6 + 2 + 1 leave 54 bytes, 18 characters.
    QTest::newRow("three-byte characters cut whole")
        << u"先生"_qs << QString(30, u'机') << u"先生 (%1)"_qs.arg(QString(18, u'机'));
    // 4 + 2 + 1 leave 56 bytes; each "é" (e + combining accent) is 3 bytes:
    // 18 take 54, and the 19th would split the accent from its letter at 56.
    QTest::newRow("combining mark stays with its letter")
        << u"taro"_qs << QString(u"e\u0301"_qs).repeated(30)
        << u"taro (%1)"_qs.arg(QString(u"e\u0301"_qs).repeated(18));
    // Four bytes each, two UTF-16 units: 56 bytes are 14 of them.
    QTest::newRow("emoji not split") << u"taro"_qs << QString(u"😀"_qs).repeated(20)
                                     << u"taro (%1)"_qs.arg(QString(u"😀"_qs).repeated(14));
    // The handle takes 8 * 4 = 32 bytes and the punctuation 3, which leaves 63 - 35 = 28 for the
    // machine.
    QTest::newRow("handle of eight four-byte characters")
        << QString(u"𠮷"_qs).repeated(8) << QString(40, u'm')
        << u"%1 (%2)"_qs.arg(QString(u"𠮷"_qs).repeated(8), QString(28, u'm'));
    // No room for the machine: the handle alone, without "()".
    QTest::newRow("no room for the machine") << QString(60, u'h') << u"pc"_qs << QString(60, u'h');
    // 59 + 2 + 1 + 1 = 63: even a single letter of the machine name is kept when it fits.
    QTest::newRow("one byte of room") << a55 + u"hhhh"_qs << u"pc"_qs << a55 + u"hhhh (p)"_qs;
    // Only here is the handle itself cut, since at 70 bytes it passes the limit before any machine
    // name is added.
    QTest::newRow("handle alone too long") << QString(70, u'h') << u"pc"_qs << QString(63, u'h');
}

void TestServiceRecord::instanceName() {
    QFETCH(QString, handle);
    QFETCH(QString, machine);
    QFETCH(QString, name);
    const QString made = ServiceRecord::instanceName(handle, machine);
    QCOMPARE(made, name);
    // Counted apart from the comparison, because the limit is in UTF-8 bytes: the row with 14
    // emoji has 28 UTF-16 units there but 56 bytes.
    QVERIFY(utf8Size(made) <= ServiceRecord::kLabelLimit);
}

void TestServiceRecord::handleOfInstance_data() {
    QTest::addColumn<QString>("instance");
    QTest::addColumn<QString>("handle");
    QTest::newRow("as made") << u"taro (pc1)"_qs << u"taro"_qs;
    // The " #2" stands behind the closing parenthesis, so it has to be taken off before the
    // machine part can be recognised at the end.
    QTest::newRow("renamed on a collision") << u"taro (pc1) #2"_qs << u"taro"_qs;
    QTest::newRow("renamed many times") << u"taro (pc1) #12"_qs << u"taro"_qs;
    QTest::newRow("handle alone") << u"taro"_qs << u"taro"_qs;
    // The renaming suffix is taken off even when there is no machine part.
    QTest::newRow("handle alone, renamed") << u"taro #3"_qs << u"taro"_qs;
    // Only the last pair of parentheses is the machine part; an earlier pair belongs to the
    // handle.
    QTest::newRow("parentheses in the handle") << u"a (b) (pc)"_qs << u"a (b)"_qs;
    // The hash is at the front and not in a suffix, so it stays when " (pc)" is removed.
    QTest::newRow("a hash that is no renaming") << u"#1 (pc)"_qs << u"#1"_qs;
    // An opening parenthesis without its partner at the end is no machine part, and the text comes
    // back whole.
    QTest::newRow("no closing parenthesis") << u"taro (pc"_qs << u"taro (pc"_qs;
    // Removing the machine part would leave an empty handle, so nothing is removed.
    QTest::newRow("nothing before the machine") << u" (pc)"_qs << u" (pc)"_qs;
    QTest::newRow("Japanese") << u"先生 (教室)"_qs << u"先生"_qs;
}

void TestServiceRecord::handleOfInstance() {
    QFETCH(QString, instance);
    QFETCH(QString, handle);
    QCOMPARE(ServiceRecord::handleOfInstance(instance), handle);
}

void TestServiceRecord::txtRecord_data() {
    QTest::addColumn<QString>("handle");
    QTest::addColumn<int>("freePlaces");
    QTest::addColumn<Items>("items");
    // The list comparison includes the order, so the version item must come first.
    QTest::newRow("empty room") << u"taro"_qs << 50 << Items{"txtvers=1", "handle=taro", "free=50"};
    QTest::newRow("full") << u"taro"_qs << 0 << Items{"txtvers=1", "handle=taro", "free=0"};
    // The handle is written as its UTF-8 bytes, three for each of the two characters.
    QTest::newRow("UTF-8 handle") << u"先生"_qs << 7
                                  << Items{"txtvers=1", "handle=\xE5\x85\x88\xE7\x94\x9F",
                                           "free=7"};
    // Counts outside 0 to 50 are brought to the nearer end instead of being left out: -3 becomes
    // 0, and 51 in the next row becomes 50.
    QTest::newRow("below none") << u"taro"_qs << -3 << Items{"txtvers=1", "handle=taro", "free=0"};
    QTest::newRow("above the room")
        << u"taro"_qs << 51 << Items{"txtvers=1", "handle=taro", "free=50"};
    // "handle=" is 7 bytes and 248 letters follow, together 255. That is the most a TXT item can
    // hold, as its length is stored in one byte.
    QTest::newRow("handle cut to an item")
        << QString(300, u'h') << 1
        << Items{"txtvers=1", "handle=" + QByteArray(248, 'h'), "free=1"};
}

void TestServiceRecord::txtRecord() {
    QFETCH(QString, handle);
    QFETCH(int, freePlaces);
    QFETCH(Items, items);
    QCOMPARE(ServiceRecord::txtRecord(handle, freePlaces), items);
}

void TestServiceRecord::readTxt_data() {
    QTest::addColumn<Items>("items");
    QTest::addColumn<QString>("handle");  // null: unknown
    QTest::addColumn<int>("freePlaces");
    QTest::newRow("as written") << Items{"txtvers=1", "handle=taro", "free=12"} << u"taro"_qs << 12;
    QTest::newRow("any order") << Items{"free=3", "handle=taro", "txtvers=1"} << u"taro"_qs << 3;
    // The two values are read independently: a missing "free" leaves only the count unknown.
    QTest::newRow("UTF-8 handle") << Items{"handle=\xE5\x85\x88\xE7\x94\x9F"} << u"先生"_qs
                                  << kUnknown;
    QTest::newRow("nothing") << Items{} << QString() << kUnknown;
    QTest::newRow("empty items") << Items{"", "", ""} << QString() << kUnknown;
    // Keys match without regard to case, while values are taken as they are.
    QTest::newRow("keys in capitals") << Items{"HANDLE=taro", "Free=4"} << u"taro"_qs << 4;
    // Later items with a key already seen are ignored, for each key by itself.
    QTest::newRow("first of duplicates")
        << Items{"handle=taro", "free=4", "handle=jiro", "free=9"} << u"taro"_qs << 4;
    // A bad first item still uses up its key. Reading does not fall back to "jiro" or 9, so both
    // values stay unknown.
    QTest::newRow("first of duplicates is bad")
        << Items{"handle=\xFF", "free=x", "handle=jiro", "free=9"} << QString() << kUnknown;
    // An item without "=" also counts as the first with its key, so the proper items behind it are
    // ignored.
    QTest::newRow("key without a value")
        << Items{"handle", "free", "handle=taro", "free=3"} << QString() << kUnknown;
    // An empty value is the same as no value: the handle is unknown, not an empty string.
    QTest::newRow("empty values") << Items{"handle=", "free="} << QString() << kUnknown;
    // An item that starts with "=" has no key. It is passed over and does not disturb the items
    // behind it.
    QTest::newRow("no key") << Items{"=taro", "handle=taro", "free=5"} << u"taro"_qs << 5;
    // The whole key must match, so neither "handlex" nor "free2" is taken for the shorter key it
    // begins with.
    QTest::newRow("other keys") << Items{"txtvers=2", "x=y", "handlex=a", "free2=3"} << QString()
                                << kUnknown;
    // The item is split at its first "=", and any later one belongs to the value.
    QTest::newRow("value holds =") << Items{"handle=a=b", "free=1"} << u"a=b"_qs << 1;
    // Zero is a real answer, a full room, and must not be confused with an unknown count.
    QTest::newRow("none free") << Items{"free=0"} << QString() << 0;
    // Two digits are accepted even with a zero in front. Three are refused below, although "005"
    // would also be a number within the room.
    QTest::newRow("leading zero") << Items{"free=07"} << QString() << 7;
    QTest::newRow("whole room") << Items{"free=50"} << QString() << 50;
    // Reading is stricter than writing: a count past 50 is dropped here, where txtRecord() would
    // bring it down to 50.
    QTest::newRow("beyond the room") << Items{"free=51"} << QString() << kUnknown;
    QTest::newRow("three digits") << Items{"free=005"} << QString() << kUnknown;
    // Far beyond what an int holds; it must come out as unknown and not as some wrapped number.
    QTest::newRow("huge") << Items{"free=99999999999999999999"} << QString() << kUnknown;
    // From here to "full-width digit", the value is one that a lenient number parser might accept
    // in part or in whole. Signs, blanks and letters each make it unknown.
    QTest::newRow("negative") << Items{"free=-1"} << QString() << kUnknown;
    QTest::newRow("plus") << Items{"free=+5"} << QString() << kUnknown;
    QTest::newRow("blank") << Items{"free= 5"} << QString() << kUnknown;
    QTest::newRow("trailing letter") << Items{"free=5a"} << QString() << kUnknown;
    // These bytes are U+FF15, which Unicode counts as a digit. Only the ASCII digits are accepted.
    QTest::newRow("full-width digit") << Items{"free=\xEF\xBC\x95"} << QString() << kUnknown;
    // 0xC3 opens a two-byte character, but 0x28 cannot continue one. The handle is dropped as a
    // whole and the count beside it is still read.
    QTest::newRow("invalid UTF-8") << Items{"handle=\xC3\x28", "free=2"} << QString() << 2;
    // Only two bytes of a three-byte character are there. The valid "ab" before them is not kept
    // as a shortened handle.
    QTest::newRow("UTF-8 cut short") << Items{"handle=ab\xE5\x85"} << QString() << kUnknown;
    // The length is given because the plain constructor would stop at the NUL and make "free=1", a
    // valid item. Six characters and the NUL are 7 bytes.
    QTest::newRow("NUL in free") << Items{QByteArray("free=1\0", 7)} << QString() << kUnknown;
    // 7 + 249 and 5 + 251 are both 256 bytes, one more than an item may have.
    QTest::newRow("item too long")
        << Items{"handle=" + QByteArray(249, 'h'), "free=" + QByteArray(251, '0')} << QString()
        << kUnknown;
    // 7 + 248 = 255 bytes, the longest item still read, and the same length at which txtRecord()
    // cuts.
    QTest::newRow("longest item") << Items{"handle=" + QByteArray(248, 'h')} << QString(248, u'h')
                                  << kUnknown;
}

void TestServiceRecord::readTxt() {
    QFETCH(Items, items);
    QFETCH(QString, handle);
    QFETCH(int, freePlaces);
    const ServiceRecord::Contents read = ServiceRecord::readTxt(items);
    // A null QString in the row becomes nullopt. isNull() is asked and not isEmpty(), so a row
    // could still expect an empty handle as a value of its own.
    QCOMPARE(read.handle, handle.isNull() ? std::nullopt : std::optional(handle));
    QCOMPARE(read.freePlaces, freePlaces == kUnknown ? std::nullopt : std::optional(freePlaces));
}

void TestServiceRecord::readsBackWhatItWrites_data() {
    QTest::addColumn<QString>("handle");
    QTest::addColumn<int>("freePlaces");
    QTest::newRow("ASCII") << u"taro"_qs << 50;
    QTest::newRow("Japanese") << u"ゆうこ先生"_qs << 0;
    QTest::newRow("emoji") << u"😀x"_qs << 25;
    // A blank and "=" are the characters that separate things in the name and in the TXT item, so
    // they are the ones most likely to be lost on the way back.
    QTest::newRow("blank and symbols") << u"a b=c"_qs << 1;
}

void TestServiceRecord::readsBackWhatItWrites() {
    QFETCH(QString, handle);
    QFETCH(int, freePlaces);
    const auto read = ServiceRecord::readTxt(ServiceRecord::txtRecord(handle, freePlaces));
    // Holds only for values the writer does not change: handles short enough not to be cut and
    // counts from 0 to 50.
    QCOMPARE(read, (ServiceRecord::Contents{handle, freePlaces}));
    // The same handle also goes through the other pair: "taro" becomes "taro (pc)" and comes back
    // as "taro".
    QCOMPARE(ServiceRecord::handleOfInstance(ServiceRecord::instanceName(handle, u"pc"_qs)),
             handle);
}

QTEST_GUILESS_MAIN(TestServiceRecord)
#include "tst_servicerecord.moc"
