// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QAbstractTableModel>
#include <QCollator>
#include <vector>

#include "foundhost.h"
#include "servicebrowser.h"

namespace kamiro {

// The hosts that a browser reports, as a table that a list view shows: each one made safe to
// show, at most kMostHosts of them, sorted by handle, machine, address and port, and kept up
// to date as hosts come, change and go. It also keeps whether hosts can be found at all, and
// why not, for the line under the list.
//
// What comes from the network is untrusted: a name is shown as plain text without control or
// bidirectional formatting characters, cut to a length that a list column can show; an address
// is taken only in the dotted IPv4 form that the address box takes; a report without a port,
// or with an address that cannot be connected to, is not shown.
class FoundHosts final : public QAbstractTableModel, public BrowserEvents {
    Q_OBJECT

  public:
    enum Column { Handle, Machine, Address, Port, FreePlaces, ColumnCount };

    // Enough for every host of a school's or an office's network; a network that announces
    // more (or one host that announces a thousand services) fills the list and no more.
    static constexpr int kMostHosts = 100;
    // A real handle has at most 8 characters; a handle that came from an instance name may
    // carry the machine's name too.
    static constexpr qsizetype kLongestHandle = 32;
    // A DNS label, which a machine's name is, has at most 63 bytes.
    static constexpr qsizetype kLongestMachine = 64;
    // A host has 50 places; more free than that is no number a host would send.
    static constexpr int kMostFreePlaces = 50;

    explicit FoundHosts(QObject* parent = nullptr);

    // The host of the row, as shown: its address and port as the connect dialog's boxes take
    // them.
    const FoundHost& host(int row) const;
    bool available() const { return why_.isEmpty(); }
    // Why hosts cannot be found, as one sentence; empty while they can.
    const QString& unavailableReason() const { return why_; }

    // The report made safe to show: names cleaned and cut, the address in its dotted form; no
    // value when it is not to be shown at all.
    static std::optional<FoundHost> shown(const FoundHost& reported);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void hostFound(const FoundHost& host) override;
    void hostLost(const QString& key) override;
    void browsingUnavailable(Unavailable why, const QString& detail) override;
    void browsingAvailable() override;

  signals:
    void availabilityChanged();

  private:
    // The row of the key, or -1.
    int rowOf(const QString& key) const;
    // Where a host goes in the sorted rows, the rows [0, end) being sorted.
    int placeFor(const FoundHost& host, int end) const;
    bool before(const FoundHost& a, const FoundHost& b) const;
    void insert(const FoundHost& host);
    void update(int row, const FoundHost& host);
    void remove(int row);
    void clear();
    void setReason(const QString& why);

    QCollator collator_;
    std::vector<FoundHost> rows_;  // sorted
    QString why_;
};

}  // namespace kamiro
