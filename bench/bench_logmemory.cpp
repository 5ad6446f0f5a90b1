// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

// What a 64-character line costs a shown chat log, in three patterns:
// - trickle: one line per event-loop turn, PACE a second (default 500), each frame painted, as in
//   a host's log;
// - flood: each line followed by the program's yield, as a participant takes a raw host's lines;
// - paging: the flooded log paged through from top to end.
// Each pattern runs in its own child process.
//
// Measured: heap in use (mallinfo2: allocated plus mapped) and resident size, after the empty log
// is shown and after all lines are painted, per line beside its own 128 bytes of UTF-16; lines
// holding a text layout; GUI-thread CPU per line (trickle); lines a second (flood); every line read
// back at the end. The last line is a key=value record for bench/run.sh.
//   bench_logmemory [LINES] [PACE]      after tools/build.sh build (LINES default 10000)
//   bench_logmemory trickle|flood|paging LINES PACE      one pattern, in this process
#include <malloc.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTimer>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "chatlog.h"
#include "eventyield.h"
#include "layoutpruner.h"
#include "qtdialogs.h"

extern char** environ;

namespace {

constexpr int kDefaultLines = 10'000;
constexpr int kDefaultPace = 500;
constexpr int kLineChars = 64;
// Long enough for the frame that holds the last line to end and be painted.
constexpr int kSettleMs = 100;

double heapBytes() {
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks) + double(info.hblkhd);
}

double residentBytes() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) {
        return 0;
    }
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * double(sysconf(_SC_PAGESIZE)) : 0;
}

double threadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// "user07>>0000042 " and letters that follow from the number, 64 characters in all.
QString line(int i) {
    QString text =
        QStringLiteral("user%1>>%2 ").arg(i % 50, 2, 10, QChar(u'0')).arg(i, 7, 10, QChar(u'0'));
    while (text.size() < kLineChars) {
        text += QChar(char16_t(u'a' + (i + int(text.size())) % 26));
    }
    return text;
}

void settle() {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < kSettleMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, kSettleMs);
    }
}

// A log in a shown window of the chat windows' size.
struct Shown {
    kamiro::QtDialogs dialogs;
    QWidget window;
    kamiro::ChatLog log{dialogs, &window};
    Shown() {
        window.resize(472, 287);
        log.view()->setGeometry(0, 0, 472, 287);
        log.setEnabled(true);
        window.show();
        settle();
    }
};

struct Figures {
    double seconds = 0;
    double cpuSeconds = 0;
};

// One line per turn of the event loop, at the pace given.
Figures trickle(Shown& shown, int lines, int pace) {
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(1000 / pace);
    int next = 0;
    QEventLoop loop;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        shown.log.appendLine(line(next++));
        if (next == lines) {
            loop.quit();
        }
    });
    QElapsedTimer clock;
    clock.start();
    const double cpu = threadCpuSeconds();
    timer.start();
    loop.exec();
    timer.stop();
    settle();
    return {clock.nsecsElapsed() / 1e9, threadCpuSeconds() - cpu};
}

// As fast as the log takes them, each followed by the yield; timed until the last frame is painted.
Figures flood(Shown& shown, int lines) {
    kamiro::EventYield yield;
    QElapsedTimer clock;
    clock.start();
    const double cpu = threadCpuSeconds();
    for (int i = 0; i < lines; ++i) {
        shown.log.appendLine(line(i));
        yield();
    }
    QPlainTextEdit* view = shown.log.view();
    while (!view->viewport()->updatesEnabled()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    QCoreApplication::processEvents();
    Figures figures{clock.nsecsElapsed() / 1e9, threadCpuSeconds() - cpu};
    settle();
    return figures;
}

// Pages from top to end, painting each page, as a user reads back.
void pageThrough(Shown& shown) {
    QPlainTextEdit* view = shown.log.view();
    QScrollBar* bar = view->verticalScrollBar();
    bar->setValue(0);
    QCoreApplication::processEvents();
    while (bar->value() < bar->maximum()) {
        bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        view->viewport()->repaint();
        QCoreApplication::processEvents();
    }
    settle();
}

int linesHoldingLayouts(const Shown& shown) {
    int count = 0;
    for (QTextBlock b = shown.log.view()->document()->firstBlock(); b.isValid(); b = b.next()) {
        count += kamiro::LayoutPruner::holdsLayout(b) ? 1 : 0;
    }
    return count;
}

bool holdsEveryLine(const Shown& shown, int lines) {
    QTextBlock block = shown.log.view()->document()->firstBlock();
    for (int i = 0; i < lines; ++i, block = block.next()) {
        if (!block.isValid() || block.text() != line(i)) {
            return false;
        }
    }
    return block.isValid() && block.text().isEmpty() && !block.next().isValid();
}

int runPattern(const std::string& pattern, int lines, int pace) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char name[] = "bench_logmemory";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    auto shown = std::make_unique<Shown>();
    const double heap0 = heapBytes();
    const double rss0 = residentBytes();
    Figures figures;
    if (pattern == "trickle") {
        figures = trickle(*shown, lines, pace);
    } else {
        figures = flood(*shown, lines);
        if (pattern == "paging") {
            pageThrough(*shown);
        }
    }
    const double heap = (heapBytes() - heap0) / lines;
    const double rss = (residentBytes() - rss0) / lines;
    std::printf(
        "pattern=%s lines=%d heap_per_line=%.0f rss_per_line=%.0f seconds=%.3f cpu_s=%.3f "
        "laid_out=%d whole=%d\n",
        pattern.c_str(), lines, heap, rss, figures.seconds, figures.cpuSeconds,
        linesHoldingLayouts(*shown), holdsEveryLine(*shown, lines) ? 1 : 0);
    return 0;
}

// Runs one pattern in a child process and returns its record.
std::string runChild(const char* self, const std::string& pattern, int lines, int pace) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        return {};
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    const std::string linesText = std::to_string(lines);
    const std::string paceText = std::to_string(pace);
    std::vector<char*> argv{const_cast<char*>(self), const_cast<char*>(pattern.c_str()),
                            const_cast<char*>(linesText.c_str()),
                            const_cast<char*>(paceText.c_str()), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, self, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    std::string output;
    char buffer[512];
    ssize_t got = 0;
    while (spawned == 0 && (got = read(pipeFds[0], buffer, sizeof buffer)) > 0) {
        output.append(buffer, size_t(got));
    }
    close(pipeFds[0]);
    int status = 0;
    if (spawned == 0) {
        waitpid(pid, &status, 0);
    }
    while (!output.empty() && output.back() == '\n') {
        output.pop_back();
    }
    return output;
}

double field(const std::string& record, const std::string& key) {
    const std::string marker = key + "=";
    const size_t at = record.find(marker);
    return at == std::string::npos ? 0 : std::atof(record.c_str() + at + marker.size());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && !std::isdigit(static_cast<unsigned char>(argv[1][0]))) {
        return runPattern(argv[1], argc > 2 ? std::atoi(argv[2]) : kDefaultLines,
                          argc > 3 ? std::atoi(argv[3]) : kDefaultPace);
    }
    const int lines = argc > 1 ? std::atoi(argv[1]) : kDefaultLines;
    const int pace = argc > 2 ? std::atoi(argv[2]) : kDefaultPace;
    const char* self = "/proc/self/exe";
    const std::string trickled = runChild(self, "trickle", lines, pace);
    const std::string flooded = runChild(self, "flood", lines, pace);
    const std::string paged = runChild(self, "paging", lines, pace);
    std::printf("%d lines of %d characters (%d bytes of UTF-16 text each) into a shown chat log\n",
                lines, kLineChars, 2 * kLineChars);
    std::printf("%-42s %8s %8s %10s %6s\n", "", "heap B", "RSS B", "laid out", "whole");
    const auto row = [](const char* title, const std::string& record) {
        std::printf("%-42s %8.0f %8.0f %10.0f %6s\n", title, field(record, "heap_per_line"),
                    field(record, "rss_per_line"), field(record, "laid_out"),
                    field(record, "whole") == 1 ? "yes" : "NO");
    };
    row("trickle, one line a turn, per line", trickled);
    row("flood, each line followed by the yield", flooded);
    row("flood, then paged through from the top", paged);
    const double trickleCpuUs = field(trickled, "cpu_s") * 1e6 / lines;
    const double floodRate = lines / std::max(field(flooded, "seconds"), 1e-9);
    std::printf("trickle at %d lines/s: %.1f s, GUI thread %.1f us CPU per line\n", pace,
                field(trickled, "seconds"), trickleCpuUs);
    std::printf("flood: %.0f lines/s until the last one was painted\n", floodRate);
    std::printf(
        "result lines=%d pace=%d trickle_heap=%.0f trickle_rss=%.0f flood_heap=%.0f "
        "flood_rss=%.0f paged_heap=%.0f paged_rss=%.0f trickle_laid_out=%.0f "
        "flood_laid_out=%.0f paged_laid_out=%.0f trickle_cpu_us=%.2f flood_rate=%.0f whole=%d\n",
        lines, pace, field(trickled, "heap_per_line"), field(trickled, "rss_per_line"),
        field(flooded, "heap_per_line"), field(flooded, "rss_per_line"),
        field(paged, "heap_per_line"), field(paged, "rss_per_line"), field(trickled, "laid_out"),
        field(flooded, "laid_out"), field(paged, "laid_out"), trickleCpuUs, floodRate,
        field(trickled, "whole") == 1 && field(flooded, "whole") == 1 && field(paged, "whole") == 1
            ? 1
            : 0);
    return 0;
}
