// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <functional>
#include <memory>

#include "foundhosts.h"
#include "inputdialog.h"
#include "servicebrowser.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace kamiro {

class HostList;

// The connect dialog: handle, host address and port. From the mouse or Space, OK's press hands the
// texts to the participant logic and its release sends the join unless the press showed a message;
// Enter and the accessibility press do both. The logic closes the dialog; Cancel and the close box
// discard it.
//
// Under the fields, the hosts a browser finds (none without one). Choosing one fills in address and
// port, taking one (Enter, double-click) also goes on to OK; the handle stays the user's.
class ConnectDialog final : public InputDialog {
    Q_OBJECT

  public:
    // True if it showed a message box.
    using Press =
        std::function<bool(const QString& handle, const QString& address, const QString& portText)>;
    using Release = std::function<void(const QString& handle)>;

    ConnectDialog(Press press, Release release, QWidget* parent,
                  const BrowserMaker& makeBrowser = {});
    ~ConnectDialog() override;

  private:
    void addHostList();
    void pressed();
    void released();
    void fillFrom(int row);
    void take(int row);
    void showAvailability();

    Press press_;
    Release release_;
    bool pressShowedMessage_ = false;
    QLineEdit* handleBox_;
    QLineEdit* addressBox_;
    QLineEdit* portBox_;
    QPushButton* okButton_;
    HostList* hostList_ = nullptr;
    QLabel* discoveryStatus_ = nullptr;
    FoundHosts hosts_;
    // Made after hosts_, which it reports to, and destroyed before.
    std::unique_ptr<ServiceBrowser> browser_;
};

}  // namespace kamiro
