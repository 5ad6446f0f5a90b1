// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QMainWindow>
#include <functional>
#include <memory>

#include "bottompanel.h"
#include "chatview.h"
#include "pacer.h"
#include "participantpanel.h"

class QAction;

namespace kamiro {

class ChatLog;
class Dialogs;
class LineNotification;
class NotificationSound;
class Notifier;
class QtSoundOutput;
class ScreenReaderAnnouncer;

// What both chat windows share: log, bottom panel, 50 places, menu bar, message boxes, and a close
// request turning into the quit question. Each window's Variant says how it differs.
class ChatWindow : public QMainWindow, public virtual ChatView {
    Q_OBJECT

  public:
    struct MenuItems {
        // Object names (controlnames.h), which differ between the windows.
        const char* connect;  // the connection menu's first item
        QString connectText;
        QString disconnectText;
        const char* save;  // the log menu's two items
        const char* clear;
    };

    struct Variant {
        const char* objectName;
        QString title;
        QString quitTitle;
        int contentWidth;  // twips
        int contentHeight;
        int bottomTop;
        BottomPanel::RoleValue roleValue;
        ParticipantPanel::Columns columns;
        ParticipantPanel::Buttons placeButtons;
        ParticipantPanel::ButtonName placeButtonName;
        MenuItems menuItems;
    };

    ~ChatWindow() override;

    // Shown alike in both windows.
    void setOwnName(const QString& text) override;
    void setStatus(const QString& text) override;
    void setDisconnectItemEnabled(bool on) override;
    void setLogEnabled(bool on) override;
    void appendLogLine(const QString& text) override;
    void clearLog() override;
    void clearInput() override;
    void playChatSound() override;
    // Message and question boxes, over the open dialog.
    void showMessage(const QString& text) override;
    bool askYesNo(const QString& text, const QString& title) override;

    // Notifies lines that come while the user is away; by default the desktop's notification
    // server, made at the first such line.
    void useNotifier(std::unique_ptr<Notifier> notifier);

  signals:
    // The quit item or a close request; the window itself stays open.
    void quitRequested(const QString& title);
    // A chat line arrived that calls for the notification sound.
    void chatSoundPlayed();
    // The line sounded with no window of the program active; the desktop was asked to mark it.
    void attentionRequested();

  protected:
    ChatWindow(Dialogs& dialogs, const Variant& variant, QWidget* parent);

    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

    // Enter in the input box hands send the box's text as it stands at the Enter.
    void sendLinesTo(std::function<void(const QString& input)> send);

    ChatLog& log() const { return *log_; }
    const BottomPanel& bottom() const { return bottom_; }
    const ParticipantPanel& participants() const { return participants_; }
    QAction* connectItem() const { return connectItem_; }
    QAction* disconnectItem() const { return disconnectItem_; }

  private:
    void buildMenus(const MenuItems& menuItems);
    void restartSound();
    LineNotification& lineNotification();
    void bringForward();
    QWidget* owner();

    Dialogs& dialogs_;
    const QString quitTitle_;
    QWidget* content_;
    std::unique_ptr<ChatLog> log_;
    BottomPanel bottom_;
    ParticipantPanel participants_;
    QAction* connectItem_ = nullptr;
    QAction* disconnectItem_ = nullptr;
    std::unique_ptr<QtSoundOutput> soundOutput_;
    std::unique_ptr<NotificationSound> sound_;
    // Tells a screen reader lines and status changes without moving the focus.
    std::unique_ptr<ScreenReaderAnnouncer> announcer_;
    // A restart cuts off the sound before, so a burst of lines is heard once; at most one restart
    // in this time.
    static constexpr std::chrono::milliseconds kSoundInterval{50};
    Pacer soundPacer_;
    // The last line logged; its sound follows it.
    QString lastLine_;
    std::unique_ptr<Notifier> notifier_;
    std::unique_ptr<LineNotification> lineNotification_;
};

}  // namespace kamiro
