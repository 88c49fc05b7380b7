#pragma once

#include <cstdint>

#include "core/contracts/advertising/IAdvertisingNecessaryInfo.h"
#include "core/system/TypeBuilder.h"

// The game's facts for the advertising layer: the player's level (the state object's CurrentLevel, read
// at each call; -1 while there is no state object) and its change, relayed from
// StatePersister::OnLevelNumberUpdate for as long as this object lives. Personal data is never deleted.
class ZvAdvertisingNecessaryInfo : public Modules::General::Abstraction::IAdvertisingNecessaryInfo {
public:
    static constexpr std::int32_t kNoLevel = -1;

    ZvAdvertisingNecessaryInfo();
    ~ZvAdvertisingNecessaryInfo() override;
    ZvAdvertisingNecessaryInfo(const ZvAdvertisingNecessaryInfo&) = delete;
    ZvAdvertisingNecessaryInfo& operator=(const ZvAdvertisingNecessaryInfo&) = delete;

    bool IsPersonalDataDeleted() const override { return false; }
    PersonalDataDeletingDetectEvent& OnPersonalDataDeletingDetect() override { return onPersonalDataDeletingDetect_; }
    std::int32_t CurrentPlayerLevel() const override;
    PlayerLevelUpdateEvent& OnPlayerLevelUpdate() override { return onPlayerLevelUpdate_; }

private:
    void StatePersister_OnLevelNumberUpdate();

    PersonalDataDeletingDetectEvent onPersonalDataDeletingDetect_;
    PlayerLevelUpdateEvent onPlayerLevelUpdate_;
};

MODULES_TYPE(ZvAdvertisingNecessaryInfo, "ZvAdvertisingNecessaryInfo",
             .Bases<Modules::General::Abstraction::IAdvertisingNecessaryInfo>())
