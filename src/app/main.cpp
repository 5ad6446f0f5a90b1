#include <QApplication>

#include "japaneseui.h"
#include "qtdialogs.h"
#include "startup.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("KAMIRO"));
    kamiro::JapaneseUi::install(app);

    kamiro::QtDialogs dialogs;
    kamiro::Startup startup(dialogs);
    startup.start();
    return QApplication::exec();
}
