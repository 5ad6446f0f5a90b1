#include "chatwindows.h"

#include <QTest>

#include "form1.h"
#include "form6.h"

namespace kamiro::test {

std::unique_ptr<ChatWindow> showChatWindow(Kind kind, Dialogs& dialogs) {
    std::unique_ptr<ChatWindow> window;
    if (kind == Kind::Host) {
        window = std::make_unique<Form1>(dialogs);
    } else {
        window = std::make_unique<Form6>(dialogs);
    }
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get())) {
        qFatal("window not shown");
    }
    return window;
}

void bothWindows() {
    QTest::addColumn<Kind>("kind");
    QTest::newRow("host") << Kind::Host;
    QTest::newRow("participant") << Kind::Participant;
}

}  // namespace kamiro::test
