#pragma once

#include <functional>
#include <memory>
#include <mutex>

#include "core/contracts/advertising/IAdvertisingNecessaryInfo.h"
#include "core/contracts/platform/IStatisticsManager.h"

namespace Modules::Advertising {

// The advertising layer's own player facts over the statistics service: the level is the statistics
// manager's current level (-1 without one); personal data is never deleted. The level event follows the
// statistics manager only once the level has been read.
class AdsNecessaryInfoServiceImplementation : public General::Abstraction::IAdvertisingNecessaryInfo,
                                              public std::enable_shared_from_this<AdsNecessaryInfoServiceImplementation> {
public:
    using Source = std::function<std::shared_ptr<General::Abstraction::IStatisticsManager>()>;

    // `source`: where the statistics manager comes from (default: the global container's).
    explicit AdsNecessaryInfoServiceImplementation(Source source = nullptr);
    ~AdsNecessaryInfoServiceImplementation() override;

    bool IsPersonalDataDeleted() const override { return false; }
    PersonalDataDeletingDetectEvent& OnPersonalDataDeletingDetect() override { return onPersonalDataDeletingDetect_; }
    std::int32_t CurrentPlayerLevel() const override;
    PlayerLevelUpdateEvent& OnPlayerLevelUpdate() override { return onPlayerLevelUpdate_; }

    // Resolved on first use and held; subscribes to its level changes then.
    std::shared_ptr<General::Abstraction::IStatisticsManager> StatisticsManager() const;

private:
    void OnLevelChanged(std::int32_t);

    Source source_;
    mutable std::mutex mutex_;
    mutable std::shared_ptr<General::Abstraction::IStatisticsManager> statisticsManager_;
    PersonalDataDeletingDetectEvent onPersonalDataDeletingDetect_;
    PlayerLevelUpdateEvent onPlayerLevelUpdate_;
};

}  // namespace Modules::Advertising
