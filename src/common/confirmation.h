// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <functional>

namespace kamiro {

class ChatView;

// A yes or no about a slot or connection. The question is modal but events go on, and the subject
// may end or change hands: a yes counts only if stillThere() holds after the answer.
class Confirmation {
  public:
    static bool given(ChatView& view, const QString& text, const QString& title,
                      const std::function<bool()>& stillThere);
};

}  // namespace kamiro
