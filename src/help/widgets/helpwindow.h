// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>
#include <memory>

#include "manualsearch.h"

class QHelpEngine;
class QListWidget;
class QTabWidget;
class QUrl;

namespace kamiro {

class HelpBrowser;

// The program's own help window: the manual with its contents, its index and a full-text
// search beside the page. It belongs to the window that opened it and goes with it. A manual
// that cannot be read is reported inside it, with the file's name.
class HelpWindow final : public QWidget {
    Q_OBJECT

  public:
    // Opens the manual that the help path names over window, at its topics page; a help window
    // already open over window comes to the front instead.
    static HelpWindow* showHelp(QWidget* window, const QString& helpPath);
    ~HelpWindow() override;

    QString fileName() const { return fileName_; }
    // Whether the manual could be read.
    bool isReadable() const { return readable_; }
    HelpBrowser* browser() const { return browser_; }

  private:
    HelpWindow(const QString& fileName, QWidget* owner);

    void placeOver(QWidget* owner);
    QWidget* buildTabs();
    QWidget* contentsTab();
    QWidget* indexTab();
    QWidget* searchTab();
    bool open();
    void showFailure();
    void showTopics();
    const ManualSearch& search();
    void showSearch(const QString& query);

    const QString fileName_;
    // The engine keeps its own small database of the manual; it lives only as long as the
    // window, in the user's runtime folder.
    QTemporaryDir collection_;
    QHelpEngine* engine_;
    HelpBrowser* browser_;
    QTabWidget* tabs_;
    QListWidget* results_ = nullptr;
    std::unique_ptr<ManualSearch> search_;  // once the first search has read the pages
    QStringList lastSearch_;
    bool readable_ = false;
};

}  // namespace kamiro
