/*
 * Makes the analytics types known at run time: the services go into the shared type registry,
 * while the Firebase and Adjust back-ends are handed to AnalyticsManager.
 */
#include "analytics/AnalyticsServiceTypes.h"

#include "analytics/abtest/AbTestService.h"
#include "analytics/abtest/SamplingService.h"
#include "analytics/adjust/AdjustAnalyticsServiceImplementor.h"
#include "analytics/firebase/FirebaseAnalyticsServiceImplementor.h"
#include "analytics/hub/AnalyticsManager.h"
#include "analytics/processor/AnalyticsProcessor.h"

namespace Modules::Analytics {

void RegisterAnalyticsServiceTypes() {
    auto& registry = General::TypeRegistry::Shared();
    registry.Register<AnalyticsManager>();
    registry.Register<AnalyticsProcessor>();
    // The leading :: is needed because a plain AbTest would find Modules::AbTest from inside this
    // namespace.
    registry.Register<::AbTest::AbTestService>();
    registry.Register<Modules::AbTest::SamplingService>();
    AnalyticsManager::RegisterBackEndType(General::TypeOf<Firebase::FirebaseAnalyticsServiceImplementor>());
    AnalyticsManager::RegisterBackEndType(General::TypeOf<Adjust::AdjustAnalyticsServiceImplementor>());
}

}  // namespace Modules::Analytics
