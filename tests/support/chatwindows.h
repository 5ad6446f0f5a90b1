#pragma once

#include <QMetaType>
#include <memory>

#include "chatwindow.h"

namespace kamiro {
class Dialogs;
}

namespace kamiro::test {

// Which of the two chat windows a test row is about.
enum class Kind { Host, Participant };

// The host or the participant window as the program shows it: made, shown and exposed.
std::unique_ptr<ChatWindow> showChatWindow(Kind kind, Dialogs& dialogs);

// The two rows, "host" and "participant", of a test that takes the window as its only column.
void bothWindows();

}  // namespace kamiro::test

Q_DECLARE_METATYPE(kamiro::test::Kind)
