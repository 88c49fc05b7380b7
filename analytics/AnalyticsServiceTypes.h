#pragma once

namespace Modules::Analytics {

// Registers the queued analytics services (the hub, the processor, the A/B test service and the event
// sampling) and the analytics back-end classes by their full names, so the start-up queue can create
// them and held calls can name their back-end.
void RegisterAnalyticsServiceTypes();

}  // namespace Modules::Analytics
