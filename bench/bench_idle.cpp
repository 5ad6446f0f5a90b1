// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

// Shows one window and leaves it alone, for bench/idle.sh to measure its idle cost from outside.
// bench_idle KIND, where KIND is
//   host, participant  the chat windows, as the program makes them;
//   host-minimized, participant-minimized
//                      the same, minimized as soon as they are shown;
//   bare               a plain window of the same size, with a menu bar: the baseline;
//   bare-timer         the same with a 10 ms timer that does nothing: the wake-ups alone;
//   bare-strip         the same moving a pre-drawn strip by a pixel on every tick, over a
//                      transparent parent: the plain way of animating it;
//   host-listening PORT, host-listening-quiet PORT
//                      the host window listening, announced through the system's responder,
//                      and the same unannounced;
//   participant-dialog, participant-dialog-quiet
//                      the participant window with its connect dialog open, browsing through
//                      the system's responder, and the same without browsing.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "controlnames.h"
#include "hostrole.h"
#include "japaneseui.h"
#include "participantrole.h"
#include "qtdialogs.h"
#include "twips.h"

namespace {

constexpr int kInterval = 10;  // milliseconds, as the ticker's timer

std::unique_ptr<QMainWindow> bare() {
    auto window = std::make_unique<QMainWindow>();
    window->menuBar()->addMenu(QStringLiteral("接続(&C)"));
    auto* content = new QWidget(window.get());
    // The host window's content area.
    content->setFixedSize(kamiro::twips::rect(0, 0, 9735, 6270).size());
    window->setCentralWidget(content);
    return window;
}

std::unique_ptr<QWidget> bareWithTimer() {
    std::unique_ptr<QMainWindow> window = bare();
    auto* timer = new QTimer(window.get());
    QObject::connect(timer, &QTimer::timeout, [] {});
    timer->start(kInterval);
    return window;
}

std::unique_ptr<QWidget> bareWithStrip() {
    std::unique_ptr<QMainWindow> window = bare();
    QPixmap picture(190, 64);
    picture.fill(Qt::blue);
    {
        QPainter painter(&picture);
        painter.setPen(Qt::white);
        painter.drawText(picture.rect(), Qt::AlignCenter, QStringLiteral("メールアドレス"));
    }
    auto* strip = new QLabel(window->centralWidget());
    strip->setPixmap(picture);
    strip->setGeometry(254, 300, picture.width(), picture.height());
    auto* timer = new QTimer(window.get());
    QObject::connect(timer, &QTimer::timeout, strip,
                     [strip] { strip->move(strip->x(), 300 + (strip->y() - 300 + 1) % 67); });
    timer->start(kInterval);
    return window;
}

// A role's window, owning the whole role.
template <typename Role>
std::shared_ptr<QWidget> windowOf(kamiro::Dialogs& dialogs) {
    auto role = std::make_shared<Role>(dialogs);
    return std::shared_ptr<QWidget>(role, &role->window());
}

// The host window listening on port, with the program's publisher or none.
std::shared_ptr<QWidget> listeningHost(kamiro::Dialogs& dialogs, bool announced, const char* port) {
    using kamiro::HostRole;
    auto role = std::make_shared<HostRole>(
        dialogs, HostRole::tcpListener(), HostRole::tcpEndpoints(),
        announced ? HostRole::networkPublisher() : kamiro::PublisherMaker{});
    if (!role->session().startServer(QStringLiteral("先生"), QString::fromLatin1(port))) {
        std::fprintf(stderr, "cannot listen on %s\n", port);
        return nullptr;
    }
    return std::shared_ptr<QWidget>(role, &role->window());
}

// The participant window, its connect dialog opened from the menu once shown; a browser or none.
std::shared_ptr<QWidget> participantInDialog(kamiro::Dialogs& dialogs, bool looking) {
    using kamiro::ParticipantRole;
    auto role = std::make_shared<ParticipantRole>(
        dialogs, ParticipantRole::tcpEndpoint(),
        looking ? ParticipantRole::networkBrowser() : kamiro::BrowserMaker{});
    QAction* connectItem =
        role->window().findChild<QAction*>(kamiro::controlNames::participantWindow::connectItem);
    QTimer::singleShot(0, connectItem, &QAction::trigger);
    return std::shared_ptr<QWidget>(role, &role->window());
}

std::shared_ptr<QWidget> make(const char* kind, const char* port, kamiro::Dialogs& dialogs) {
    if (std::strcmp(kind, "host-listening") == 0 ||
        std::strcmp(kind, "host-listening-quiet") == 0) {
        return listeningHost(dialogs, std::strcmp(kind, "host-listening") == 0, port);
    }
    if (std::strcmp(kind, "participant-dialog") == 0 ||
        std::strcmp(kind, "participant-dialog-quiet") == 0) {
        return participantInDialog(dialogs, std::strcmp(kind, "participant-dialog") == 0);
    }
    if (std::strcmp(kind, "host") == 0) {
        return windowOf<kamiro::HostRole>(dialogs);
    }
    if (std::strcmp(kind, "participant") == 0) {
        return windowOf<kamiro::ParticipantRole>(dialogs);
    }
    if (std::strcmp(kind, "bare") == 0) {
        return bare();
    }
    if (std::strcmp(kind, "bare-timer") == 0) {
        return bareWithTimer();
    }
    if (std::strcmp(kind, "bare-strip") == 0) {
        return bareWithStrip();
    }
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    constexpr std::string_view kMinimized = "-minimized";
    QApplication app(argc, argv);
    kamiro::JapaneseUi::install(app);
    kamiro::QtDialogs dialogs;
    std::string kind = argc > 1 ? argv[1] : "";
    const bool minimized = kind.ends_with(kMinimized);
    if (minimized) {
        kind.resize(kind.size() - kMinimized.size());
    }
    std::shared_ptr<QWidget> window = make(kind.c_str(), argc > 2 ? argv[2] : "5000", dialogs);
    if (!window) {
        std::fprintf(stderr,
                     "usage: bench_idle host|participant[-minimized]|bare|bare-timer|bare-strip|"
                     "host-listening[-quiet] PORT|participant-dialog[-quiet]\n");
        return 2;
    }
    window->show();
    if (minimized) {
        QTimer::singleShot(0, window.get(), [&window] { window->showMinimized(); });
    }
    return QApplication::exec();
}
