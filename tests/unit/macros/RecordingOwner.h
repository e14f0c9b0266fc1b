/*
 * Provides a MacroOwner that draws nothing: each request is appended to a list that tests read
 * afterwards, and the client area is the fixed rectangle given at construction.
 */
#pragma once

#include "macros/Macro.h"

#include <utility>
#include <vector>

namespace torvik::test {

// Stands in for the editor control: records every request as (command, lParam).
class RecordingOwner : public MacroOwner {
public:
    // Marks a Repaint call, which has no command or argument of its own; it is stored with 0 as
    // second value.
    static constexpr int kRepaint = -1;
    using Request = std::pair<int, int>;

    explicit RecordingOwner(Rect32 client = {0, 0, 200, 100}) : client_(client) {}

    void RowsOverflow(int lastIndex) override {
        requests.emplace_back(kRowsOverflowCommand, lastIndex);
    }
    void ShowRow(int index) override { requests.emplace_back(kShowRowCommand, index); }
    void Repaint() override { requests.emplace_back(kRepaint, 0); }
    Rect32 ClientRect() const override { return client_; }

    std::vector<Request> requests;

private:
    Rect32 client_;
};

} // namespace torvik::test
