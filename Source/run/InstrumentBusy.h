#pragma once
// The one "instrument occupied" flag shared by the measurement run, the washing and the electrode
// preparation: whoever claims it first owns it, and only the owner can free it again, so a
// window of one operation can never free the instrument under another.

namespace kestro {

class InstrumentBusy {
public:
    enum class Owner { None, Run, Washing, Preparation };

    bool busy() const { return owner_ != Owner::None; }
    Owner owner() const { return owner_; }
    // False (and nothing changes) while someone holds the instrument.
    bool claim(Owner who) {
        if (busy() || who == Owner::None) return false;
        owner_ = who;
        return true;
    }
    void release(Owner who) {
        if (owner_ == who) owner_ = Owner::None;
    }

private:
    Owner owner_ = Owner::None;
};

} // namespace kestro
