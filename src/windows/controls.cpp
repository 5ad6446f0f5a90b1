// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include "controls.h"

#include <QAction>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include "faces.h"
#include "metrics.h"

namespace kamiro::controls {

namespace {

// A line edit focused by the keyboard reports selecting its text before Qt reports the focus; Orca
// follows the selection silently and then takes the focus as said, so an empty field reached by Tab
// is never said. An empty field has nothing to select, so it takes the focus as OtherFocusReason,
// which sends no selection.
class EmptyFieldFocus final : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::FocusIn) {
            return false;
        }
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        auto* edit = qobject_cast<QLineEdit*>(watched);
        if (edit == nullptr || !edit->text().isEmpty() ||
            (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason &&
             reason != Qt::ShortcutFocusReason)) {
            return false;
        }
        QFocusEvent instead(QEvent::FocusIn, Qt::OtherFocusReason);
        QCoreApplication::sendEvent(edit, &instead);
        return true;
    }
};

}  // namespace

Qt::WindowFlags fixedWindow(Qt::WindowType kind, bool minimiseBox) {
    Qt::WindowFlags flags = kind | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                            Qt::MSWindowsFixedSizeDialogHint;
    if (minimiseBox) {
        flags |= Qt::WindowMinimizeButtonHint;
    }
    return flags;
}

QLabel* caption(const char* name, const QString& text, const QRect& place, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(place);
    label->setFont(faces::gothic(metrics::kCaptionPoints));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(palette);
    return label;
}

QLabel* valueBox(const char* name, const QRect& place, const QFont& font, Qt::Alignment align,
                 QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(place);
    label->setFont(font);
    label->setAlignment(align);
    // Values come from peers (names, statuses holding them): markup shows as typed, never laid out
    // nor loading a file it names.
    label->setTextFormat(Qt::PlainText);
    // One-pixel edge, so touching boxes (the place rows) make no heavy black bars.
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setLineWidth(1);
    label->setAutoFillBackground(true);
    label->setBackgroundRole(QPalette::Base);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Text, Qt::black);
    palette.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(palette);
    return label;
}

void showValue(QLabel* box, const QString& value) {
    box->setText(value);
    if (!box->accessibleName().isEmpty()) {
        box->setAccessibleDescription(value);
    }
}

QLineEdit* field(const char* name, const QString& spokenName, const QRect& place, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setAccessibleName(spokenName);
    edit->setGeometry(place);
    edit->installEventFilter(new EmptyFieldFocus(edit));
    return edit;
}

QPushButton* button(const char* name, const QString& text, const QRect& place, QWidget* parent) {
    auto* push = new QPushButton(text, parent);
    push->setObjectName(QLatin1String(name));
    push->setGeometry(place);
    push->setAutoDefault(false);
    push->setDefault(false);
    return push;
}

bool enterPressesFocusedButton(int key, QWidget* window) {
    if (key != Qt::Key_Return && key != Qt::Key_Enter) {
        return false;
    }
    if (auto* focused = qobject_cast<QPushButton*>(window->focusWidget())) {
        focused->click();
    }
    return true;
}

QKeySequence helpKey() {
    return QKeySequence(Qt::Key_F1);
}

QKeySequence quitKey() {
    return QKeySequence(Qt::CTRL | Qt::Key_Q);
}

QMenu* menu(QMenuBar* bar, const char* name, const QString& text) {
    QMenu* m = bar->addMenu(text);
    m->setObjectName(QLatin1String(name));
    m->menuAction()->setObjectName(QLatin1String(name));
    return m;
}

QAction* item(QMenu* menu, const char* name, const QString& text) {
    QAction* action = menu->addAction(text);
    action->setObjectName(QLatin1String(name));
    return action;
}

void separator(QMenu* menu, const char* name) {
    menu->addSeparator()->setObjectName(QLatin1String(name));
}

QIcon programIcon() {
    QIcon icon;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        icon.addFile(QStringLiteral(":/icons/hicolor/%1x%1/apps/kamiro.png").arg(size),
                     QSize(size, size));
    }
    return icon;
}

void centreOnScreen(QWidget* window) {
    window->setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, window->size(),
                                            window->screen()->availableGeometry()));
}

}  // namespace kamiro::controls
