/*
 * Reads the player level through a statistics manager that is fetched lazily, and passes its level
 * changes on to this object's own event. The first StatisticsManager call that gets a manager
 * stores it and subscribes; the destructor undoes that subscription.
 */
#include "ads/testdata/AdsNecessaryInfoServiceImplementation.h"

#include "core/startup/Services.h"

namespace Modules::Advertising {

AdsNecessaryInfoServiceImplementation::AdsNecessaryInfoServiceImplementation(Source source)
    : source_(std::move(source)) {
    if (!source_) source_ = [] { return General::Services::StatisticsManager(); };
}

AdsNecessaryInfoServiceImplementation::~AdsNecessaryInfoServiceImplementation() {
    // Remove needs the same object and method pair that was given to Add.
    if (statisticsManager_)
        statisticsManager_->OnCurrentLevelChanged().Remove({this, &AdsNecessaryInfoServiceImplementation::OnLevelChanged});
}

std::shared_ptr<General::Abstraction::IStatisticsManager> AdsNecessaryInfoServiceImplementation::StatisticsManager()
    const {
    // Held while source_ runs, so a source must not call back into StatisticsManager.
    std::lock_guard lock(mutex_);
    if (statisticsManager_) return statisticsManager_;
    // A null result is not final: the next call asks source_ again.
    statisticsManager_ = source_();
    if (statisticsManager_)
        statisticsManager_->OnCurrentLevelChanged().Add(
            {const_cast<AdsNecessaryInfoServiceImplementation*>(this), &AdsNecessaryInfoServiceImplementation::OnLevelChanged});
    return statisticsManager_;
}

std::int32_t AdsNecessaryInfoServiceImplementation::CurrentPlayerLevel() const {
    auto statistics = StatisticsManager();
    return statistics ? statistics->CurrentLevelNumber() : -1;
}

void AdsNecessaryInfoServiceImplementation::OnLevelChanged(std::int32_t) {
    // The level read again now, not the one the change carried.
    if (onPlayerLevelUpdate_.HasHandlers()) onPlayerLevelUpdate_(CurrentPlayerLevel());
}

}  // namespace Modules::Advertising
