/*
 * Looks entries up by a linear scan that compares the address of the type descriptor, so a class
 * matches only its own entry and not one of a base class. Replacing writes into the existing slot,
 * which keeps the registration order intact.
 */
#include "analytics/abtest/TestsDataMap.h"

namespace AbTest {

void TestsDataMap::Set(const Modules::General::Type& type,
                       std::shared_ptr<Modules::General::Abstraction::IAbTestData> data) {
    for (Entry& entry : entries_) {
        if (entry.type == &type) {
            entry.data = std::move(data);
            return;
        }
    }
    entries_.push_back({&type, std::move(data)});
}

bool TestsDataMap::Add(const Modules::General::Type& type,
                       std::shared_ptr<Modules::General::Abstraction::IAbTestData> data) {
    // A refused object is simply released with the parameter; the entry already held stays
    // untouched.
    if (Contains(type)) return false;
    entries_.push_back({&type, std::move(data)});
    return true;
}

std::shared_ptr<Modules::General::Abstraction::IAbTestData> TestsDataMap::Find(const Modules::General::Type& type) const {
    for (const Entry& entry : entries_)
        if (entry.type == &type) return entry.data;
    return nullptr;
}

}  // namespace AbTest
