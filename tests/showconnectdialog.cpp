// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

// The connect dialog with hosts from a fake browser,
// for the screenshots under docs/ (tools/screenshots.sh):
//   show_connectdialog hosts         three hosts listed
//   show_connectdialog no-responder  no responder runs
// It stays open until closed.

#include <QApplication>
#include <QWidget>

#include "connectdialog.h"
#include "controls.h"
#include "fakebrowser.h"
#include "japaneseui.h"

using namespace kamiro;
using kamiro::test::FakeBrowser;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    JapaneseUi::install(app);
    const QString what = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("hosts");
    test::FakeBrowsers browsers;
    ConnectDialog dialog([](const QString&, const QString&, const QString&) { return true; },
                         [](const QString&) {}, nullptr, browsers.maker());
    dialog.setWindowIcon(controls::programIcon());
    FakeBrowser& browser = *browsers.current();
    if (what == u"no-responder") {
        browser.fail(BrowserEvents::Unavailable::NoResponder);
    } else {
        FoundHost first =
            FakeBrowser::host(u"先生"_qs, u"kyoushitsu-pc"_qs, 5000, u"192.168.1.23"_qs);
        first.freePlaces = 47;
        FoundHost second =
            FakeBrowser::host(u"たなか"_qs, u"tanaka-note"_qs, 5000, u"192.168.1.40"_qs);
        second.freePlaces = 50;
        FoundHost third = FakeBrowser::host(u"Lab"_qs, u"lab-server"_qs, 6200, u"192.168.1.7"_qs);
        for (const FoundHost& host : {first, second, third}) {
            browser.find(host);
        }
    }
    dialog.show();
    return app.exec();
}
