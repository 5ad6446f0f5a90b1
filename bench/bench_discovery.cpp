// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

// How fast a host on the other LAN machine enters and leaves the found-hosts list
// (bench/discovery.sh runs this on machine b, the tests' lanhost on machine a). The list is the
// connect dialog's model
// fed by the responder's browser. Each of RUNS rounds:
//   start   the host starts listening: from startServer's return to its row;
//   stop    disconnect-all withdraws it: from the menu item to the row's end;
//   start   again;
//   quit    quit, answered yes: from the quit, and from the process's end as seen here, to the
//           row's end.
// Both machines share the monotonic clock. Prints each time, each step's median and worst, and a
// key=value record "discovery ...".
//   bench_discovery LAN_COMMAND LANHOST [RUNS]

#include <QCoreApplication>
#include <QProcess>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "avahibrowser.h"
#include "foundhosts.h"

using namespace kamiro;

namespace {

constexpr quint16 kPort = 5000;
// Goodbye records leave the responder's cache after a second.
constexpr int kPauseMs = 1500;
// Waiting longer than this for a row fails the round.
constexpr int kGiveUpMs = 15000;

long long nowUs() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Each step starts when the one before ends.
class Rounds : public QObject {
  public:
    Rounds(QStringList lanHost, int runs) : lanHost_(std::move(lanHost)), runs_(runs) {
        connect(&hosts_, &QAbstractItemModel::rowsInserted, this, [this] { rowsChanged(); });
        connect(&hosts_, &QAbstractItemModel::rowsRemoved, this, [this] { rowsChanged(); });
        connect(&giveUp_, &QTimer::timeout, this, [this] { fail("no row change in time"); });
        giveUp_.setSingleShot(true);
        browser_ = std::make_unique<AvahiBrowser>(hosts_);
    }

    void begin() {
        QTimer::singleShot(kPauseMs, this, [this] { nextRound(); });
    }
    const std::map<QString, std::vector<double>>& figures() const { return figures_; }
    bool failed() const { return failed_; }

  private:
    void nextRound() {
        if (round_++ == runs_) {
            QCoreApplication::quit();
            return;
        }
        host_ = std::make_unique<QProcess>();
        host_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        connect(host_.get(), &QProcess::readyReadStandardOutput, this, [this] { readHost(); });
        connect(host_.get(), &QProcess::finished, this, [this] { ended_ = nowUs(); });
        host_->start(QStringLiteral("bash"), lanHost_);
        // Start-up is not measured: the host listens once it is up.
        ended_ = 0;
        startListening();
        steps_ = {[this] { stopListening(); }, [this] { startListening(); }, [this] { quit(); },
                  [this] { QTimer::singleShot(kPauseMs, this, [this] { nextRound(); }); }};
    }

    void startListening() {
        expectRow_ = true;
        send(QStringLiteral("start 先生 %1").arg(kPort));
    }
    void stopListening() {
        expectRow_ = false;
        mark_ = nowUs();
        markName_ = QStringLiteral("stop");
        send(QStringLiteral("disconnect"));
    }
    void quit() {
        expectRow_ = false;
        send(QStringLiteral("quit"));
    }
    void send(const QString& line) {
        giveUp_.start(kGiveUpMs);
        host_->write(line.toUtf8() + '\n');
    }

    void readHost() {
        while (host_->canReadLine()) {
            const QString line = QString::fromUtf8(host_->readLine()).trimmed();
            const QStringList words = line.split(QLatin1Char(' '));
            if (words.value(0) == QLatin1String("listening")) {
                mark_ = words.value(1).toLongLong();
                markName_ = QStringLiteral("start");
            } else if (words.value(0) == QLatin1String("quitting")) {
                mark_ = words.value(1).toLongLong();
                markName_ = QStringLiteral("quit");
            } else if (words.value(0) == QLatin1String("not")) {
                fail("the host did not listen");
            }
        }
    }

    void rowsChanged() {
        const long long at = nowUs();
        readHost();  // the mark may wait unread
        const bool listed = hosts_.rowCount() > 0;
        if (listed != expectRow_ || markName_.isEmpty()) {
            return;
        }
        giveUp_.stop();
        record(markName_, double(at - mark_) / 1000);
        if (markName_ == QLatin1String("quit")) {
            // The process's end as seen here; it may follow the row's.
            host_->waitForFinished(3000);
            record(QStringLiteral("quit, from the process's end"), double(at - ended_) / 1000);
        }
        markName_.clear();
        const auto step = steps_.front();
        steps_.erase(steps_.begin());
        step();
    }

    void record(const QString& what, double ms) {
        std::printf("round %d %-30s %8.1f ms\n", round_, qPrintable(what), ms);
        std::fflush(stdout);
        figures_[what].push_back(ms);
    }

    void fail(const char* why) {
        std::fprintf(stderr, "round %d: %s\n", round_, why);
        failed_ = true;
        QCoreApplication::exit(1);
    }

    FoundHosts hosts_;
    std::unique_ptr<AvahiBrowser> browser_;
    std::unique_ptr<QProcess> host_;
    QStringList lanHost_;
    int runs_;
    int round_ = 0;
    bool expectRow_ = true;
    long long mark_ = 0;
    long long ended_ = 0;
    QString markName_;
    std::vector<std::function<void()>> steps_;
    QTimer giveUp_;
    std::map<QString, std::vector<double>> figures_;
    bool failed_ = false;
};

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_discovery LAN_COMMAND LANHOST [RUNS]\n");
        return 2;
    }
    const int runs = argc > 3 ? std::atoi(argv[3]) : 10;
    Rounds rounds({QString::fromLocal8Bit(argv[1]), QStringLiteral("in"), QStringLiteral("a"),
                   QString::fromLocal8Bit(argv[2])},
                  runs);
    rounds.begin();
    const int status = QCoreApplication::exec();
    std::printf("%-32s %6s %10s %10s\n", "", "runs", "median ms", "worst ms");
    QStringList record;
    for (const auto& [what, values] : rounds.figures()) {
        const double worst = *std::max_element(values.begin(), values.end());
        std::printf("%-32s %6zu %10.1f %10.1f\n", qPrintable(what), values.size(), median(values),
                    worst);
        QString key = what.section(QLatin1Char(','), 0, 0);
        if (what.contains(QLatin1String("process"))) {
            key = QStringLiteral("ended");
        }
        record << QStringLiteral("%1_median_ms=%2 %1_worst_ms=%3")
                      .arg(key)
                      .arg(median(values), 0, 'f', 1)
                      .arg(worst, 0, 'f', 1);
    }
    std::printf("discovery runs=%d %s\n", runs, qPrintable(record.join(QLatin1Char(' '))));
    return rounds.failed() ? 1 : status;
}
