// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <functional>

namespace kamiro {

class ChatView;

// A yes or no about a slot or a connection. The question is modal, but events go on while it is
// open: the slot may end or change hands, the connection may end. So a yes counts only when
// stillThere() holds once the question is answered, and nothing is done to whatever took the
// place of what was asked about.
class Confirmation {
  public:
    static bool given(ChatView& view, const QString& text, const QString& title,
                      const std::function<bool()>& stillThere);
};

}  // namespace kamiro
