#pragma once

#include <memory>
#include <vector>

#include "screens/start/StartPage.h"

namespace StartPages {

// The start scene's pages in tab order, made fresh for each build of the scene. Adding a page is one
// class and one line in this list.
std::vector<std::unique_ptr<StartPage>> Registered();

}  // namespace StartPages
