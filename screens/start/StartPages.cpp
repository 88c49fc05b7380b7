/*
 * Creates one object for each page and passes ownership to the caller. The order must follow the
 * slot numbers, because the pager finds views and animators by position.
 */
#include "screens/start/StartPages.h"

#include "screens/daily/DailyStartPage.h"
#include "screens/kitchen/KitchenStartPage.h"
#include "screens/missions/MissionsStartPage.h"
#include "screens/start/HomeStartPage.h"

namespace StartPages {

std::vector<std::unique_ptr<StartPage>> Registered() {
    std::vector<std::unique_ptr<StartPage>> pages;
    pages.push_back(std::make_unique<DailyStartPage>());
    pages.push_back(std::make_unique<MissionsStartPage>());
    pages.push_back(std::make_unique<HomeStartPage>());
    pages.push_back(std::make_unique<KitchenStartPage>());
    return pages;
}

}  // namespace StartPages
