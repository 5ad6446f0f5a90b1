#include "confirmation.h"

#include "chatview.h"

namespace kamiro {

bool Confirmation::given(ChatView& view, const QString& text, const QString& title,
                         const std::function<bool()>& stillThere) {
    return view.askYesNo(text, title) && stillThere();
}

}  // namespace kamiro
