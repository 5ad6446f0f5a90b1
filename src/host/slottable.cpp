#include "slottable.h"

namespace kamiro {

int SlotTable::firstFreeSlot() const {
    for (int n = 1; n <= highSlot_; ++n) {
        if (!slot(n).occupied) {
            return n;
        }
    }
    return 0;
}

int SlotTable::occupy(int n) {
    if (n == 0) {
        n = ++highSlot_;
    }
    Slot& s = slot(n);
    s.occupied = true;
    ++s.connection;
    s.joinedHandle.reset();
    ++memberCount_;
    return n;
}

void SlotTable::end(int n) {
    Slot& s = slot(n);
    s.closed = true;
    s.occupied = false;
    --memberCount_;
}

void SlotTable::reset() {
    for (Slot& s : slots_) {
        s.closed = false;
        s.occupied = false;
        s.joinedHandle.reset();
    }
    highSlot_ = 0;
    memberCount_ = 0;
}

}  // namespace kamiro
