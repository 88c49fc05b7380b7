#pragma once

namespace Modules::Advertising {

// Registers the advertising classes that the start-up queue creates by name.
void RegisterAdsServiceTypes();

}  // namespace Modules::Advertising
