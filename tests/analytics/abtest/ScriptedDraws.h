#pragma once

#include <deque>
#include <memory>
#include <utility>

#include "analytics/abtest/AbTestManifest.h"

namespace analytics_test {

// The A/B group draws answered from a script (then 0) while the object lives.
struct ScriptedDraws {
    explicit ScriptedDraws(std::deque<int> values) {
        auto shared = std::make_shared<std::deque<int>>(std::move(values));
        AbTest::ApiClient::V2::TestGroupDraw() = [shared] {
            if (shared->empty()) return 0;
            const int v = shared->front();
            shared->pop_front();
            return v;
        };
    }
    ~ScriptedDraws() { AbTest::ApiClient::V2::TestGroupDraw() = nullptr; }
    ScriptedDraws(const ScriptedDraws&) = delete;
    ScriptedDraws& operator=(const ScriptedDraws&) = delete;
};

}  // namespace analytics_test
