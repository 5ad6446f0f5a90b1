// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QTest>

#include "commandline.h"
#include "texts.h"

using namespace kamiro;

// The program's answer to each command line, before any window or display.
class TestCommandLine : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test pairs each test with the function of the same name plus _data, and runs the test
    // once per row that function adds.
    void answers_data();
    void answers();
    void complaintNamesTheArgumentAsTyped_data();
    void complaintNamesTheArgumentAsTyped();
};

void TestCommandLine::answers_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("opensWindows");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("output");
    QTest::addColumn<bool>("complains");

    const QString usage = texts::kUsage;
    const QString version = QStringLiteral("kamiro 1.0.0\n");
    // The values must be streamed in the order of the addColumn calls above, since Qt Test checks
    // type and place, not meaning.
    auto row = [](const char* name, QStringList args, bool opens, int status, QString out,
                  bool complains) {
        // The reader gets the whole command line, so the program's own path goes first. {"-h"} is
        // read as {"/usr/bin/kamiro", "-h"}.
        args.prepend(QStringLiteral("/usr/bin/kamiro"));
        QTest::newRow(name) << args << opens << status << out << complains;
    };
    row("nothing", {}, true, 0, {}, false);
    row("-h", {"-h"}, false, 0, usage, false);
    row("--help", {"--help"}, false, 0, usage, false);
    row("-v", {"-v"}, false, 0, version, false);
    row("--version", {"--version"}, false, 0, version, false);
    // Help wins although --version comes first, so the answer does not hang on the order of the
    // two.
    row("help wins over version", {"--version", "--help"}, false, 0, usage, false);
    // "offscreen" belongs to -platform. Were it not taken as that option's value, it would count
    // as a stray argument and the row would end with status 2.
    row("help beside Qt's options", {"-platform", "offscreen", "--help"}, false, 0, usage, false);

    row("unknown long option", {"--verbose"}, false, 2, {}, true);
    row("unknown short option", {"-x"}, false, 2, {}, true);
    // Short options are not split: -hv is one unknown option, not -h and -v.
    row("letters run together", {"-hv"}, false, 2, {}, true);
    // A mistake outranks help, on either side of it: no usage text comes out, just the complaint
    // and status 2.
    row("unknown beside help", {"--help", "--bogus"}, false, 2, {}, true);
    row("a stray argument", {"room"}, false, 2, {}, true);
    row("a stray argument after help", {"--help", "room"}, false, 2, {}, true);
    // After -- nothing is an option, so -h here is a plain argument and is refused like "room".
    row("anything after --", {"--", "-h"}, false, 2, {}, true);
    row("a Qt option without its value", {"-style"}, false, 2, {}, true);

    // Left to the application object: the windows open as without them.
    row("-platform", {"-platform", "xcb"}, true, 0, {}, false);
    row("-style=", {"-style=Fusion"}, true, 0, {}, false);
    row("-display and -geometry", {"-display", ":1", "-geometry", "640x480+0+0"}, true, 0, {},
        false);
    // The options up to -stylesheet take the next argument as their value. The last three stand
    // alone, the debugger one carrying its value after the equals sign.
    row("every Qt option",
        {"-platform",
         "offscreen",
         "-platformpluginpath",
         "/p",
         "-platformtheme",
         "gtk3",
         "-plugin",
         "evdevmouse",
         "-qwindowgeometry",
         "100x100",
         "-qwindowicon",
         "i.png",
         "-qwindowtitle",
         "t",
         "-session",
         "s",
         "-style",
         "Fusion",
         "-stylesheet",
         "a.qss",
         "-qmljsdebugger=port:1234",
         "-reverse",
         "-widgetcount"},
        true, 0, {}, false);
    // The value is consumed with its option, so this --help prints no usage and the windows open.
    row("a Qt option's value looks like an option", {"-qwindowtitle", "--help"}, true, 0, {},
        false);
}

void TestCommandLine::answers() {
    QFETCH(QStringList, arguments);
    QFETCH(bool, opensWindows);
    QFETCH(int, status);
    QFETCH(QString, output);
    QFETCH(bool, complains);

    const CommandLine::Answer answer = CommandLine::read(arguments);
    QCOMPARE(answer.opensWindows, opensWindows);
    QCOMPARE(answer.exitStatus, status);
    QCOMPARE(answer.output, output);
    // This checks both ways: a row that should complain needs an error text, and a row that should
    // not must leave it empty.
    QCOMPARE(!answer.error.isEmpty(), complains);
    if (complains) {
        QVERIFY2(answer.error.contains(u"kamiro --help"), qPrintable(answer.error));
    }
}

void TestCommandLine::complaintNamesTheArgumentAsTyped_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("named");
    QTest::newRow("long") << QStringList{"kamiro", "--verbose"}
                          << "不明なオプションです: --verbose";
    // The newline after --port pins where the name ends. If the complaint kept "=5000", the text
    // "--port\n" would not be found in it.
    QTest::newRow("long with value")
        << QStringList{"kamiro", "--port=5000"} << "不明なオプションです: --port\n";
    QTest::newRow("single dash") << QStringList{"kamiro", "-x"} << "不明なオプションです: -x";
    // Both arguments are unknown; the complaint names the one that comes first, and its line ends
    // right after -q.
    QTest::newRow("first of two") << QStringList{"kamiro", "-q", "--w"}
                                  << "不明なオプションです: -q\n";
    QTest::newRow("stray") << QStringList{"kamiro", "部屋"} << "引数は取りません: 部屋";
    QTest::newRow("no value") << QStringList{"kamiro", "-platform"}
                              << "オプション -platform には値が必要です";
}

void TestCommandLine::complaintNamesTheArgumentAsTyped() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, named);
    const QString error = CommandLine::read(arguments).error;
    QVERIFY2(error.startsWith(u"kamiro: "), qPrintable(error));
    QVERIFY2(error.contains(named), qPrintable(error));
}

// The guiless main makes a QCoreApplication, so these tests run without a display.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
