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

// The manual with contents, index and full-text search, owned by the window opening it. An
// unreadable manual is reported inside, by file name.
class HelpWindow final : public QWidget {
    Q_OBJECT

  public:
    // Opens helpPath's manual over window at its topics, or brings forward the one open there.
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
    // The engine's database of the manual, in the runtime folder, for the window's lifetime.
    QTemporaryDir collection_;
    QHelpEngine* engine_;
    HelpBrowser* browser_;
    QTabWidget* tabs_;
    QListWidget* results_ = nullptr;
    std::unique_ptr<ManualSearch> search_;  // from the first search on
    QStringList lastSearch_;
    bool readable_ = false;
};

}  // namespace kamiro
