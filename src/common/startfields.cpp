// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include "startfields.h"

#include <initializer_list>
#include <utility>

#include "portnumber.h"
#include "texts.h"

namespace kamiro {

namespace {

// Each field's text with the message that asks for it.
using Field = std::pair<const QString&, const QString&>;

// Walks the fields in list order and returns a copy of the message paired with the first empty
// text, so with handle and port both empty the handle is asked for. A text of blanks counts as
// filled in. Field holds references, so the strings must live until the call returns.
std::optional<QString> firstEmpty(std::initializer_list<Field> fields) {
    for (const auto& [text, ask] : fields) {
        if (text.isEmpty()) {
            return ask;
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<QString> StartFields::missing(const QString& handle, const QString& port) {
    return firstEmpty({{handle, texts::kEnterHandle}, {port, texts::kEnterPort}});
}

std::optional<QString> StartFields::missing(const QString& handle, const QString& address,
                                            const QString& port) {
    return firstEmpty({{handle, texts::kEnterHandle},
                       {address, texts::kEnterAddress},
                       {port, texts::kEnterPort}});
}

// portText is only quoted in the in-use message and never parsed here; the kind of failure comes
// from the error alone.
std::optional<QString> StartFields::failure(const SocketError& error, const QString& portText) {
    const auto told = PortNumber::told(error);
    if (!told) {
        return std::nullopt;
    }
    switch (*told) {
        case PortNumber::Told::NotANumber:
            return texts::kPortNotNumber;
        case PortNumber::Told::InUse:
            return texts::portInUse(portText);
    }
    // Reached only by a value that neither case names; it is then treated like an error that told
    // does not tell.
    return std::nullopt;
}

}  // namespace kamiro
