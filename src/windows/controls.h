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

// The pieces that the program's windows are made of, each made the one way the program shows it.
namespace kamiro::controls {

// The window flags of every window of the program: a fixed border, a close box and no
// maximise box; a minimise box where asked for.
Qt::WindowFlags fixedWindow(Qt::WindowType kind, bool minimiseBox);

// A caption drawn straight on the panel's picture.
QLabel* caption(const char* name, const QString& text, const QRect& place, QWidget* parent);

// A value box: black text on the system window colour, with a single border. A screen reader
// says the caption that is its buddy (caption->setBuddy), then the value it shows.
QLabel* valueBox(const char* name, const QRect& place, const QFont& font, Qt::Alignment align,
                 QWidget* parent);
// Shows the value in the box. A box with a name of its own, and no caption, tells a screen
// reader the value as its description.
void showValue(QLabel* box, const QString& value);

// A text box that a screen reader names by its caption, spokenName.
QLineEdit* field(const char* name, const QString& spokenName, const QRect& place, QWidget* parent);

// A button that is neither the default nor the cancel button of its window.
QPushButton* button(const char* name, const QString& text, const QRect& place, QWidget* parent);

// Enter takes the button with the keyboard focus as pressed, as Space does; anywhere else it
// presses nothing. Returns whether the key was Enter.
bool enterPressesFocusedButton(int key, QWidget* window);

// The keys of the help and of the quit, in every window that offers them.
QKeySequence helpKey();
QKeySequence quitKey();

QMenu* menu(QMenuBar* bar, const char* name, const QString& text);
QAction* item(QMenu* menu, const char* name, const QString& text);
void separator(QMenu* menu, const char* name);

// The program's icon, at every size that it comes in.
QIcon programIcon();

// Moves a top-level window, at its final size, to the middle of its screen.
void centreOnScreen(QWidget* window);

}  // namespace kamiro::controls
