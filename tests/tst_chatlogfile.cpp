// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include <sys/resource.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

#include "chatlogfile.h"

using namespace kamiro;

namespace {

// A failed open gives the text "<unreadable>", so in a comparison a missing file can't pass for an
// empty one, which gives no bytes.
QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// A failed check here ends only this helper: the calling test is marked as failed but runs on. The
// bytes reach the disk when the local QFile closes on return.
void put(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Caps the size of files this process writes, so a write fails half-way even for root. Restores the
// cap when it goes.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        // By default SIGXFSZ ends the process. It must be ignored before the cap drops, so that an
        // oversized write returns an error instead.
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        // Only the soft limit is lowered. The hard limit stays, so the destructor may raise the
        // soft one again without root.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }

  private:
    rlimit saved_{};
    void (*previousHandler_)(int) = nullptr;
};

}  // namespace

class TestChatLogFile : public QObject {
    Q_OBJECT

  private slots:
    void record_data();
    void record();
    void replacesAnExistingFileWhole();
    void failedOpenLeavesEverythingAsItWas_data();
    void failedOpenLeavesEverythingAsItWas();
    void writeFailingHalfWayLeavesTheOldFileWhole();
};

void TestChatLogFile::record_data() {
    QTest::addColumn<QString>("transcript");
    QTest::addColumn<QByteArray>("bytes");
    // The record is a quote, the transcript, a quote and CR LF, so an empty transcript gives 22 22
    // 0D 0A.
    QTest::newRow("empty log") << QString() << QByteArray::fromHex("22220D0A");
    QTest::newRow("two lines") << u"a>>1\r\nb>>2\r\n"_qs << QByteArray("\"a>>1\r\nb>>2\r\n\"\r\n");
    QTest::newRow("quote inside, not doubled")
        << u"a>>say \"hi\"\r\n"_qs << QByteArray("\"a>>say \"hi\"\r\n\"\r\n");
    // The character becomes the two CP932 bytes 82 A0. The transcript's own 0D 0A stays inside the
    // quotes.
    QTest::newRow("hiragana a") << u"あ\r\n"_qs << QByteArray::fromHex("2282A00D0A220D0A");
    QTest::newRow("no CP932 form") << u"\u00A5\r\n"_qs << QByteArray("\"?\r\n\"\r\n");
}

void TestChatLogFile::record() {
    QFETCH(QString, transcript);
    QFETCH(QByteArray, bytes);
    QCOMPARE(ChatLogFile::record(transcript), bytes);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("log.txt"));
    QCOMPARE(ChatLogFile::write(path, transcript), std::nullopt);
    QCOMPARE(contents(path), bytes);
}

void TestChatLogFile::replacesAnExistingFileWhole() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("log.txt"));
    // The old 1000 bytes are far longer than the new 10-byte record, so any left-over tail would
    // show in the comparison.
    put(path, QByteArray(1000, 'x'));
    QCOMPARE(ChatLogFile::write(path, u"a>>1\r\n"), std::nullopt);
    QCOMPARE(contents(path), QByteArray("\"a>>1\r\n\"\r\n"));
    // The listing also catches a temporary file left beside the log.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{u"log.txt"_qs});
}

void TestChatLogFile::failedOpenLeavesEverythingAsItWas_data() {
    QTest::addColumn<QString>("target");  // relative to a fresh folder
    QTest::newRow("target is a folder") << u"folder"_qs;
    QTest::newRow("no such folder") << u"missing/log.txt"_qs;
}

void TestChatLogFile::failedOpenLeavesEverythingAsItWas() {
    QFETCH(QString, target);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    put(dir.filePath(QStringLiteral("folder/inside.txt")), "kept");

    const auto reason = ChatLogFile::write(dir.filePath(target), u"a>>1\r\n");
    QVERIFY(reason);
    QVERIFY(!reason->isEmpty());
    // The folder must still be the only entry: neither "missing" nor a stray file may have been
    // created.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{u"folder"_qs});
    QCOMPARE(contents(dir.filePath(QStringLiteral("folder/inside.txt"))), QByteArray("kept"));
}

void TestChatLogFile::writeFailingHalfWayLeavesTheOldFileWhole() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("log.txt"));
    const QByteArray old = "\"old>>line\r\n\"\r\n";
    put(path, old);
    // 14 bytes a line times 1000 is 14000, plus 4 for quotes and line end: well over the 4096 cap.
    const QString transcript = QString(u"a>>long line\r\n"_qs).repeated(1000);

    std::optional<QString> reason;
    {
        // The inner scope lifts the cap before the checks run, so it covers just the one write.
        const FileSizeLimit limit(4096);
        reason = ChatLogFile::write(path, transcript);
    }
    QVERIFY(reason);
    QCOMPARE(contents(path), old);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{u"log.txt"_qs});
}

QTEST_GUILESS_MAIN(TestChatLogFile)
#include "tst_chatlogfile.moc"
