// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QAbstractTableModel>
#include <QCollator>
#include <vector>

#include "foundhost.h"
#include "servicebrowser.h"

namespace kamiro {

// A browser's hosts as a table for a list view: safe to show, at most kMostHosts, sorted by handle,
// machine, address and port, kept up to date; also whether, and why not, hosts can be found.
//
// Network input is untrusted: names are plain text without control or bidi formatting, cut to fit a
// column; addresses dotted IPv4 only, as the address box takes; reports without a port or a
// connectable address are not shown.
class FoundHosts final : public QAbstractTableModel, public BrowserEvents {
    Q_OBJECT

  public:
    enum Column { Handle, Machine, Address, Port, FreePlaces, ColumnCount };

    // Enough for a school or office network; more (or one host with a thousand services) only fills
    // the list.
    static constexpr int kMostHosts = 100;
    // A real handle has at most 8 characters; one from an instance name may carry the machine's
    // name too.
    static constexpr qsizetype kLongestHandle = 32;
    // A machine name is a DNS label: at most 63 bytes.
    static constexpr qsizetype kLongestMachine = 64;
    // A host has 50 places; no host sends more.
    static constexpr int kMostFreePlaces = 50;

    explicit FoundHosts(QObject* parent = nullptr);

    // Address and port as the dialog's boxes take them.
    const FoundHost& host(int row) const;
    bool available() const { return why_.isEmpty(); }
    // One sentence; empty while hosts can be found.
    const QString& unavailableReason() const { return why_; }

    // Names cleaned and cut, address dotted; nothing if the report is not to be shown.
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
    // Where host goes among the sorted rows [0, end).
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
