#include "form5.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "twips.h"

namespace kamiro {

namespace {

constexpr int kHandleLimit = 8;

// Captions in the small size of the chat windows' captions, so that the longer one fits in
// the room left of the fields.
QLabel* caption(const QString& text, const QRect& place, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(place);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont font = label->font();
    font.setPointSizeF(8.25);
    label->setFont(font);
    return label;
}

QLineEdit* field(const char* name, const QRect& place, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setGeometry(place);
    return edit;
}

// Neither button is the default or the cancel button: Enter in a field and Esc press nothing.
QPushButton* button(const char* name, const QString& text, const QRect& place, QWidget* parent) {
    auto* push = new QPushButton(text, parent);
    push->setObjectName(QLatin1String(name));
    push->setGeometry(place);
    push->setAutoDefault(false);
    push->setDefault(false);
    return push;
}

}  // namespace

Form5::Form5(Start start, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      start_(std::move(start)) {
    setObjectName(QStringLiteral("Form5"));
    setWindowTitle(QStringLiteral("Serverを開始する"));
    setFixedSize(twips::rect(0, 0, 3465, 1680).size());

    caption(QStringLiteral("ハンドルネーム"), twips::rect(0, 120, 1140, 375), this);
    caption(QStringLiteral("ポート番号"), twips::rect(0, 600, 1140, 375), this);
    text1_ = field("Text1", twips::rect(1200, 120, 2175, 375), this);
    text1_->setMaxLength(kHandleLimit);
    text2_ = field("Text2", twips::rect(1200, 600, 2175, 375), this);
    command1_ = button("Command1", QStringLiteral("OK"), twips::rect(1200, 1080, 975, 495), this);
    command2_ =
        button("Command2", QStringLiteral("キャンセル"), twips::rect(2400, 1080, 975, 495), this);

    setTabOrder(text1_, text2_);
    setTabOrder(text2_, command1_);
    setTabOrder(command1_, command2_);
    text1_->setFocus(Qt::OtherFocusReason);

    connect(command1_, &QPushButton::clicked, this, &Form5::okClicked);
    connect(command2_, &QPushButton::clicked, this, &QDialog::reject);
}

void Form5::okClicked() {
    if (start_(text1_->text(), text2_->text())) {
        accept();
    }
}

void Form5::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Escape:
            event->accept();  // Esc closes nothing here
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // A button with the focus takes Enter as a press, as Space; a field does not.
            if (auto* focused = qobject_cast<QPushButton*>(focusWidget())) {
                focused->click();
            }
            event->accept();
            return;
        default:
            QDialog::keyPressEvent(event);
    }
}

}  // namespace kamiro
