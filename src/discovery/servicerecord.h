// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace kamiro {

// What a host announces and how a browser reads it: the one place knowing service type, instance
// name and text record keys, so publisher and browser cannot disagree.
class ServiceRecord {
  public:
    // DNS-SD type of a host listening for participants.
    static constexpr char kServiceType[] = "_kamiro._tcp";
    // UTF-8 bytes in a DNS label; an instance name is one.
    static constexpr int kLabelLimit = 63;
    // Bytes in a text record item: its length is one byte.
    static constexpr int kItemLimit = 255;
    // All of a host's slots free.
    static constexpr int kMostFreePlaces = 50;

    // As far as the record could be read.
    struct Contents {
        std::optional<QString> handle;
        std::optional<int> freePlaces;
        bool operator==(const Contents&) const = default;
    };

    // "<handle> (<machine>)" or the handle alone, cut to a label (machine first, between characters
    // only); the closing parenthesis stays.
    static QString instanceName(const QString& handle, const QString& machine);
    // Without the machine part and the " #2" a responder adds on a name collision.
    static QString handleOfInstance(const QString& instanceName);

    // In order: txtvers=1, handle= (UTF-8), free= (decimal).
    static QList<QByteArray> txtRecord(const QString& handle, int freePlaces);
    // A key's first item counts, in any case; too long, valueless or unreadable ones leave the key
    // unknown.
    static Contents readTxt(const QList<QByteArray>& items);

    // The longest start of text fitting bytes of UTF-8, cut between graphemes (marks stay with
    // their base).
    static QString cutToBytes(const QString& text, int bytes);
};

}  // namespace kamiro
