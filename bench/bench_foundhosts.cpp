// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

// A thousand announced services against the shown connect dialog: each report's cost (with the
// event loop's look after it), beside a key typed into the address box. The last line is a
// key=value record.
//   bench_foundhosts      after tools/build.sh build (QT_QPA_PLATFORM=offscreen, or a display)
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "connectdialog.h"
#include "controlnames.h"

using namespace kamiro;

namespace {

constexpr int kReports = 1000;

// Feeds the bench's reports to the dialog's model.
class Flood final : public ServiceBrowser {
  public:
    explicit Flood(BrowserEvents& events, BrowserEvents*& out) { out = &events; }
};

struct Figures {
    double medianUs;
    double maxUs;
    double totalMs;
};

// Each step is followed by a look at the event loop, as reports and keys arrive one per look.
Figures measure(int count, const std::function<void(int)>& step) {
    std::vector<double> us;
    us.reserve(count);
    QElapsedTimer total;
    total.start();
    for (int i = 0; i < count; ++i) {
        QElapsedTimer one;
        one.start();
        step(i);
        QCoreApplication::processEvents();
        us.push_back(double(one.nsecsElapsed()) / 1000.0);
    }
    const double totalMs = double(total.nsecsElapsed()) / 1e6;
    std::sort(us.begin(), us.end());
    return {us[us.size() / 2], us.back(), totalMs};
}

FoundHost service(int n, int free) {
    return {.key = QStringLiteral("svc%1").arg(n),
            .handle = QStringLiteral("flood%1").arg(n % 37),
            .machine = QStringLiteral("machine-%1").arg(n),
            .address = QStringLiteral("10.0.%1.%2").arg(n / 250).arg(n % 250 + 1),
            .port = quint16(1024 + n),
            .freePlaces = free};
}

void print(const char* what, const Figures& f) {
    std::printf("%-34s median %8.1f us  max %9.1f us  total %8.1f ms\n", what, f.medianUs, f.maxUs,
                f.totalMs);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    BrowserEvents* events = nullptr;
    ConnectDialog dialog(
        [](const QString&, const QString&, const QString&) { return true; }, [](const QString&) {},
        nullptr, [&events](BrowserEvents& e) { return std::make_unique<Flood>(e, events); });
    dialog.show();
    for (int i = 0; i < 20; ++i) {
        QCoreApplication::processEvents();
    }
    auto* address = dialog.findChild<QLineEdit*>(controlNames::connectDialog::addressBox);
    address->setFocus();

    const Figures keys = measure(kReports, [address](int i) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_1, Qt::NoModifier, QString::number(i % 10));
        QCoreApplication::sendEvent(address, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_1, Qt::NoModifier);
        QCoreApplication::sendEvent(address, &release);
    });
    const Figures found = measure(kReports, [events](int i) { events->hostFound(service(i, 50)); });
    const Figures changed =
        measure(kReports, [events](int i) { events->hostFound(service(i % 100, i % 50)); });
    const Figures churn = measure(kReports, [events](int i) {
        if (i % 2 == 0) {
            events->hostLost(service(i / 2 % 100, 0).key);
        } else {
            events->hostFound(service(i / 2 % 100, 1));
        }
    });

    print("a key typed (baseline)", keys);
    print("1000 services found (100 taken)", found);
    print("1000 changes of listed services", changed);
    print("1000 losses and finds", churn);
    const double worst = std::max({found.maxUs, changed.maxUs, churn.maxUs});
    std::printf("found/key median %.2f, worst report/worst key %.2f\n",
                found.medianUs / keys.medianUs, worst / keys.maxUs);
    std::printf(
        "key_median_us=%.1f found_median_us=%.1f found_total_ms=%.1f changed_median_us=%.1f "
        "churn_median_us=%.1f worst_report_us=%.1f\n",
        keys.medianUs, found.medianUs, found.totalMs, changed.medianUs, churn.medianUs, worst);
    return 0;
}
