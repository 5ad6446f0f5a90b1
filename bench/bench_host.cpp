// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

// The real host window, with log and sound, on PORT, for bench/relay.sh to load from outside.
// Started as a user does: start item, both fields, OK. Prints "listening PORT" once listening.
//
// Then a key event goes to the input box every 20 ms (InputProbe), timing its wait for the window's
// thread. SIGUSR1 ends one interval and starts the next (bench_loadclient --pid sends it around its
// run); SIGTERM or SIGINT ends the last and the program. Each interval prints "input interval=N"
// and its key=value figures.
//   bench_host PORT
#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSocketNotifier>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "controlnames.h"
#include "hostrole.h"
#include "hostwindow.h"
#include "inputprobe.h"
#include "qtdialogs.h"
#include "startup.h"

namespace chatNames = kamiro::controlNames::chatWindow;
namespace startNames = kamiro::controlNames::startServerDialog;
namespace {

constexpr int kPollMs = 20;
constexpr int kStartLimitMs = 5000;

// Signals reach the event loop through a pipe; the handler only writes the number.
int signalPipe[2] = {-1, -1};

void onSignal(int number) {
    const char byte = static_cast<char>(number);
    [[maybe_unused]] const ssize_t written = write(signalPipe[1], &byte, 1);
}

void printInterval(int interval, const InputProbe::Figures& figures) {
    std::printf("input interval=%d %s\n", interval, figures.record().c_str());
    std::fflush(stdout);
}

// SIGUSR1: next interval; SIGTERM, SIGINT: last interval, then exit.
void routeSignals(InputProbe& probe) {
    if (pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        std::perror("bench_host: pipe");
        std::_Exit(1);
    }
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, [&probe, interval = 0]() mutable {
        char number = 0;
        while (read(signalPipe[0], &number, 1) == 1) {
            printInterval(interval++, probe.restart());
            if (number != SIGUSR1) {
                probe.stop();
                // Not quit(): closing the window asks the quit question.
                QCoreApplication::exit(0);
                return;
            }
        }
    });
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int number : {SIGUSR1, SIGTERM, SIGINT}) {
        sigaction(number, &action, nullptr);
    }
}

// Fills and confirms the modal start-server dialog; gives up if a message box (port in use) or no
// dialog shows.
void driveStartDialog(const QString& port) {
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, [poll, port, waited = 0]() mutable {
        QWidget* modal = QApplication::activeModalWidget();
        waited += kPollMs;
        if (qobject_cast<QMessageBox*>(modal) != nullptr || waited > kStartLimitMs) {
            std::fprintf(stderr, "bench_host: the server did not start on port %s\n",
                         qPrintable(port));
            std::_Exit(1);
        }
        if (modal == nullptr || modal->objectName() != QLatin1String(startNames::window)) {
            return;
        }
        modal->findChild<QLineEdit*>(startNames::handleBox)->setText(QStringLiteral("host"));
        modal->findChild<QLineEdit*>(startNames::portBox)->setText(port);
        modal->findChild<QPushButton*>(startNames::okButton)->click();
        if (!modal->isVisible()) {
            poll->stop();
        }
    });
    poll->start(kPollMs);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 2 || std::atoi(argv[1]) <= 0) {
        std::fprintf(stderr, "usage: bench_host PORT\n");
        return 2;
    }
    kamiro::Startup::prepare(app);
    kamiro::QtDialogs dialogs;
    kamiro::HostRole role(dialogs);
    kamiro::HostWindow& window = role.window();
    window.show();
    InputProbe probe(window.findChild<QLineEdit*>(chatNames::inputBox));
    routeSignals(probe);
    const QString port = QString::fromLocal8Bit(argv[1]);
    QTimer::singleShot(0, &window, [&window, &probe, port] {
        driveStartDialog(port);
        window.openStartDialog();
        std::printf("listening %s: %s\n", qPrintable(port),
                    qPrintable(window.findChild<QLabel*>(chatNames::statusLabel)->text()));
        std::fflush(stdout);
        probe.start();
    });
    const int code = QApplication::exec();
    probe.stop();
    return code;
}
