#include <QApplication>

#include "form1.h"
#include "japaneseui.h"
#include "qtdialogs.h"
#include "quit.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("KAMIRO"));
    kamiro::JapaneseUi::install(app);

    kamiro::QtDialogs dialogs;
    kamiro::Form1 window(dialogs);
    QObject::connect(
        &window, &kamiro::Form1::quitRequested, &window, [&window](const QString& title) {
            kamiro::confirmQuit(title, [&window](const QString& text, const QString& caption) {
                return window.askYesNo(text, caption);
            });
        });
    window.show();
    return QApplication::exec();
}
