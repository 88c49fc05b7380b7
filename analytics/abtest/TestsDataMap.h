#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "core/contracts/abtest/IAbTestData.h"
#include "core/system/Type.h"

namespace AbTest {

// The registered test-data objects by their concrete class, in registration order (the order in which
// the A/B service fills them and answers for a class).
class TestsDataMap {
public:
    struct Entry {
        const Modules::General::Type* type = nullptr;
        std::shared_ptr<Modules::General::Abstraction::IAbTestData> data;
    };

    // Replaces the object of that class, which keeps its place, or appends.
    void Set(const Modules::General::Type& type, std::shared_ptr<Modules::General::Abstraction::IAbTestData> data);
    // Appends; false (and nothing changes) when the class is there already.
    bool Add(const Modules::General::Type& type, std::shared_ptr<Modules::General::Abstraction::IAbTestData> data);
    // The object held under exactly that class, or empty.
    std::shared_ptr<Modules::General::Abstraction::IAbTestData> Find(const Modules::General::Type& type) const;
    bool Contains(const Modules::General::Type& type) const { return Find(type) != nullptr; }

    const std::vector<Entry>& Entries() const { return entries_; }
    std::size_t Size() const { return entries_.size(); }
    bool Empty() const { return entries_.empty(); }

private:
    std::vector<Entry> entries_;
};

}  // namespace AbTest
