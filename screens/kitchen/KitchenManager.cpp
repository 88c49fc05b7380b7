/*
 * Answers keyword and level questions by linear search over one component list, and records which
 * keywords and kitchens are open. SetComponents comes first, since it fills the list and empties
 * both records; OpenComponentByKeyword then adds to them. Words are compared exactly, so a
 * caller's word must have the stored keyword's case.
 */
#include "screens/kitchen/KitchenManager.h"

#include <algorithm>

#include "game/state/StatePersister.h"
#include "game/state/Toolbox.h"

void KitchenManager::Start() {
    if (Toolbox* toolbox = Toolbox::Instance()) toolbox->kitchenManager = this;
}

void KitchenManager::SetComponents(std::vector<Component> components, int numberOfKitchens) {
    components_ = std::move(components);
    _numberOfAllKitchens = numberOfKitchens;
    openedComponents_.clear();
    openedKitchens_.clear();
}

const KitchenManager::Component* KitchenManager::Find(std::string_view word) const {
    for (const auto& c : components_)
        if (c.keyword == word) return &c;
    return nullptr;
}

std::vector<std::string> KitchenManager::GetAllCantUseWords(int level) const {
    std::vector<std::string> out;
    for (const auto& c : components_)
        if (c.level > level) out.push_back(c.keyword);
    return out;
}

std::optional<std::string> KitchenManager::GetComponentKeywordForLevel(int level) const {
    for (const auto& c : components_)
        if (c.level == level) return c.keyword;
    return std::nullopt;
}

bool KitchenManager::IsComponentKeyword(std::string_view word) const { return Find(word) != nullptr; }

bool KitchenManager::IsKeywordOpened(std::string_view word) const {
    return std::find(openedComponents_.begin(), openedComponents_.end(), word) != openedComponents_.end();
}

bool KitchenManager::IsKeywordInSuitableLevel(std::string_view word, int level) const {
    const Component* c = Find(word);
    return c && c->level == level;
}

bool KitchenManager::IsKitchenIndexOpened(int kitchen) const {
    return std::find(openedKitchens_.begin(), openedKitchens_.end(), kitchen) != openedKitchens_.end();
}

bool KitchenManager::OpenComponentByKeyword(std::string_view keyword, int& picture) {
    const Component* component = Find(keyword);
    if (!component) return false;
    // picture is written only for a known keyword; after the early return the caller's value is
    // unchanged. A false result can also mean that the component opened but completed no kitchen.
    picture = component->picture;
    if (!IsKeywordOpened(keyword)) openedComponents_.emplace_back(keyword);
    bool opened = false;
    for (int kitchen = 0; kitchen < _numberOfAllKitchens; ++kitchen) {
        if (IsKitchenIndexOpened(kitchen)) continue;
        // Starting from false keeps a kitchen without components closed. If a kitchen holds A and
        // B, opening A leaves all false at B; opening B later makes both tests true and opens the
        // kitchen.
        bool all = false;
        for (const auto& c : components_) {
            if (c.kitchen != kitchen) continue;
            all = IsKeywordOpened(c.keyword);
            if (!all) break;
        }
        if (!all) continue;
        openedKitchens_.push_back(kitchen);
        opened = true;
        if (Toolbox* toolbox = Toolbox::Instance())
            if (StatePersister* sp = toolbox->statePersister.Get()) sp->recentlyOpenedKitchen = kitchen;
    }
    return opened;
}
