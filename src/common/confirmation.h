// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <functional>

namespace kamiro {

class ChatView;

// A yes or no about a slot or connection. The question is modal, but events go on: the slot may end
// or change hands, the connection end. A yes counts only if stillThere() holds after the answer:
// nothing is done to what replaced the subject.
class Confirmation {
  public:
    static bool given(ChatView& view, const QString& text, const QString& title,
                      const std::function<bool()>& stillThere);
};

}  // namespace kamiro
