// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include "foundhosts.h"

#include <QHostAddress>
#include <QRegularExpression>
#include <algorithm>

#include "texts.h"

namespace kamiro {

namespace {

// Characters steering layout or reading rather than read: controls, bidi and other format
// characters, line and paragraph separators, lone surrogates.
bool hidden(char32_t c) {
    // The right-to-left override U+202E is Other_Format, for one. Tabs and line feeds are
    // Other_Control, so they vanish too and leave no blank behind.
    switch (QChar::category(c)) {
        case QChar::Other_Control:
        case QChar::Other_Format:
        case QChar::Other_Surrogate:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
            return true;
        default:
            return false;
    }
}

// Without hidden characters or outer blanks, at most `longest` characters, longer ones cut and
// ended by "…". A long text is read only as far as the cut.
QString cleaned(const QString& text, qsizetype longest) {
    QString kept;
    // kept may grow just past the limit: that excess is how the last line knows there is something
    // to cut.
    for (qsizetype i = 0; i < text.size() && kept.size() <= longest; ++i) {
        char32_t c = text.at(i).unicode();
        qsizetype width = 1;
        // A pair is joined so that its category is that of the real character. A half without its
        // partner keeps the surrogate category and is dropped by hidden().
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            width = 2;
        }
        // Leading blanks are skipped here, not left to trimmed(), so they don't use up the limit:
        // a name after 40 blanks is still found.
        if (!hidden(c) && !(kept.isEmpty() && QChar::isSpace(c))) {
            kept.append(text.mid(i, width));
        }
        // Steps over the second half of a pair; the loop adds the other 1.
        i += width - 1;
    }
    kept = kept.trimmed();
    return kept.size() <= longest ? kept : texts::shortened(kept, longest - 1);
}

// Four numbers 0 to 255, no leading zeros: the responder's form and the address box's. QHostAddress
// alone also takes "127.1" and octal parts.
bool dotted(const QString& text) {
    static const QRegularExpression form(QStringLiteral(
        "^(25[0-5]|2[0-4][0-9]|1[0-9][0-9]|[1-9]?[0-9])(\\.(25[0-5]|2[0-4][0-9]|1[0-9][0-9]|[1-9]?"
        "[0-9])){3}$"));
    return form.match(text).hasMatch();
}

// Not the "any" address, broadcast or multicast.
bool connectable(const QHostAddress& address) {
    // An address that could not be parsed has no IPv4 protocol and fails here. Loopback and
    // link-local addresses pass.
    return address.protocol() == QAbstractSocket::IPv4Protocol &&
           address != QHostAddress(QHostAddress::AnyIPv4) &&
           address != QHostAddress(QHostAddress::Broadcast) && !address.isMulticast();
}

quint32 addressValue(const FoundHost& host) {
    return QHostAddress(host.address).toIPv4Address();
}

}  // namespace

FoundHosts::FoundHosts(QObject* parent) : QAbstractTableModel(parent) {}

std::optional<FoundHost> FoundHosts::shown(const FoundHost& reported) {
    const QHostAddress address(reported.address);
    if (reported.port == 0 || !dotted(reported.address) || !connectable(address)) {
        return std::nullopt;
    }
    FoundHost host;
    // The key is copied as it is, because hostFound and hostLost compare it with the key the
    // browser reports.
    host.key = reported.key;
    host.handle = cleaned(reported.handle, kLongestHandle);
    host.machine = cleaned(reported.machine, kLongestMachine);
    host.address = address.toString();
    host.port = reported.port;
    // A count outside 0 to 50 costs only the count: the host is still shown, with the places
    // unknown.
    if (reported.freePlaces && *reported.freePlaces >= 0 &&
        *reported.freePlaces <= kMostFreePlaces) {
        host.freePlaces = reported.freePlaces;
    }
    return host;
}

// Throws std::out_of_range for a row that does not exist. The reference holds only until the rows
// next change.
const FoundHost& FoundHosts::host(int row) const {
    return rows_.at(row);
}

int FoundHosts::rowCount(const QModelIndex& parent) const {
    // A table has no child rows, so a valid parent gets 0.
    return parent.isValid() ? 0 : int(rows_.size());
}

int FoundHosts::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant FoundHosts::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const FoundHost& host = rows_[index.row()];
    if (role == Qt::TextAlignmentRole) {
        const bool number = index.column() == Port || index.column() == FreePlaces;
        return QVariant::fromValue(Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft));
    }
    if (role != Qt::DisplayRole) {
        return {};
    }
    switch (index.column()) {
        case Handle:
            return host.handle;
        case Machine:
            return host.machine;
        case Address:
            return host.address;
        case Port:
            return QString::number(host.port);
        case FreePlaces:
            // A full host shows "0", one that does not say shows an empty cell.
            return host.freePlaces ? QString::number(*host.freePlaces) : QString();
        default:
            return {};
    }
}

QVariant FoundHosts::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    switch (section) {
        case Handle:
            return texts::kHandleCaption;
        case Machine:
            return texts::kMachineColumn;
        case Address:
            return texts::kAddressCaption;
        case Port:
            return texts::kPortColumn;
        case FreePlaces:
            return texts::kFreePlacesColumn;
        default:
            return {};
    }
}

void FoundHosts::hostFound(const FoundHost& reported) {
    const int row = rowOf(reported.key);
    const std::optional<FoundHost> host = shown(reported);
    if (!host) {
        if (row >= 0) {
            remove(row);  // it changed into something that is not shown
        }
    } else if (row >= 0) {
        update(row, *host);
    } else if (rows_.size() < kMostHosts) {
        // In a full table a new key is dropped and not remembered. It can appear only when it is
        // reported again after a row has become free.
        insert(*host);
    }
}

void FoundHosts::hostLost(const QString& key) {
    // The key may have no row: its report was not fit to show, or the table was full.
    if (const int row = rowOf(key); row >= 0) {
        remove(row);
    }
}

void FoundHosts::browsingUnavailable(Unavailable why, const QString& detail) {
    // The rows go before the reason is set, so whoever handles availabilityChanged finds the table
    // already empty.
    clear();
    setReason(why == Unavailable::NoResponder
                  ? texts::kNoResponder
                  : texts::browsingFailed(cleaned(detail, texts::kLongestShownName)));
}

void FoundHosts::browsingAvailable() {
    // This brings no rows back; they return only through new hostFound reports.
    setReason(QString());
}

int FoundHosts::rowOf(const QString& key) const {
    const auto found =
        std::find_if(rows_.begin(), rows_.end(), [&](const FoundHost& h) { return h.key == key; });
    return found == rows_.end() ? -1 : int(found - rows_.begin());
}

// Ties on all four (names by the locale's rules) go by key, so order never depends on report order.
bool FoundHosts::before(const FoundHost& a, const FoundHost& b) const {
    if (const int c = collator_.compare(a.handle, b.handle); c != 0) {
        return c < 0;
    }
    if (const int c = collator_.compare(a.machine, b.machine); c != 0) {
        return c < 0;
    }
    const quint32 addressA = addressValue(a);
    const quint32 addressB = addressValue(b);
    if (addressA != addressB) {
        return addressA < addressB;
    }
    if (a.port != b.port) {
        return a.port < b.port;
    }
    return a.key < b.key;
}

int FoundHosts::placeFor(const FoundHost& host, int end) const {
    const auto place =
        std::upper_bound(rows_.begin(), rows_.begin() + end, host,
                         [this](const FoundHost& a, const FoundHost& b) { return before(a, b); });
    return int(place - rows_.begin());
}

void FoundHosts::insert(const FoundHost& host) {
    const int row = placeFor(host, int(rows_.size()));
    // Qt needs the begin call before the data changes and the end call after it, here and in the
    // other methods that add, move or remove rows.
    beginInsertRows({}, row, row);
    rows_.insert(rows_.begin() + row, host);
    endInsertRows();
}

// The row changes in place or moves, so a selection stays on the host.
void FoundHosts::update(int row, const FoundHost& host) {
    // A repeated report without a change sends no signal, so views have nothing to redraw.
    if (rows_[row] == host) {
        return;
    }
    // Taken out to find its place among the others.
    const FoundHost old = rows_[row];
    // placeFor needs sorted rows, and the old entry at its old place may no longer fit the new
    // order's search. No signal goes out until it is back.
    rows_.erase(rows_.begin() + row);
    const int place = placeFor(host, int(rows_.size()));
    // Put back because beginMoveRows must be called while the model still has its old order.
    rows_.insert(rows_.begin() + row, old);
    if (place != row) {
        // Qt wants the row to move in front of, counted with the moving row still in place. With
        // rows A, B, C, moving A to the end gives place 2 among B and C, so destination 3; moving
        // C to the front gives place 0 and destination 0. Without the + 1, a move down by one
        // would name the row's own lower edge, which beginMoveRows refuses.
        const int destination = place < row ? place : place + 1;
        beginMoveRows({}, row, row, {}, destination);
        rows_.erase(rows_.begin() + row);
        rows_.insert(rows_.begin() + place, host);
        endMoveRows();
    } else {
        rows_[row] = host;
    }
    // Sent after a move as well, since a move alone does not tell views that the cells changed.
    emit dataChanged(index(place, 0), index(place, ColumnCount - 1));
}

void FoundHosts::remove(int row) {
    beginRemoveRows({}, row, row);
    rows_.erase(rows_.begin() + row);
    endRemoveRows();
}

void FoundHosts::clear() {
    // An empty table would announce rows 0 to -1, a range beginRemoveRows does not accept.
    if (rows_.empty()) {
        return;
    }
    beginRemoveRows({}, 0, int(rows_.size()) - 1);
    rows_.clear();
    endRemoveRows();
}

void FoundHosts::setReason(const QString& why) {
    // The signal marks a change of reason, so the same failure reported twice is announced once.
    if (why == why_) {
        return;
    }
    why_ = why;
    emit availabilityChanged();
}

}  // namespace kamiro
