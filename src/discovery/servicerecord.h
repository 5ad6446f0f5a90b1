// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace kamiro {

// What a host announces of itself on the network and how a browser reads it back: the one
// place that knows the service type, the instance name and the text record's keys, so that
// the publisher and the browser cannot disagree.
class ServiceRecord {
  public:
    // The DNS-SD service type of a host listening for participants.
    static constexpr char kServiceType[] = "_kamiro._tcp";
    // The longest DNS label, in bytes of UTF-8: an instance name must fit in one.
    static constexpr int kLabelLimit = 63;
    // The longest item of a text record, in bytes: its length is one byte on the wire.
    static constexpr int kItemLimit = 255;
    // The most places a newcomer can find free: the room's slots.
    static constexpr int kMostFreePlaces = 50;

    // What a text record says, as far as it could be read.
    struct Contents {
        std::optional<QString> handle;
        std::optional<int> freePlaces;
        bool operator==(const Contents&) const = default;
    };

    // "<handle> (<machine>)", or the handle alone without a machine name. Cut to fit a label,
    // the machine's name first, and only between characters: the closing parenthesis stays.
    static QString instanceName(const QString& handle, const QString& machine);
    // The handle that an instance name was made from: the name without its machine part and
    // without the " #2" that a responder adds when it renames a service on a collision.
    static QString handleOfInstance(const QString& instanceName);

    // The text record's items, in order: txtvers=1, handle= (UTF-8), free= (decimal).
    static QList<QByteArray> txtRecord(const QString& handle, int freePlaces);
    // Reads what came from the network. The first item of a key counts (keys in any case);
    // items too long, without a value or with one that cannot be read leave their key unknown.
    static Contents readTxt(const QList<QByteArray>& items);

    // The longest start of text whose UTF-8 fits in the bytes given, cut only between
    // characters (a base and its combining marks stay together).
    static QString cutToBytes(const QString& text, int bytes);
};

}  // namespace kamiro
