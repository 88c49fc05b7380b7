#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/Component.h"

// The kitchens of the meta layer as the play screen sees them: dish-component keywords, each
// assigned to one level, that open their component when found there; a kitchen opens when all its
// components are open. Registered as Toolbox::kitchenManager on its first frame.
class KitchenManager : public loom::Component {
public:
    // One dish component: its keyword (upper case, in the current language), the level it belongs
    // to, its picture and the kitchen it belongs to.
    struct Component {
        std::string keyword;
        int level = 0;
        int picture = 0;
        int kitchen = 0;
    };

    // The component data in use (replaces the lists of opened components and kitchens).
    void SetComponents(std::vector<Component> components, int numberOfKitchens);

    int _numberOfAllKitchens = 0;

    // Keywords whose level is above `level` (a keyword is usable from its own level on).
    std::vector<std::string> GetAllCantUseWords(int level) const;
    // The keyword of `level`; nothing when the level has none.
    std::optional<std::string> GetComponentKeywordForLevel(int level) const;
    bool IsComponentKeyword(std::string_view word) const;
    bool IsKeywordOpened(std::string_view word) const;
    bool IsKeywordInSuitableLevel(std::string_view word, int level) const;
    // Opens the keyword's component (once) and gives its picture; opens every kitchen whose
    // components are now all open, remembering it as the state object's recentlyOpenedKitchen.
    // True when this call opened a kitchen.
    bool OpenComponentByKeyword(std::string_view keyword, int& picture);
    bool IsKitchenIndexOpened(int kitchen) const;

protected:
    void Start() override;

private:
    const Component* Find(std::string_view word) const;

    std::vector<Component> components_;
    std::vector<std::string> openedComponents_;
    std::vector<int> openedKitchens_;
};
