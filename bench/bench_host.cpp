// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

// The host as the program runs it, for bench/relay.sh to load from outside: the real host
// window with its log and notification sound, shown on the platform given (offscreen in the
// script), listening on PORT. The server is started through the start-server dialog as a user
// starts it: the start item opens the dialog, its two fields are filled and its OK is clicked.
// Prints "listening PORT" once the host listens and runs until it is ended.
//
// From then on a key event is posted to the window's input box every 20 ms (InputProbe), and
// the host notes how long each waited for the window's thread. SIGUSR1 marks the end of one
// interval and the start of the next (bench_loadclient --pid sends it around its measured
// run); SIGTERM or SIGINT ends the last one and the program. At the end of every interval it
// prints "input interval=N" and the figures of that interval as key=value pairs.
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

// Signals reach the event loop through a pipe: the handler only writes the signal's number.
int signalPipe[2] = {-1, -1};

void onSignal(int number) {
    const char byte = static_cast<char>(number);
    [[maybe_unused]] const ssize_t written = write(signalPipe[1], &byte, 1);
}

void printInterval(int interval, const InputProbe::Figures& figures) {
    std::printf("input interval=%d %s\n", interval, figures.record().c_str());
    std::fflush(stdout);
}

// SIGUSR1 closes one interval of the probe's figures and opens the next; SIGTERM and SIGINT
// close the last and end the program.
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
                // Not quit(): that closes the window, and the window answers a close with the
                // quit question.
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

// Fills and confirms the start-server dialog once it is the modal window; gives up when a
// message box (a port in use, say) comes up instead or when the dialog does not come.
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
