/*
 * Offers a key-value store with one setter and one getter per value type, on top of a saved game
 * that is loaded and saved as a whole. Two events report the outcome of loading and saving as a
 * success flag, so a caller can subscribe before it starts either one. Authentication and loading
 * have separate state queries.
 */
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "core/system/Event.h"
#include "core/system/TypeBuilder.h"

namespace Modules::General::Abstraction::GooglePlayGameServices {

// Typed values kept in the games service's saved game.
class ISavedGamesGpgs {
public:
    using ProgressEvent = Event<void(bool success)>;
    using DateTime = std::chrono::system_clock::time_point;

    virtual ~ISavedGamesGpgs() = default;

    virtual ProgressEvent& OnProgressLoad() = 0;
    virtual ProgressEvent& OnProgressSaved() = 0;
    virtual bool IsAuthenticated() const = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Initialize() = 0;
    // Passing false for shouldSaveImmediately lets a caller set several values and then call Save
    // once.
    virtual void SetBool(const std::string& key, bool value, bool shouldSaveImmediately) = 0;
    virtual void SetFloat(const std::string& key, float value, bool shouldSaveImmediately) = 0;
    virtual void SetDouble(const std::string& key, double value, bool shouldSaveImmediately) = 0;
    virtual void SetInt(const std::string& key, std::int32_t value, bool shouldSaveImmediately) = 0;
    // The tick length of system_clock differs between platforms, so a stored form needs a fixed
    // unit.
    virtual void SetDateTime(const std::string& key, DateTime value, bool shouldSaveImmediately) = 0;
    virtual void SetString(const std::string& key, const std::string& value, bool shouldSaveImmediately) = 0;
    // A result equal to the default is ambiguous: GetInt(key, 0) giving 0 may mean a stored 0 or
    // no value. HasKey tells the two apart.
    virtual bool GetBool(const std::string& key, bool defaultValue) = 0;
    virtual float GetFloat(const std::string& key, float defaultValue) = 0;
    virtual double GetDouble(const std::string& key, double defaultValue) = 0;
    virtual std::int32_t GetInt(const std::string& key, std::int32_t defaultValue) = 0;
    virtual DateTime GetDateTime(const std::string& key, DateTime defaultValue) = 0;
    virtual std::string GetString(const std::string& key, const std::string& defaultValue) = 0;
    virtual bool HasKey(const std::string& key) = 0;
    virtual void DeleteKey(const std::string& key) = 0;
    virtual void DeleteAll() = 0;
    virtual void Save() = 0;
    virtual void LoadGameProgress() = 0;
    virtual void DeleteGameProgress() = 0;
};

MODULES_INTERFACE(ISavedGamesGpgs, "Modules.General.Abstraction.GooglePlayGameServices.ISavedGamesGpgs")

}  // namespace Modules::General::Abstraction::GooglePlayGameServices
