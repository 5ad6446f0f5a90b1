// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QFileInfo>
#include <QHelpContentModel>
#include <QHelpEngine>
#include <QHelpIndexModel>
#include <QHelpLink>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

// The built help file where the program looks: beside itself.
const QString kHelpFile = QString::fromUtf8(KAMIRO_HELP_FILE);

// The attribute names go into the pattern as alternatives, so "href|src" searches for
// \b(?:href|src)\s*=\s*"([^"]*)" and <a href="chat.html#ime"> gives chat.html#ime. Only values in
// double quotes are found, in page order, repeats and empty ones included.
QStringList attributeValues(const QString& html, const QString& attributes) {
    static const QString pattern = QStringLiteral("\\b(?:%1)\\s*=\\s*\"([^\"]*)\"");
    // HTML attribute names may be in either case, so HREF counts like href.
    const QRegularExpression re(pattern.arg(attributes), QRegularExpression::CaseInsensitiveOption);
    QStringList values;
    for (const QRegularExpressionMatch& match : re.globalMatch(html)) {
        values << match.captured(1);
    }
    return values;
}

// A page's links and pictures: style sheet, pages, anchors, pictures.
QStringList references(const QString& html) {
    return attributeValues(html, QStringLiteral("href|src"));
}

// A page's anchors, which links can jump to.
QSet<QString> anchors(const QString& html) {
    // Both ways of naming a place count, a name and an id, on whatever tag they stand.
    const QStringList names = attributeValues(html, QStringLiteral("name|id"));
    return QSet<QString>(names.begin(), names.end());
}

// Walks the tree depth first and adds what lies below the item, not the item itself; the caller
// adds that. The map is keyed by title, so of two entries with the same title the one visited
// later stays.
void collectContents(QHelpContentItem* item, QMap<QString, QUrl>& contents) {
    for (int row = 0; row < item->childCount(); ++row) {
        QHelpContentItem* child = item->child(row);
        contents.insert(child->title(), child->url());
        collectContents(child, contents);
    }
}

}  // namespace

// Checks the built help file through Qt's own help engine. initTestCase registers it in a
// collection in a temporary folder, and the other tests share that engine and the namespace read
// from the file. Some look up expected titles and keywords, the others walk through all pages,
// contents and keywords and let missing() judge each target. Faults are gathered and reported
// together, so one run names them all.
class TestHelpFile : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void theNamespaceIsRegistered();
    void contentsListTheMainTopics_data();
    void contentsListTheMainTopics();
    void indexLeadsToTheTopic_data();
    void indexLeadsToTheTopic();
    void everyLinkAndPictureOfEveryPageIsInTheFile();
    void contentsAndIndexPointAtPlacesThatExist();

  private:
    QString missing(const QUrl& place) const;
    QMap<QString, QUrl> contents();
    QStringList indexKeywords();

    // Declared before the engine and so destroyed after it: the engine lets go of its collection
    // file before the folder is removed.
    QTemporaryDir dir_;
    std::unique_ptr<QHelpEngine> engine_;
    // Taken from the help file itself; the tests build their qthelp addresses from it.
    QString namespace_;
};

void TestHelpFile::initTestCase() {
    QCOMPARE(QFileInfo(kHelpFile).fileName(), QStringLiteral("KAMIROのヘルプ.qch"));
    QVERIFY2(QFileInfo::exists(kHelpFile), qPrintable(kHelpFile));
    QVERIFY(dir_.isValid());
    // The collection lies in the temporary folder, so each run starts with an empty one and leaves
    // nothing in the user's settings.
    engine_ = std::make_unique<QHelpEngine>(dir_.filePath(QStringLiteral("kamiro.qhc")));
    // An engine is read-only by default and then registers nothing.
    engine_->setReadOnly(false);
    // The order matters: the collection must be writable and set up before the help file can be
    // registered in it.
    QVERIFY2(engine_->setupData(), qPrintable(engine_->error()));
    QVERIFY2(engine_->registerDocumentation(kHelpFile), qPrintable(engine_->error()));
    namespace_ = QHelpEngineCore::namespaceName(kHelpFile);
}

void TestHelpFile::theNamespaceIsRegistered() {
    // The one place where the namespace is spelled out. The other tests use the value read from
    // the file and would follow a change unnoticed.
    QCOMPARE(namespace_, QStringLiteral("jp.example.kamiro"));
    QVERIFY(engine_->registeredDocumentations().contains(namespace_));
    // The engine reports an absolute path, so the expected one is made absolute too.
    QCOMPARE(engine_->documentationFileName(namespace_), QFileInfo(kHelpFile).absoluteFilePath());
}

// Each place is relative to the virtual folder kamiro; a part after # names an anchor that the
// contents entry must carry as well.
void TestHelpFile::contentsListTheMainTopics_data() {
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("place");
    QTest::newRow("top") << "KAMIROのヘルプ"
                         << "index.html";
    QTest::newRow("chooser") << "起動と接続形態の選択"
                             << "start.html";
    QTest::newRow("server") << "サーバを開始する"
                            << "server.html";
    QTest::newRow("port") << "ポート番号の選び方"
                          << "server.html#port";
    QTest::newRow("address") << "サーバのIPアドレスを調べる"
                             << "address.html";
    QTest::newRow("firewall") << "ファイアウォールでポートを開ける"
                              << "firewall.html";
    QTest::newRow("connect") << "サーバに接続する"
                             << "connect.html";
    QTest::newRow("finding hosts") << "ネットワークのサーバを見つける"
                                   << "find.html";
    QTest::newRow("chat") << "チャットする"
                          << "chat.html";
    QTest::newRow("input method") << "日本語を入力する"
                                  << "chat.html#ime";
    QTest::newRow("participants") << "参加者と切断"
                                  << "participants.html";
    QTest::newRow("log") << "ログとフォント"
                         << "log.html";
    QTest::newRow("ticker") << "連絡先の表示"
                            << "ticker.html";
    QTest::newRow("quit") << "終了する"
                          << "quit.html";
    QTest::newRow("status") << "接続状態の表示"
                            << "status.html";
    QTest::newRow("messages") << "メッセージ一覧"
                              << "messages.html";
    QTest::newRow("version") << "バージョン情報"
                             << "version.html";
}

void TestHelpFile::contentsListTheMainTopics() {
    QFETCH(QString, title);
    QFETCH(QString, place);
    const QMap<QString, QUrl> toc = contents();
    QVERIFY2(toc.contains(title), qPrintable(title));
    QCOMPARE(toc.value(title).toString(),
             QStringLiteral("qthelp://%1/kamiro/%2").arg(namespace_, place));
}

// Keywords must match in full, punctuation included; the page is a bare file name without an
// anchor.
void TestHelpFile::indexLeadsToTheTopic_data() {
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QString>("page");
    QTest::newRow("port") << "ポート"
                          << "server.html";
    QTest::newRow("port in use") << "は使用されています。"
                                 << "server.html";
    QTest::newRow("firewall") << "ファイアウォール"
                              << "firewall.html";
    QTest::newRow("ufw") << "ufw"
                         << "firewall.html";
    QTest::newRow("firewalld") << "firewalld"
                               << "firewall.html";
    QTest::newRow("address") << "IPアドレス"
                             << "address.html";
    QTest::newRow("several addresses") << "ip -4 addr"
                                       << "address.html";
    QTest::newRow("handle") << "ハンドルネーム"
                            << "server.html";
    QTest::newRow("connect") << "Serverに接続する"
                             << "connect.html";
    QTest::newRow("host list") << "サーバの一覧"
                               << "find.html";
    QTest::newRow("responder") << "avahi-daemon"
                               << "find.html";
    QTest::newRow("mDNS port") << "5353"
                               << "find.html";
    QTest::newRow("not listed") << "一覧に出ない"
                                << "find.html";
    QTest::newRow("input method") << "日本語入力"
                                  << "chat.html";
    QTest::newRow("disconnect") << "切断"
                                << "participants.html";
    QTest::newRow("disconnect all") << "Clientを切断する"
                                    << "participants.html";
    QTest::newRow("slots") << "参加者情報"
                           << "participants.html";
    QTest::newRow("log") << "ログ"
                         << "log.html";
    QTest::newRow("save") << "ログの保存"
                          << "log.html";
    QTest::newRow("encoding") << "Shift_JIS"
                              << "log.html";
    QTest::newRow("font") << "フォント"
                          << "log.html";
    QTest::newRow("quit") << "終了"
                          << "quit.html";
    QTest::newRow("refused") << "接続を拒否されました"
                             << "status.html";
    QTest::newRow("unknown host") << "ホストが見つかりません"
                                  << "status.html";
    QTest::newRow("closed by the host") << "サーバ側から切断されました"
                                        << "status.html";
    QTest::newRow("no number") << "ポート番号は数字で入力してください。"
                               << "messages.html";
    QTest::newRow("version") << "バージョン情報"
                             << "version.html";
}

void TestHelpFile::indexLeadsToTheTopic() {
    QFETCH(QString, keyword);
    QFETCH(QString, page);
    QVERIFY2(indexKeywords().contains(keyword), qPrintable(keyword));
    QStringList pages;
    // One keyword may lead to several pages; it is enough that the expected one is among them.
    for (const QHelpLink& link : engine_->documentsForKeyword(keyword)) {
        // The path has no fragment, so a link to server.html#port counts as server.html.
        pages << QFileInfo(link.url.path()).fileName();
    }
    QVERIFY2(pages.contains(page), qPrintable(pages.join(QLatin1Char(' '))));
}

// Each page read from the file as the help window reads it: all it links to, shows or jumps to must
// be in the file too.
void TestHelpFile::everyLinkAndPictureOfEveryPageIsInTheFile() {
    // The empty filter name leaves the pages unfiltered; only the ending html narrows them.
    const QList<QUrl> pages = engine_->files(namespace_, QString(), QStringLiteral("html"));
    // Without a lower limit an empty list would pass, as the loop would have nothing to check.
    QVERIFY(pages.size() >= 10);
    QStringList faults;
    int pictures = 0;
    for (const QUrl& page : pages) {
        // A new decoder for each page, because it keeps its error state and one bad page would
        // otherwise mark the following ones.
        QStringDecoder utf8(QStringDecoder::Utf8);
        // The bytes are decoded when the result becomes a QString, so hasError() can be asked only
        // after this.
        const QString html = utf8.decode(engine_->fileData(page));
        if (utf8.hasError()) {
            faults << page.toString() + QStringLiteral(": not UTF-8");
            continue;
        }
        for (const QString& reference : references(html)) {
            // Resolved as a browser does it: on chat.html, server.html#port becomes that page in
            // the same folder, and #ime stays on chat.html. A full address remains as it is and is
            // caught by the next check.
            const QUrl target = page.resolved(QUrl(reference));
            // The host of a qthelp address is the namespace, so a link into another help file
            // counts as leaving this one.
            if (target.scheme() != QLatin1String("qthelp") || target.host() != page.host()) {
                faults << page.toString() + QStringLiteral(" leaves the help file: ") + reference;
            } else if (const QString fault = missing(target); !fault.isEmpty()) {
                faults << page.toString() + QStringLiteral(" -> ") + reference + u' ' + fault;
            }
            // Counts references, not different pictures: one picture shown on two pages counts
            // twice.
            pictures += reference.endsWith(QLatin1String(".png")) ? 1 : 0;
        }
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    // Shows that the search for src values does find pictures, so their check was not empty.
    QVERIFY(pictures >= 3);
}

void TestHelpFile::contentsAndIndexPointAtPlacesThatExist() {
    QStringList faults;
    const QMap<QString, QUrl> toc = contents();
    for (auto it = toc.cbegin(); it != toc.cend(); ++it) {
        if (const QString fault = missing(it.value()); !fault.isEmpty()) {
            faults << it.key() + QStringLiteral(": ") + it.value().toString() + u' ' + fault;
        }
    }
    const QStringList keywords = indexKeywords();
    // Also catches the empty list that indexKeywords() gives when the index is not ready in time.
    QVERIFY(keywords.size() >= 50);
    for (const QString& keyword : keywords) {
        for (const QHelpLink& link : engine_->documentsForKeyword(keyword)) {
            if (const QString fault = missing(link.url); !fault.isEmpty()) {
                faults << keyword + QStringLiteral(": ") + link.url.toString() + u' ' + fault;
            }
        }
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

// Empty when the file is in the help file and holds the named anchor.
QString TestHelpFile::missing(const QUrl& place) const {
    // The data is looked up by file alone; the fragment stays in place for the anchor check below.
    QUrl file = place;
    file.setFragment(QString());
    const QByteArray data = engine_->fileData(file);
    // A file without content counts as missing too, since both give empty data.
    if (data.isEmpty()) {
        return QStringLiteral("(no such file)");
    }
    // The page is searched for anchors only when the place names one. For server.html#port it must
    // hold name="port" or id="port", in the same case.
    if (place.hasFragment() && !anchors(QString::fromUtf8(data)).contains(place.fragment())) {
        return QStringLiteral("(no such anchor)");
    }
    return {};
}

// The model fills in the background, so the first call starts it and waits; later calls find rows
// and read them at once. After ten seconds without an answer the map is empty.
QMap<QString, QUrl> TestHelpFile::contents() {
    QHelpContentModel* model = engine_->contentModel();
    if (model->rowCount() == 0) {
        // The spy must exist before the work starts, or the signal could come unseen and the wait
        // would run out.
        QSignalSpy created(model, &QHelpContentModel::contentsCreated);
        model->createContents(QString());
        if (!created.wait(10000)) {
            return {};
        }
    }
    QMap<QString, QUrl> toc;
    for (int row = 0; row < model->rowCount(); ++row) {
        QHelpContentItem* top = model->contentItemAt(model->index(row, 0));
        // Top entries have no parent item here to list them, so they are added before the walk
        // below them.
        toc.insert(top->title(), top->url());
        collectContents(top, toc);
    }
    return toc;
}

// Built on first use and kept by the engine, like the contents. An empty list means that the index
// was not ready in time.
QStringList TestHelpFile::indexKeywords() {
    QHelpIndexModel* model = engine_->indexModel();
    if (model->rowCount() == 0) {
        QSignalSpy created(model, &QHelpIndexModel::indexCreated);
        model->createIndex(QString());
        if (!created.wait(10000)) {
            return {};
        }
    }
    // No filter is set on this model, so its strings are all the keywords.
    return model->stringList();
}

QTEST_MAIN(TestHelpFile)
#include "tst_helpfile.moc"
