#pragma once

namespace Modules::General {

// Registers the service core's queued service classes by full class name, so that the start-up
// configuration can name them. Safe to call more than once.
void RegisterStartupServiceTypes();

}  // namespace Modules::General
