// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include "confirmation.h"

#include "chatview.h"

namespace kamiro {

bool Confirmation::given(ChatView& view, const QString& text, const QString& title,
                         const std::function<bool()>& stillThere) {
    return view.askYesNo(text, title) && stillThere();
}

}  // namespace kamiro
