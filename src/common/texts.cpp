// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include "texts.h"

namespace kamiro::texts {

// Builds the texts that have a part filled in, joining fixed wording to a name, port, count, path
// or version. Participants' names go through shownName, which cuts them with shortened, so the
// words after a long name still show. The functions keep no state between calls and return new
// strings. Screen reader texts and command line errors share small helpers, so their wording stays
// alike.
QString portInUse(const QString& port) {
    return QStringLiteral("ポート") + port + QStringLiteral("は使用されています。");
}

QString peerLeft(const QString& name) {
    return shownName(name) + QStringLiteral("が切断しました");
}

QString shownName(const QString& name) {
    return shortened(name, kLongestShownName);
}

// Sizes are UTF-16 units, not visible characters, and the mark comes on top: with longest 64, a
// text of 64 units is returned unchanged and one of 65 becomes 64 units and "…". longest must be
// at least 1 for a text that exceeds it, as the unit before the cut is read.
QString shortened(const QString& text, qsizetype longest) {
    if (text.size() <= longest) {
        return text;
    }
    qsizetype end = longest;
    // A high surrogate as the last kept unit would lose its other half to the cut, so the cut
    // moves back by one: 63 units and "…" instead of 64.
    if (text.at(end - 1).isHighSurrogate()) {
        --end;  // a character is shown whole or not at all
    }
    return text.left(end) + QChar(0x2026);
}

QString disconnectOneQuestion(const QString& name) {
    return shownName(name) + QStringLiteral("切断しますか?");
}

QString peerDisconnected(const QString& name) {
    return shownName(name) + QStringLiteral("を切断しました");
}

QString browsingFailed(const QString& detail) {
    // The brackets belong to the detail, so both vanish when there is none. A "%1" inside the
    // detail stays as it is, because arg does not look again at text it has just inserted.
    const QString why = detail.isEmpty() ? QString() : QStringLiteral("（%1）").arg(detail);
    return QStringLiteral("ホストを自動で探せません%1。IPアドレスとポート番号を入力してください。")
        .arg(why);
}

QString listeningOn(const QString& port) {
    return QStringLiteral("ポート") + port + QStringLiteral("を監視中...");
}

QString listenedAddresses(const QStringList& addresses) {
    // Without addresses the label goes too, so the caller gets an empty text rather than a heading
    // with nothing after it.
    if (addresses.isEmpty()) {
        return QString();
    }
    return QStringLiteral("待ち受けているアドレス: ") + addresses.join(QStringLiteral(", "));
}

QString logNotSaved(const QString& path, const QString& reason) {
    // Both parts go in with one arg call. With two chained calls, a "%2" in the path would be
    // taken for the place of the reason.
    return QStringLiteral("ログを保存できませんでした。\n%1\n%2").arg(path, reason);
}

QString notificationSummary(const QString& handle) {
    // An empty handle drops the colon as well, leaving the bare program name.
    return handle.isEmpty() ? kProgramName
                            : kProgramName + QStringLiteral(": ") + shownName(handle);
}

QString newLines(int count) {
    return QStringLiteral("%1件の新しい発言").arg(count);
}

// The blanks and ideographic spaces centre the two captions over the strip in its font.
QString contactNotice(const QString& email, const QString& homePage) {
    const QString crlf = QStringLiteral("\r\n");
    const QChar ideographicSpace(0x3000);
    // Four lines, each ended by CR LF: caption, mail address, caption, home page. The home page
    // line has no indent.
    return ideographicSpace + QString(5, u' ') + QStringLiteral("メールアドレス") + crlf +
           QString(4, u' ') + email + crlf + QString(2, ideographicSpace) + QString(5, u' ') +
           QStringLiteral("HPアドレス") + crlf + homePage + crlf;
}

QString titlePictureVersion(const QString& version) {
    return QStringLiteral("Version ") + version;
}

QString aboutVersion(const QString& version) {
    return QStringLiteral("バージョン　") + version;
}

QString helpFailurePage(const QString& fileName, const QString& why) {
    return QStringLiteral(
               "<h3>ヘルプを表示できません</h3>"
               "<p>ヘルプファイル「%1」を開けませんでした。%2</p>"
               "<p>KAMIROを入れ直すと、ヘルプファイルもプログラムのそばに戻ります。</p>")
        .arg(fileName, why);
}

namespace {

// A place as a screen reader says it: its number, and whoever holds it.
QString holderOfPlace(int place, const QString& name) {
    QString holder = QStringLiteral("%1番の参加者").arg(place);
    // An empty name leaves out the brackets: place 3 held by A gives "3番の参加者（A）", and without a
    // name "3番の参加者".
    if (!name.isEmpty()) {
        holder += QStringLiteral("（") + shownName(name) + QStringLiteral("）");
    }
    return holder;
}

}  // namespace

QString disconnectSlotName(int slot, const QString& name) {
    return holderOfPlace(slot, name) + QStringLiteral("を切断");
}

QString markerName(int place, const QString& name) {
    return holderOfPlace(place, name);
}

QString placeNameBoxName(int place) {
    return QStringLiteral("%1番の参加者の名前").arg(place);
}

QString contactNoticeSpoken(const QString& email, const QString& homePage) {
    return QStringLiteral("メールアドレス ") + email + QStringLiteral("、HPアドレス ") + homePage;
}

QString titlePictureName(const QString& version, const QString& author) {
    // Takes the version wording from titlePictureVersion, so the spoken name and the picture's
    // version text stay the same.
    return QStringLiteral("KAMIRO ") + titlePictureVersion(version) + u' ' + author;
}

QString spokenLine(const QString& line) {
    return shortened(line, kLongestSpokenLine);
}

QString newLines(qsizetype count, const QString& last) {
    // Only the last line is shortened, and the count comes before it, so the count is heard whole
    // however long the line is.
    return spokenTogether(QStringLiteral("%1件の新しい発言").arg(count), spokenLine(last));
}

QString spokenTogether(const QString& first, const QString& second) {
    static const QString sentenceEnds = QStringLiteral("。．.！!？?");
    // back() needs a non-empty text, hence the test before it. A first text ending in "?" is
    // joined as it is, while one ending in "した" gets "。" before the second.
    const bool ended = !first.isEmpty() && sentenceEnds.contains(first.back());
    return first + (ended ? QString() : QStringLiteral("。")) + second;
}

QString versionLine(const QString& version) {
    return QStringLiteral("kamiro ") + version + u'\n';
}

namespace {

// Every complaint about the command line ends with where to read what it takes.
QString commandLineError(const QString& what) {
    // Gives two lines, each ended by a newline: the complaint after the program's name, then the
    // hint.
    return QStringLiteral("kamiro: ") + what +
           QStringLiteral("\n使い方は kamiro --help で表示できます。\n");
}

}  // namespace

QString unknownOption(const QString& option) {
    return commandLineError(QStringLiteral("不明なオプションです: ") + option);
}

QString strayArgument(const QString& argument) {
    return commandLineError(QStringLiteral("引数は取りません: ") + argument);
}

QString optionWithoutValue(const QString& option) {
    return commandLineError(QStringLiteral("オプション ") + option +
                            QStringLiteral(" には値が必要です"));
}

}  // namespace kamiro::texts
