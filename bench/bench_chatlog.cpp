// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

// Appends a million lines to a shown chat log; prints a line's cost at the start and the end, and
// the log's memory. The last line is a key=value record for bench/run.sh.
//   bench_chatlog      after tools/build.sh build
#include <unistd.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <cstdio>

#include "chatlog.h"
#include "eventyield.h"
#include "qtdialogs.h"

namespace {

constexpr int kLines = 1'000'000;
constexpr int kWindow = 10'000;  // lines measured at each end

long residentKiB() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) {
        return 0;
    }
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLong() * (sysconf(_SC_PAGESIZE) / 1024) : 0;
}

QString line(int i) {
    return QStringLiteral("参加者%1>>こんにちは、今日の会議は %2 時からです").arg(i % 50).arg(i);
}

// Every line is followed by the program's yield, which looks at the event loop once the last look
// is 2 ms old, so the log takes a frame's lines and paints. Lines still waiting at the end are
// taken in by reading the view, within the timing.
double microsPerLine(kamiro::ChatLog& log, int from, int count) {
    kamiro::EventYield yield;
    QElapsedTimer timer;
    timer.start();
    for (int i = from; i < from + count; ++i) {
        log.appendLine(line(i));
        yield();
    }
    log.view();
    return double(timer.nsecsElapsed()) / 1000.0 / count;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    kamiro::QtDialogs dialogs;
    QWidget window;
    window.resize(472, 287);
    kamiro::ChatLog log(dialogs, &window);
    log.view()->setGeometry(0, 0, 472, 287);
    log.setEnabled(true);
    window.show();
    QCoreApplication::processEvents();

    const long before = residentKiB();
    const double first = microsPerLine(log, 0, kWindow);
    QElapsedTimer fill;
    fill.start();
    for (int i = kWindow; i < kLines - kWindow; ++i) {
        log.appendLine(line(i));
        if (i % 1000 == 0) {
            QCoreApplication::processEvents();
        }
    }
    const double fillSeconds = fill.elapsed() / 1000.0;
    const double last = microsPerLine(log, kLines - kWindow, kWindow);
    const long after = residentKiB();

    std::printf("lines appended:              %d\n", log.view()->blockCount() - 1);
    std::printf("first %d lines:          %.1f us per line\n", kWindow, first);
    std::printf("last %d lines:           %.1f us per line\n", kWindow, last);
    std::printf("last / first:                %.2f\n", last / first);
    std::printf("middle lines, unpainted:     %.1f s in all\n", fillSeconds);
    std::printf("memory held (RSS growth):    %.1f MiB, %.0f bytes per line\n",
                (after - before) / 1024.0, (after - before) * 1024.0 / kLines);
    std::printf(
        "result lines=%d first_us=%.2f last_us=%.2f ratio=%.3f fill_s=%.2f rss_mib=%.1f "
        "bytes_per_line=%.0f\n",
        kLines, first, last, last / first, fillSeconds, (after - before) / 1024.0,
        (after - before) * 1024.0 / kLines);
    return 0;
}
