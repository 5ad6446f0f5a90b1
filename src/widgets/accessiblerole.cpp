// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include "accessiblerole.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QGroupBox>

namespace kamiro::accessibleRole {

namespace {

// Gives single widgets a role of their own on the accessibility bus. give() leaves the role on the
// widget as a dynamic property, and the factory givenRole() reads it back when Qt asks for the
// widget's interface, so the property is all that links the two. A widget without it gets null,
// and Qt asks the next factory. GivenRole builds on the plain widget interface, which knows
// nothing of buttons, and so adds checked state and press itself.
constexpr const char* kRoleProperty = "kamiroAccessibleRole";

bool isButtonRole(QAccessible::Role role) {
    return role == QAccessible::PushButton || role == QAccessible::RadioButton ||
           role == QAccessible::CheckBox;
}

// A widget on the bus with the role it was given.
class GivenRole final : public QAccessibleWidget {
  public:
    GivenRole(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        if (const QAbstractButton* b = button(); b != nullptr && b->isCheckable()) {
            state.checkable = true;
            state.checked = b->isChecked();
        }
        return state;
    }

    QStringList actionNames() const override {
        QStringList names = QAccessibleWidget::actionNames();
        // Depends on the role given, not on the class alone: a button shown as a label offers no
        // press.
        if (pressable()) {
            // As in Qt's buttons: a checkable one toggles.
            names.prepend(button()->isCheckable() ? toggleAction() : pressAction());
        }
        return names;
    }

    void doAction(const QString& actionName) override {
        // Either name clicks, checkable or not; a disabled button falls through to the base class.
        if ((actionName == pressAction() || actionName == toggleAction()) && pressable()) {
            button()->click();
            return;
        }
        QAccessibleWidget::doAction(actionName);
    }

    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(
        QAccessible::Relation match) const override {
        auto related = QAccessibleWidget::relations(match);
        // Label here marks an object that labels this widget. Only group boxes go; a buddy QLabel
        // stays.
        related.removeIf([](const QPair<QAccessibleInterface*, QAccessible::Relation>& r) {
            return r.second == QAccessible::Label && qobject_cast<QGroupBox*>(r.first->object());
        });
        return related;
    }

  private:
    QAbstractButton* button() const { return qobject_cast<QAbstractButton*>(widget()); }
    bool pressable() const {
        return isButtonRole(role()) && button() != nullptr && button()->isEnabled();
    }
};

QAccessibleInterface* givenRole(const QString&, QObject* object) {
    const QVariant role = object->property(kRoleProperty);
    // The property is invalid unless give() set it, and the type check makes the cast below valid.
    if (!role.isValid() || !object->isWidgetType()) {
        return nullptr;
    }
    return new GivenRole(static_cast<QWidget*>(object), QAccessible::Role(role.toInt()));
}

}  // namespace

void give(QWidget* widget, QAccessible::Role role) {
    // The last factory installed is asked first and Qt's comes with the application, so install on
    // first use.
    static const bool installed = [] {
        QAccessible::installFactory(givenRole);
        return true;
    }();
    (void)installed;
    widget->setProperty(kRoleProperty, int(role));
}

}  // namespace kamiro::accessibleRole
