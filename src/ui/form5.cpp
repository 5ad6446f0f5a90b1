#include "form5.h"

#include <QLineEdit>
#include <QPushButton>

#include "controls.h"
#include "twips.h"

namespace kamiro {

namespace {

constexpr int kHandleLimit = 8;

}  // namespace

Form5::Form5(Start start, QWidget* parent)
    : InputDialog("Form5", QStringLiteral("Serverを開始する"), 3465, 1680, parent),
      start_(std::move(start)) {
    caption(QStringLiteral("ハンドルネーム"), twips::rect(0, 120, 1140, 375));
    caption(QStringLiteral("ポート番号"), twips::rect(0, 600, 1140, 375));
    text1_ = controls::field("Text1", twips::rect(1200, 120, 2175, 375), this);
    text1_->setMaxLength(kHandleLimit);
    text2_ = controls::field("Text2", twips::rect(1200, 600, 2175, 375), this);
    QPushButton* command1 =
        controls::button("Command1", QStringLiteral("OK"), twips::rect(1200, 1080, 975, 495), this);
    QPushButton* command2 = controls::button("Command2", QStringLiteral("キャンセル"),
                                             twips::rect(2400, 1080, 975, 495), this);

    setTabOrder(text1_, text2_);
    setTabOrder(text2_, command1);
    setTabOrder(command1, command2);
    text1_->setFocus(Qt::OtherFocusReason);

    connect(command1, &QPushButton::clicked, this, &Form5::okClicked);
    connect(command2, &QPushButton::clicked, this, &QDialog::reject);
}

void Form5::okClicked() {
    if (start_(text1_->text(), text2_->text())) {
        accept();
    }
}

}  // namespace kamiro
