#include <QApplication>

#include "qtdialogs.h"
#include "startup.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    kamiro::Startup::prepare(app);

    kamiro::QtDialogs dialogs;
    kamiro::Startup startup(dialogs);
    startup.start();
    return QApplication::exec();
}
