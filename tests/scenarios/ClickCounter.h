// Counts a check box's OnClick events and passes each on to the handler the
// design wired, for the back ends' tests that OnClick comes once per change.
#pragma once

#include "forms/StdCtrls.h"

class ClickCounter {
public:
    explicit ClickCounter(TCheckBox& Box) : box_(Box), wired_(Box.OnClick) {
        Box.OnClick = TNotifyEvent::Of<&ClickCounter::Click>(this);
    }
    ~ClickCounter() { box_.OnClick = wired_; }
    ClickCounter(const ClickCounter&) = delete;
    ClickCounter& operator=(const ClickCounter&) = delete;

    int Count = 0;

private:
    void Click(TObject* Sender) {
        ++Count;
        wired_(Sender);
    }

    TCheckBox& box_;
    TNotifyEvent wired_;
};
