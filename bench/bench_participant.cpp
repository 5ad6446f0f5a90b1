// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

// The participant window taking a flood. The real ParticipantWindow, with log and sound (offscreen
// unless QT_QPA_PLATFORM says), connects to a RawHost on 127.0.0.1 as a user does: connect item,
// three fields, OK pressed and released by mouse. RawHost runs off the window's event loop; after
// the join it sends MSG_HOST_NAME, then LINES 64-byte chat lines (default 200000) as fast as TCP
// takes them.
//
// Prints: the host's send time; time until every line is in the log (an O(1) check at each block
// count change); lines a second against the aim of 50000; whether the log holds every line whole
// and in order; input wait during the flood (InputProbe); resident memory against the log's text.
// After LIMIT seconds (default 120) a run reports what it reached. The last line is a key=value
// record for scripts.
//   bench_participant [LINES] [LIMIT]      after tools/build.sh build
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "controlnames.h"
#include "inputprobe.h"
#include "participantrole.h"
#include "participantwindow.h"
#include "qtdialogs.h"
#include "rawhost.h"
#include "startup.h"

namespace chatNames = kamiro::controlNames::chatWindow;
namespace connectNames = kamiro::controlNames::connectDialog;
namespace {

constexpr int kDefaultLines = 200'000;
constexpr double kDefaultLimitSeconds = 120;
constexpr int kLineBytes = 64;
constexpr double kAimLinesPerSecond = 50'000;
constexpr int kPollMs = 20;
constexpr int kDialogLimitMs = 5000;
const char* const kHostName = "host";

std::int64_t nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

double seconds(std::int64_t ns) {
    return static_cast<double>(ns) / 1e9;
}

double mib(double bytes) {
    return bytes / 1048576.0;
}

long residentKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return 0;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) {
            return line.mid(6).trimmed().split(' ').value(0).toLong();
        }
    }
    return 0;
}

// "host>>0000042:" and a letter derived from the number, up to 64 bytes.
std::string chatLine(int i) {
    char head[32];
    const int n = std::snprintf(head, sizeof head, "%s>>%07d:", kHostName, i);
    std::string line(head, static_cast<size_t>(n));
    line.append(kLineBytes - line.size(), static_cast<char>('a' + i % 26));
    return line;
}

std::string code(int value) {
    return {static_cast<char>(value & 0xff), static_cast<char>((value >> 8) & 0xff)};
}

// After the join: the host's name, then one message per line.
std::string floodBytes(int lines) {
    std::string bytes = code(1500) + kHostName;
    bytes.reserve(bytes.size() + static_cast<size_t>(lines) * (2 + kLineBytes));
    for (int i = 0; i < lines; ++i) {
        bytes += code(2500);
        bytes += chatLine(i);
    }
    return bytes;
}

void pressAndRelease(QPushButton* button) {
    const QPointF inside(button->width() / 2.0, button->height() / 2.0);
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, inside, button->mapToGlobal(inside), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(button, &event);
    }
}

// Fills the modal connect dialog and clicks OK; gives up if a message box or no dialog shows.
void driveConnectDialog(int port) {
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, [poll, port, waited = 0]() mutable {
        QWidget* modal = QApplication::activeModalWidget();
        waited += kPollMs;
        if (qobject_cast<QMessageBox*>(modal) != nullptr || waited > kDialogLimitMs) {
            std::fprintf(stderr, "bench_participant: the connect dialog did not connect\n");
            std::_Exit(1);
        }
        if (modal == nullptr || modal->objectName() != QLatin1String(connectNames::window)) {
            return;
        }
        modal->findChild<QLineEdit*>(connectNames::handleBox)->setText(QStringLiteral("flood"));
        modal->findChild<QLineEdit*>(connectNames::addressBox)->setText(u"127.0.0.1"_qs);
        modal->findChild<QLineEdit*>(connectNames::portBox)->setText(QString::number(port));
        pressAndRelease(modal->findChild<QPushButton*>(connectNames::okButton));
        poll->stop();
    });
    poll->start(kPollMs);
}

// How many log lines match the sent lines, whole and in order from the first.
struct LogCheck {
    int inOrder = 0;
    int held = 0;
    int firstWrong = -1;  // the first line that is not the one sent there
};

LogCheck checkLog(const QTextDocument& document, int lines) {
    QStringList held = document.toRawText().split(QChar::ParagraphSeparator);
    held.removeLast();  // the empty block after the last line break
    LogCheck check;
    check.held = int(held.size());
    for (int i = 0; i < check.held; ++i) {
        if (i >= lines || held[i] != QLatin1String(chatLine(i).c_str())) {
            check.firstWrong = i;
            break;
        }
        ++check.inOrder;
    }
    return check;
}

class Flood {
  public:
    Flood(kamiro::ParticipantWindow& window, int lines, double limitSeconds)
        : window_(window),
          lines_(lines),
          limitNs_(static_cast<std::int64_t>(limitSeconds * 1e9)),
          document_(*window.findChild<QPlainTextEdit*>(chatNames::log)->document()),
          probe_(window.findChild<QLineEdit*>(chatNames::inputBox)) {}

    void start() {
        QObject::connect(&document_, &QTextDocument::blockCountChanged, &window_,
                         [this](int blocks) { counted(blocks - 1); });
        auto* watch = new QTimer(&window_);
        QObject::connect(watch, &QTimer::timeout, [this] { look(); });
        watch->start(kPollMs);
        host_.start(floodBytes(lines_));
        QTimer::singleShot(0, &window_, [this] {
            driveConnectDialog(host_.port());
            window_.openConnectDialog();
            rssBeforeKiB_ = residentKiB();
        });
    }

  private:
    void counted(int logged) {
        // The log takes lines per frame: the first count may be far above one.
        if (!probing_) {
            probing_ = true;
            probe_.start();
        }
        if (logged >= lines_ && doneNs_ == 0) {
            doneNs_ = nowNs();
            // Not from inside the log's own signal.
            QTimer::singleShot(0, &window_, [this] { finish(); });
        }
    }

    void look() {
        const std::int64_t first = host_.firstSendNs();
        if (!host_.failure().empty()) {
            std::fprintf(stderr, "bench_participant: %s\n", host_.failure().c_str());
            finish();
        } else if (first > 0 && doneNs_ == 0 && nowNs() - first > limitNs_) {
            finish();
        }
    }

    // Exits at once: after an unfinished run the window would first work through what it holds.
    void finish() {
        const std::int64_t end = doneNs_ != 0 ? doneNs_ : nowNs();
        const int logged = document_.blockCount() - 1;
        const long rssAfter = residentKiB();
        const InputProbe::Figures input = probe_.figures();
        probe_.stop();
        const LogCheck check = checkLog(document_, lines_);
        const std::int64_t first = host_.firstSendNs();
        const std::int64_t sendNs = host_.lastSendNs() != 0 ? host_.lastSendNs() - first : 0;
        const double took = first > 0 ? seconds(end - first) : 0;
        const double rate = took > 0 ? logged / took : 0;
        const bool reached = doneNs_ != 0;
        const double text = double(logged) * kLineBytes;

        std::printf(
            "Participant window (%s), %d chat lines of %d bytes from a raw host on "
            "127.0.0.1\n",
            qPrintable(QGuiApplication::platformName()), lines_, kLineBytes);
        if (sendNs > 0) {
            std::printf("  the host sent them in %.3f s (%.0f lines/s)\n", seconds(sendNs),
                        lines_ / seconds(sendNs));
        } else {
            std::printf("  the host had sent %.1f of %.1f MiB when the run ended\n",
                        mib(double(host_.bytesSent())), mib(double(lines_) * (2 + kLineBytes)));
        }
        if (reached) {
            std::printf(
                "  every line in the log after %.2f s: %.0f lines/s (aim %.0f, %.3f of "
                "it); %.1f times the host's send time\n",
                took, rate, kAimLinesPerSecond, rate / kAimLinesPerSecond,
                sendNs > 0 ? took / seconds(sendNs) : 0.0);
        } else {
            std::printf(
                "  not reached: after %.2f s, %d of %d lines in the log: %.0f lines/s "
                "(aim %.0f, %.3f of it)\n",
                took, logged, lines_, rate, kAimLinesPerSecond, rate / kAimLinesPerSecond);
        }
        std::printf("  log check: %d lines held, %d of them whole and in order from the first%s\n",
                    check.held, check.inOrder,
                    check.firstWrong >= 0 ? qPrintable(QStringLiteral(", line %1 is not the one "
                                                                      "sent there")
                                                           .arg(check.firstWrong + 1))
                                          : "");
        std::printf("  input wait during the flood: %s\n", input.text().c_str());
        std::printf(
            "  VmRSS %.1f MiB before, %.1f MiB after: %.1f MiB more for %.1f MiB of text "
            "in the log (%.2f times)\n",
            rssBeforeKiB_ / 1024.0, rssAfter / 1024.0, (rssAfter - rssBeforeKiB_) / 1024.0,
            mib(text), text > 0 ? (rssAfter - rssBeforeKiB_) * 1024.0 / text : 0.0);
        std::printf(
            "result lines=%d logged=%d reached=%d seconds=%.4f rate=%.1f send_seconds=%.4f "
            "held=%d in_order=%d rss_before_kib=%ld rss_after_kib=%ld %s\n",
            lines_, logged, reached ? 1 : 0, took, rate, seconds(sendNs), check.held, check.inOrder,
            rssBeforeKiB_, rssAfter, input.record().c_str());
        std::fflush(stdout);
        host_.finish();
        std::_Exit(host_.failure().empty() ? 0 : 1);
    }

    kamiro::ParticipantWindow& window_;
    const int lines_;
    const std::int64_t limitNs_;
    QTextDocument& document_;
    bool probing_ = false;
    InputProbe probe_;
    RawHost host_;
    std::int64_t doneNs_ = 0;
    long rssBeforeKiB_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    const int lines = argc > 1 ? std::atoi(argv[1]) : kDefaultLines;
    const double limit = argc > 2 ? std::atof(argv[2]) : kDefaultLimitSeconds;
    if (argc > 3 || lines <= 0 || lines > 9'999'999 || limit <= 0) {
        std::fprintf(stderr, "usage: bench_participant [LINES] [LIMIT]\n");
        return 2;
    }
    kamiro::Startup::prepare(app);
    kamiro::QtDialogs dialogs;
    kamiro::ParticipantRole role(dialogs);
    kamiro::ParticipantWindow& window = role.window();
    window.show();
    Flood flood(window, lines, limit);
    flood.start();
    return QApplication::exec();
}
