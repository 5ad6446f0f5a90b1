// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>

// Every text the program shows, in one place, grouped by where it shows. The texts are the
// program's own and go out as they stand, trailing blanks and half-width kana included; a text
// with a part filled in is a function of that part.
namespace kamiro::texts {

// --- The program's name ------------------------------------------------------------------

inline const QString kProgramName = QStringLiteral("KAMIRO");

// --- Window titles and the titles of the questions each window asks ---------------------

inline const QString kChooserTitle = QStringLiteral("KAMIRO");
inline const QString kHostTitle = QStringLiteral("KAMIRO Server");
inline const QString kParticipantTitle = QStringLiteral("KAMIRO Client");
inline const QString kStartDialogTitle = QStringLiteral("Serverを開始する");
inline const QString kConnectDialogTitle = QStringLiteral("Serverに接続する");
inline const QString kAboutTitle = QStringLiteral("バージョン情報");
inline const QString kHelpTitle = QStringLiteral("KAMIROのヘルプ");
inline const QString kSaveLogTitle = QStringLiteral("ログの保存");
// The title of every message that has none of its own.
inline const QString kMessageTitle = QStringLiteral("KAMIRO");
// The quit question's title differs per window; the host's ends in a blank.
inline const QString kChooserQuitTitle = QStringLiteral("KAMIRO");
inline const QString kHostQuitTitle = QStringLiteral("KAMIRO Server ");
inline const QString kParticipantQuitTitle = QStringLiteral("KAMIRO Client");
// The disconnect questions carry their window's title, kHostTitle or kParticipantTitle.

// --- Questions and messages of both roles -----------------------------------------------

inline const QString kQuitQuestion = QStringLiteral("終了しますか?");
inline const QString kChatReady = QStringLiteral("チャット可能状態です");
inline const QString kEnterHandle = QStringLiteral("ハンドルネームを入力してください");
inline const QString kEnterPort = QStringLiteral("ポート番号を入力してください");
inline const QString kPortNotNumber = QStringLiteral("ポート番号は数字で入力してください。");
QString portInUse(const QString& port);
QString peerLeft(const QString& name);
// A name as the windows show it: whole up to kLongestShownName characters, more than any box shows;
// a longer one, which only a hostile peer sends, by its beginning and "…". Laying out a megabyte
// name holds the window up a third of a second at each name box, and seconds in a question. The
// texts that name a participant show the name so and keep what they say after it.
inline constexpr qsizetype kLongestShownName = 64;
QString shownName(const QString& name);
// The text whole up to `longest` characters, else its beginning and "…"; a character is kept
// whole or not at all.
QString shortened(const QString& text, qsizetype longest);

// --- The host --------------------------------------------------------------------------

QString disconnectOneQuestion(const QString& name);
QString peerDisconnected(const QString& name);
inline const QString kDisconnectAllQuestion = QStringLiteral("ｸﾗｲｱﾝﾄを全部切断しますか?");
inline const QString kAllDisconnected = QStringLiteral("ｸﾗｲｱﾝﾄを全部切断しました");
// The address box's tooltip and description while listening; empty for no addresses.
QString listenedAddresses(const QStringList& addresses);
QString listeningOn(const QString& port);

// --- The participant -------------------------------------------------------------------

inline const QString kEnterAddress = QStringLiteral("IPアドレスを入力してください");
inline const QString kConnecting = QStringLiteral("接続中...");
inline const QString kClosedByHost = QStringLiteral("サーバ側から切断されました");
inline const QString kDisconnectQuestion = QStringLiteral("切断しますか?");
inline const QString kDisconnected = QStringLiteral("切断しました");

// --- Both chat windows: menus, captions, the log --------------------------------------

inline const QString kConnectMenu = QStringLiteral("接続(&C)");
inline const QString kStartServerItem = QStringLiteral("Serverを開始する(&S)");
inline const QString kDisconnectClientsItem = QStringLiteral("Clientを切断する(&D)");
inline const QString kConnectToServerItem = QStringLiteral("Serverに接続する(&S)");
inline const QString kDisconnectServerItem = QStringLiteral("Serverを切断する(&D)");
inline const QString kQuitItem = QStringLiteral("KAMIROの終了(&X)");
inline const QString kFontMenu = QStringLiteral("フォント(&F)");
inline const QString kLogMenu = QStringLiteral("ログ(&L)");
inline const QString kSaveItem = QStringLiteral("保存(&A)");
inline const QString kClearItem = QStringLiteral("クリア(&C)");
inline const QString kHelpMenu = QStringLiteral("ヘルプ(&H)");
inline const QString kHelpItem = QStringLiteral("KAMIROのヘルプ");
inline const QString kAboutItem = QStringLiteral("バージョン情報(&V)");

inline const QString kOwnNameCaption = QStringLiteral("貴方の名前");
inline const QString kMemberCountCaption = QStringLiteral("参加者人数");
inline const QString kHostNameCaption = QStringLiteral("主催者の名前");
inline const QString kOwnAddressCaption = QStringLiteral("貴方のIPアドレス");
inline const QString kStatusCaption = QStringLiteral("接続状態");
inline const QString kInputCaption = QStringLiteral("入力ボックス（Enterで送信します）");
inline const QString kContactCaption = QStringLiteral("連絡先");
inline const QString kParticipantsHeading = QStringLiteral("参加者情報");

inline const QString kLogFileFilter = QStringLiteral("テキストファイル(*txt)");
QString logNotSaved(const QString& path, const QString& reason);

// The contact notice that slides through the ticker's frame, lines ended by CR LF.
QString contactNotice(const QString& email, const QString& homePage);

// --- The desktop notification of lines that came while the user was away -------------

// "KAMIRO: " and the writer's handle as the windows show a name; "KAMIRO" for a line without one.
QString notificationSummary(const QString& handle);
// Above the last line when more than one came.
QString newLines(int count);
// What a click on the notification does, for the servers that name it.
inline const QString kShowChatAction = QStringLiteral("チャットを表示");

// --- The start-server and connect dialogs -----------------------------------------------

inline const QString kHandleCaption = QStringLiteral("ハンドルネーム");
inline const QString kAddressCaption = QStringLiteral("IPアドレス");
inline const QString kPortCaption = QStringLiteral("ポート番号");
inline const QString kOk = QStringLiteral("OK");
inline const QString kCancel = QStringLiteral("キャンセル");

// The connect dialog's list of hosts found on the network, its columns (handle and address are
// headed by their boxes' captions) and the line under it when hosts cannot be found, told in the
// responder's own words.
inline const QString kFoundHostsCaption = QStringLiteral("見つかったホスト");
inline const QString kMachineColumn = QStringLiteral("マシン");
inline const QString kPortColumn = QStringLiteral("ポート");
inline const QString kFreePlacesColumn = QStringLiteral("空き");
inline const QString kNoResponder = QStringLiteral(
    "ホストを自動で探せません（avahi-daemon が動いていません）。"
    "IPアドレスとポート番号を入力してください。");
QString browsingFailed(const QString& detail);

// --- The chooser -----------------------------------------------------------------------

inline const QString kRoleFrameCaption = QStringLiteral("接続形態");
inline const QString kServerRole = QStringLiteral("Server");
inline const QString kClientRole = QStringLiteral("Client");
inline const QString kQuitButton = QStringLiteral("終了");
inline const QString kHelpButton = QStringLiteral("ヘルプ");
QString titlePictureVersion(const QString& version);

// --- The about box ---------------------------------------------------------------------

QString aboutVersion(const QString& version);
inline const QString kAboutDescriptionCaption = QStringLiteral("ｱﾌﾟﾘｹｰｼｮﾝの説明");
inline const QString kAboutDescription = QStringLiteral(
    "このチャットは、50人でチャットをすることができます。"
    "サーバをあわせば51人でチャットをすることができます。"
    "学校や企業のLANに最適なチャットソフトです。");
inline const QString kAuthorCaption = QStringLiteral("製作者：");
inline const QString kEmailCaption = QStringLiteral("メールアドレス：");
inline const QString kHomePageCaption = QStringLiteral("ホームページアドレス：");
inline const QString kDisclaimer = QStringLiteral(
    "このソフトウェアは無保証です。使用によって生じた"
    "いかなる損害についても、製作者は責任を負いません。");
inline const QString kDisclaimerTip = QStringLiteral("よく読んでください。");

// --- The help window -------------------------------------------------------------------

inline const QString kContentsTab = QStringLiteral("目次");
inline const QString kIndexTab = QStringLiteral("索引");
inline const QString kSearchTab = QStringLiteral("検索");
inline const QString kSearchButton = QStringLiteral("検索");
inline const QString kSearchPlaceholder = QStringLiteral("探す語を入力");
inline const QString kNothingFound = QStringLiteral("見つかりませんでした。");
inline const QString kHelpUnreadable = QStringLiteral("ファイルを読み取ることができません。");
inline const QString kHelpMissing = QStringLiteral("ファイルが見つかりません。");
// The page shown in place of the manual; fileName is HTML already, why one of the two above.
QString helpFailurePage(const QString& fileName, const QString& why);

// --- What a screen reader says of the controls ------------------------------------------
// The value boxes and fields are named by the captions beside them; these are the controls that
// have no caption of their own, or whose caption does not say what they do.

inline const QString kLogName = QStringLiteral("チャットのログ");
inline const QString kInputName = QStringLiteral("入力ボックス");
inline const QString kInputDescription = QStringLiteral("Enterで送信します");
// The host's place buttons disconnect the participant in their slot; a participant's markers only
// show that the place is filled.
QString disconnectSlotName(int slot, const QString& name);
QString markerName(int place, const QString& name);
QString placeNameBoxName(int place);
// The contact notice as a sentence, for the frame that shows it as a picture.
QString contactNoticeSpoken(const QString& email, const QString& homePage);
inline const QString kServerRoleName = QStringLiteral("Server（主催者として始める）");
inline const QString kClientRoleName = QStringLiteral("Client（参加者として始める）");
QString titlePictureName(const QString& version, const QString& author);
inline const QString kAboutPictureName = QStringLiteral("KAMIROの絵");
inline const QString kHelpContentsName = QStringLiteral("ヘルプの目次");
inline const QString kHelpIndexFilterName = QStringLiteral("索引で探す語");
inline const QString kHelpIndexName = QStringLiteral("ヘルプの索引");
inline const QString kHelpSearchInputName = QStringLiteral("全文検索で探す語");
inline const QString kHelpSearchResultsName = QStringLiteral("検索結果");
inline const QString kHelpPageName = QStringLiteral("ヘルプのページ");
inline const QString kHelpTabsName = QStringLiteral("目次・索引・検索");

// --- What a screen reader is told while the focus stays where it is ---------------------

// A line as it is said: whole up to kLongestSpokenLine characters, a longer one by its
// beginning and "…" (the log holds it whole).
inline constexpr qsizetype kLongestSpokenLine = 120;
QString spokenLine(const QString& line);
// Several lines that came together: how many, and the last of them.
QString newLines(qsizetype count, const QString& last);
// Two announcements said as one, the first ended as a sentence.
QString spokenTogether(const QString& first, const QString& second);

// --- The command line ------------------------------------------------------------------

// What kamiro --help prints: how to start the program and what it takes.
inline const QString kUsage = QStringLiteral(
    "使い方: kamiro [オプション]\n"
    "\n"
    "KAMIRO は LAN のためのチャットプログラムです。起動すると、Server（主催者）として\n"
    "始めるか Client（参加者）として始めるかを選ぶ画面が開きます。\n"
    "\n"
    "オプション:\n"
    "  -h, --help     この説明を表示して終了します\n"
    "  -v, --version  バージョンを表示して終了します\n"
    "\n"
    "Qt の標準のオプション（-platform、-style、-display など）も使えます。\n");
QString versionLine(const QString& version);
QString unknownOption(const QString& option);
QString strayArgument(const QString& argument);
QString optionWithoutValue(const QString& option);

}  // namespace kamiro::texts
