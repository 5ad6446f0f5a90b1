// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QFont>
#include <QIcon>
#include <QKeySequence>
#include <QRect>
#include <QString>
#include <Qt>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QWidget;

// The pieces of the program's windows, each made one way.
namespace kamiro::controls {

// Every window's flags: fixed border, close box, no maximise box; a minimise box where asked for.
Qt::WindowFlags fixedWindow(Qt::WindowType kind, bool minimiseBox);

// A caption drawn straight on the panel's picture.
QLabel* caption(const char* name, const QString& text, const QRect& place, QWidget* parent);

// Black on the system window colour, single border. Screen readers say its buddy caption, then it.
QLabel* valueBox(const char* name, const QRect& place, const QFont& font, Qt::Alignment align,
                 QWidget* parent);
// A box named itself, without caption, also gives the value as its description.
void showValue(QLabel* box, const QString& value);

// Screen readers name it by spokenName, its caption.
QLineEdit* field(const char* name, const QString& spokenName, const QRect& place, QWidget* parent);

// Neither its window's default nor its cancel button.
QPushButton* button(const char* name, const QString& text, const QRect& place, QWidget* parent);

// Enter presses the focused button, as Space does, and elsewhere nothing. True if key was Enter.
bool enterPressesFocusedButton(int key, QWidget* window);

// In every window offering help and quit.
QKeySequence helpKey();
QKeySequence quitKey();

QMenu* menu(QMenuBar* bar, const char* name, const QString& text);
QAction* item(QMenu* menu, const char* name, const QString& text);
void separator(QMenu* menu, const char* name);

// At every size it comes in.
QIcon programIcon();

// At its final size.
void centreOnScreen(QWidget* window);

}  // namespace kamiro::controls
