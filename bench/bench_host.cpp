// The host as the program runs it, for bench/relay.sh to load from outside: the real host
// window with its log and notification sound, shown on the platform given (offscreen in the
// script), listening on PORT. The server is started through the start-server dialog as a user
// starts it: the start item opens the dialog, its two fields are filled and its OK is clicked.
// Prints "listening PORT" once the host listens and runs until it is ended.
//   bench_host PORT
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

#include "form1.h"
#include "qtdialogs.h"
#include "startup.h"

namespace {

constexpr int kPollMs = 20;
constexpr int kStartLimitMs = 5000;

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
        if (modal == nullptr || modal->objectName() != QStringLiteral("Form5")) {
            return;
        }
        modal->findChild<QLineEdit*>(QStringLiteral("Text1"))->setText(QStringLiteral("host"));
        modal->findChild<QLineEdit*>(QStringLiteral("Text2"))->setText(port);
        modal->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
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
    kamiro::Form1 window(dialogs);
    window.show();
    const QString port = QString::fromLocal8Bit(argv[1]);
    QTimer::singleShot(0, &window, [&window, port] {
        driveStartDialog(port);
        window.openStartDialog();
        std::printf("listening %s: %s\n", qPrintable(port),
                    qPrintable(window.findChild<QLabel*>(QStringLiteral("Label7"))->text()));
        std::fflush(stdout);
    });
    return QApplication::exec();
}
