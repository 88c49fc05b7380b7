#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <variant>
#include <vector>

#include "core/contracts/games/ISavedGamesGpgs.h"
#include "platform/games/Gpgs.h"
#include "platform/jni/JavaClass.h"

namespace Modules::General::GooglePlayGameServices {

// A game's progress as typed values by key, kept in memory and stored as one flat JSON object in the
// games service's cloud save (com.qbkit.QbSocialGPGS.QbSavedGamesGPGS). The map is locked; the plug-in's
// answers are taken to the main thread before they touch it, and the two events are raised there.
// Local changes are never thrown away: a failed save keeps them for the next Save, and an empty or
// unreadable cloud text leaves them as they are (both answer false).
class SavedGamesGpgs final : public Abs::ISavedGamesGpgs {
public:
    static constexpr const char* InitMethodName = "QbSavedGamesGPGSInit";
    static constexpr const char* SetCallbacksMethodName = "QbSavedGamesGPGSSetCallbacks";
    static constexpr const char* LoadGameProgressMethodName = "QbSavedGamesGPGSLoadGameProgress";
    static constexpr const char* SaveGameProgressMethodName = "QbSavedGamesGPGSSaveGameProgress";
    static constexpr const char* DeleteGameProgressMethodName = "QbSavedGamesGPGSDeleteGameProgress";

    static constexpr const char* JavaClassName = "com.qbkit.QbSocialGPGS.QbSavedGamesGPGS";

    using Value = std::variant<std::nullptr_t, bool, std::int64_t, double, DateTime, std::string>;

    // Static calls on the saved-games plug-in class by method name.
    class IJavaClass {
    public:
        using Argument = Jni::JavaClass::DynamicArgument;
        virtual ~IJavaClass() = default;
        virtual void CallStatic(const std::string& methodName, const std::vector<Argument>& args) = 0;
    };
    // The Java class of the given name, looked up at the first call (a class missing then is an error
    // to that caller, and the next call tries again); each call runs attached to the JVM.
    class ActualJavaClass final : public IJavaClass {
    public:
        explicit ActualJavaClass(std::string className) : className_(std::move(className)) {}
        void CallStatic(const std::string& methodName, const std::vector<Argument>& args) override;

    private:
        std::string className_;
        std::mutex mutex_;
        Jni::JavaClass handle_;
    };
    // Ignores every call.
    class DummyJavaClass final : public IJavaClass {
    public:
        void CallStatic(const std::string&, const std::vector<Argument>&) override {}
    };

    // `javaClass`: the plug-in class to call; none makes an ActualJavaClass of JavaClassName at first use.
    explicit SavedGamesGpgs(std::shared_ptr<SocialGpgs> socialGpgs, std::shared_ptr<IJavaClass> javaClass = nullptr);
    ~SavedGamesGpgs() override;

    ProgressEvent& OnProgressLoad() override { return onProgressLoad_; }
    ProgressEvent& OnProgressSaved() override { return onProgressSaved_; }
    bool IsAuthenticated() const override;
    bool IsLoaded() const override { return isLoaded_.load(); }
    void Initialize() override;
    void SetBool(const std::string& key, bool value, bool shouldSaveImmediately) override;
    void SetFloat(const std::string& key, float value, bool shouldSaveImmediately) override;
    void SetDouble(const std::string& key, double value, bool shouldSaveImmediately) override;
    void SetInt(const std::string& key, std::int32_t value, bool shouldSaveImmediately) override;
    void SetDateTime(const std::string& key, DateTime value, bool shouldSaveImmediately) override;
    void SetString(const std::string& key, const std::string& value, bool shouldSaveImmediately) override;
    // A missing key, null, a text (except for GetString) or a value that does not convert gives the
    // default; an integer outside the int range gives the default to GetInt.
    bool GetBool(const std::string& key, bool defaultValue) override;
    float GetFloat(const std::string& key, float defaultValue) override;
    double GetDouble(const std::string& key, double defaultValue) override;
    std::int32_t GetInt(const std::string& key, std::int32_t defaultValue) override;
    DateTime GetDateTime(const std::string& key, DateTime defaultValue) override;
    std::string GetString(const std::string& key, const std::string& defaultValue) override;
    bool HasKey(const std::string& key) override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;
    void Save() override;
    void LoadGameProgress() override;
    void DeleteGameProgress() override;

    // The plug-in's answers, on the main thread.
    void OnGameProgressSaved(bool success);
    void OnJsonGameProgressLoaded(const std::string& json);

    // The map as the cloud save's JSON text.
    std::string ToJson() const;

private:
    void Set(const std::string& key, Value value, bool save);
    IJavaClass& JavaClassHandle();
    std::optional<Value> Find(const std::string& key) const;

    struct Alive {
        std::recursive_mutex mutex;
        SavedGamesGpgs* self;
    };
    std::shared_ptr<Alive> alive_;
    ProgressEvent onProgressLoad_, onProgressSaved_;
    std::atomic<bool> isInitialized_{false}, isLoaded_{false};
    std::shared_ptr<SocialGpgs> socialGpgs_;
    mutable std::mutex mutex_;
    std::map<std::string, Value> gameProgress_;
    std::mutex javaClassMutex_;
    std::shared_ptr<IJavaClass> javaClassHandle_;
};

// Hands out the one social platform, local player and saved-game store of the games service.
class GpgsManager {
public:
    static GpgsManager& Instance();
    static bool IsGpgsAvailable();

    std::shared_ptr<SocialGpgs> GetSocialGpgs() const { return socialGpgs_; }
    std::shared_ptr<LocalUserGpgs> GetLocalUserGpgs() const { return localUserGpgs_; }
    std::shared_ptr<SavedGamesGpgs> GetSavedGamesGpgs() const { return savedGamesGpgs_; }

private:
    GpgsManager();
    std::shared_ptr<LocalUserGpgs> localUserGpgs_;
    std::shared_ptr<SocialGpgs> socialGpgs_;
    std::shared_ptr<SavedGamesGpgs> savedGamesGpgs_;
};

}  // namespace Modules::General::GooglePlayGameServices
