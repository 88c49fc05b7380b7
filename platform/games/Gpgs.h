/*
 * Gives the game its player, achievements, scores and leaderboards on top of an Android plug-in
 * that is called by method name. SocialGpgs is the hub: it shares ownership of the one
 * LocalUserGpgs, while scores, achievements and leaderboards point back to the hub through weak
 * pointers, so an object the game still holds does not keep the hub alive. Requests go from those
 * objects to the hub and on to the plug-in, and results come back through callbacks. Because
 * callbacks may run on the plug-in thread, state that changes after construction has mutexes or an
 * atomic beside it.
 */
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/contracts/games/AchievementState.h"
#include "core/contracts/games/AchievementType.h"
#include "core/contracts/games/IAchievementGpgs.h"
#include "core/contracts/games/IGpgsSettings.h"
#include "core/contracts/games/ILeaderboardGpgs.h"
#include "core/contracts/games/ILocalUserGpgs.h"
#include "core/contracts/games/IScoreGpgs.h"
#include "core/contracts/games/ISocialGpgs.h"
#include "core/contracts/games/NativeAchievement.h"
#include "core/contracts/games/NativeScore.h"
#include "core/contracts/games/NativeUserProfile.h"
#include "core/helpers/ScriptableSingleton.h"
#include "core/system/FieldList.h"
#include "core/system/TypeBuilder.h"

namespace Modules::General::GooglePlayGameServices {

namespace Abs = Abstraction::GooglePlayGameServices;
namespace Social = Abstraction::SocialPlatforms;

// The games service's settings asset (assets/Settings/QbGPGSSettings.json).
class QbGPGSSettings : public ScriptableSingleton<QbGPGSSettings>, public Abs::IGpgsSettings {
public:
    bool IsGpgsEnabled() const override;
    std::string AppId() const override { return appId; }
    std::string WebClientId() const override { return webClientId; }

    // Starts false, so GpgsManager::IsGpgsAvailable() answers false until the settings turn the
    // service on. That check reads this field directly, not through IsGpgsEnabled().
    bool isGpgsEnabled = false;
    std::string appId;
    std::string webClientId;
    // The field list names each setting explicitly; a setting added to the class has to be added
    // here too, or it stays out of the list.
    MODULES_FIELDS(QbGPGSSettings, isGpgsEnabled, appId, webClientId)
};

// A player's name and id, with fixed answers for the rest of the profile. The base is virtual so
// that a class which also reaches IUserProfileGpgs by another virtual path, next to this one, has
// a single copy of it and one set of overrides.
class UserProfileGpgs : public virtual Abs::IUserProfileGpgs {
public:
    UserProfileGpgs() = default;
    // Fills the fields without locking, which is enough here because no other thread can see the
    // object before its constructor ends.
    explicit UserProfileGpgs(const Abs::NativeUserProfile& profile) : userName_(profile.displayName), id_(profile.id) {}
    std::string UserName() const override;
    std::string Id() const override;
    bool IsFriend() const override { return false; }
    // A constant, like IsFriend() above: neither answer is looked up, so they tell nothing about
    // the real presence or friendship of a player.
    Social::UserState State() const override { return Social::UserState::Online; }

protected:
    // Replaces the name and id of an existing profile, which lets a sign-in update the same object
    // that callers already hold.
    void SetProfile(const Abs::NativeUserProfile& profile);
    // Goes with userName_ and id_, which a sign-in can change while another thread reads them. It
    // is mutable so that the const getters can lock it, and the getters return copies, so no
    // caller holds a reference into the guarded strings.
    mutable std::mutex profileMutex_;
    std::string userName_, id_;
};

// The signed-in player (com.qbkit.QbSocialGPGS.QbLocalUserGPGS). Every call attaches its thread when
// needed, so it may be made off the main thread.
class LocalUserGpgs final : public UserProfileGpgs, public Abs::ILocalUserGpgs {
public:
    // These names must match the plug-in's Java methods letter for letter. They are resolved at
    // run time, so a renamed Java method still compiles here and fails only when it is called.
    static constexpr const char* AuthenticateMethodName = "QbLocalUserGPGSAuthenticate";
    static constexpr const char* IsAuthenticatedMethodName = "QbLocalUserGPGSIsAuthenticated";
    static constexpr const char* IsUnderAgeMethodName = "QbLocalUserGPGSIsUnderage";
    static constexpr const char* GetCurrentPlayerJsonMethodName = "QbLocalUserGPGSGetCurrentPlayerJSON";

    // Signs in; on success the profile is read from the plug-in. The answer comes on the plug-in thread.
    void Authenticate(std::function<void(bool)> callback);
    // The form with an error text is not supported by the plug-in: NotSupportedException.
    void Authenticate(std::function<void(bool, const std::string&)> callback) override;
    // SavedGamesGpgs::Initialize() branches on this: true lets it register its cloud callbacks,
    // false makes it start a sign-in first.
    bool Authenticated() const override;
    bool Underage() const override;
    std::vector<std::shared_ptr<Social::IUserProfile>> Friends() const override;
    void LoadFriends(std::function<void(bool)> callback);
    using UserProfileGpgs::Id;
    using UserProfileGpgs::IsFriend;
    using UserProfileGpgs::State;
    using UserProfileGpgs::UserName;
};

// Declared early because the classes below hold weak pointers to it, for which an incomplete type
// is enough; its full definition comes last.
class SocialGpgs;

// One leaderboard entry as it was when loaded. There are no setters, so a newer result means a new
// object, not a change to this one.
class ScoreGpgs final : public Abs::IScoreGpgs {
public:
    ScoreGpgs(const Abs::NativeScore& score, std::string leaderboardID, std::weak_ptr<SocialGpgs> platform);
    std::string LeaderboardID() const override { return leaderboardID_; }
    std::int64_t Value() const override { return value_; }
    std::chrono::system_clock::time_point Date() const override { return date_; }
    std::string FormattedValue() const override { return formattedValue_; }
    std::string UserID() const override { return userID_; }
    std::int32_t Rank() const override { return rank_; }
    void ReportScore(Social::BoolCallback callback) override;

private:
    std::string leaderboardID_;
    std::int64_t value_;
    std::chrono::system_clock::time_point date_;
    std::string formattedValue_, userID_;
    std::int32_t rank_;
    // Weak, so a score kept by the game does not prolong the platform's life. It must be locked
    // before use, and the result is null once the platform is gone.
    std::weak_ptr<SocialGpgs> platform_;
};

// An achievement that is either filled from the plug-in's data or starts blank and is given its id
// and progress through the setters before ReportProgress().
class AchievementGpgs final : public Abs::IAchievementGpgs {
public:
    explicit AchievementGpgs(std::weak_ptr<SocialGpgs> platform) : platform_(std::move(platform)) {}
    AchievementGpgs(const Abs::NativeAchievement& native, std::weak_ptr<SocialGpgs> platform);

    bool IsIncremental() const override { return type_ == Abs::AchievementType::Incremental; }
    std::string Id() const override { return id_; }
    void SetId(std::string id) { id_ = std::move(id); }
    // Read from state_ alone, as is Completed(). Setting the percentage does not touch the state:
    // after SetPercentCompleted(100) on a blank achievement, PercentCompleted() is 100 while
    // Hidden() is still true and Completed() still false.
    bool Hidden() const override { return state_ == Abs::AchievementState::Hidden; }
    std::string Title() const override { return title_; }
    double PercentCompleted() const override { return percentCompleted_; }
    void SetPercentCompleted(double value) { percentCompleted_ = value; }
    std::chrono::system_clock::time_point LastReportedDate() const override { return lastReportedDate_; }
    // The service data is kept as one description, so the achieved and unachieved texts are the
    // same string.
    std::string AchievedDescription() const override { return description_; }
    std::string UnachievedDescription() const override { return description_; }
    std::int32_t Points() const override { return points_; }
    bool Completed() const override { return state_ == Abs::AchievementState::Unlocked; }
    // Incremental achievements: NotSupportedException.
    void ReportProgress(Social::BoolCallback callback) override;

private:
    // The defaults describe a blank achievement: hidden, not incremental, 0 percent, and a last
    // reported date at the clock's epoch.
    Abs::AchievementState state_ = Abs::AchievementState::Hidden;
    Abs::AchievementType type_ = Abs::AchievementType::Standart;
    std::int32_t currentSteps_ = 0, totalSteps_ = 0, points_ = 0;
    std::string id_, title_, description_;
    double percentCompleted_ = 0;
    std::chrono::system_clock::time_point lastReportedDate_{};
    std::weak_ptr<SocialGpgs> platform_;
};

// A leaderboard query (id, type, time scope) together with the scores its last load brought.
// Instances have to be owned by a shared_ptr, since shared_from_this() throws std::bad_weak_ptr on
// an object that is not.
class LeaderboardGpgs final : public Abs::ILeaderboardGpgs, public std::enable_shared_from_this<LeaderboardGpgs> {
public:
    // The platform may be left out; the board can then still be configured, but asking it for
    // scores answers false.
    explicit LeaderboardGpgs(std::weak_ptr<SocialGpgs> platform = {}) : platform_(std::move(platform)) {}
    LeaderboardGpgs(Abs::LeaderboardType type, Abs::TimeScope scope, std::weak_ptr<SocialGpgs> platform)
        : type_(type), timeScope_(scope), platform_(std::move(platform)) {}

    // Public because neither constructor takes the id: whoever creates the board assigns it, and
    // should do so before loading.
    std::string id = "";
    std::string Id() const override { return id; }
    // A fixed text, not the board's name in the service; MaxRange() is likewise a constant.
    std::string Title() const override { return "Default"; }
    Abs::TimeScope GetTimeScope() const override { return timeScope_; }
    // Not supported by the plug-in: NotSupportedException.
    Social::Range GetRange() const override;
    // Atomic, so a caller can poll this during a load without waiting for mutex_.
    bool Loading() const override { return loading_.load(); }
    std::shared_ptr<Social::IScore> LocalUserScore() const override;
    std::uint32_t MaxRange() const override { return 25; }
    // Returns a copy of the list, so a caller can walk it while a load replaces scores_. The score
    // objects themselves are shared, not copied.
    std::vector<std::shared_ptr<Social::IScore>> Scores() const override;
    // Loads the board's scores and, unless the board is of the current player, then the local user's.
    void LoadScores(Social::BoolCallback callback) override;
    Abs::LeaderboardType GetLeaderboardType() const override { return type_; }
    // Takes no lock, so the type should be set before a load starts, not while one is running on
    // another thread.
    void SetLeaderboardType(Abs::LeaderboardType value) override { type_ = value; }
    void LoadLocalUserScore(std::function<void(bool)> callback) override;

private:
    // The platform's scores of this board for the current player; without a platform, the line and false.
    void AskScores(const char* noPlatformLine, const Social::BoolCallback& callback,
                   std::function<void(const std::vector<std::shared_ptr<Social::IScore>>&)> onScores);

    // With this default LoadScores() makes a single request, because the scores of a
    // current-player board already are the local user's.
    Abs::LeaderboardType type_ = Abs::LeaderboardType::CurrentPlayer;
    Abs::TimeScope timeScope_ = Abs::TimeScope::AllTime;
    std::weak_ptr<SocialGpgs> platform_;
    std::atomic<bool> loading_{false};
    // Goes with scores_ and localUserScore_, which a load fills while other threads may read them;
    // mutable for the const getters.
    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<Social::IScore>> scores_;
    std::shared_ptr<Social::IScore> localUserScore_;
};

// Achievements, leaderboards, permissions and the server auth code of the games service
// (com.qbkit.QbSocialGPGS.QbSocialGPGS). Answers come on the plug-in thread.
class SocialGpgs final : public Abs::ISocialGpgs, public std::enable_shared_from_this<SocialGpgs> {
public:
    // The plug-in anchor.
    class QbSocialGPGS {
    public:
        static constexpr const char* AnchorName = "QbSocialGPGS";
    };
    static constexpr const char* InitMethodName = "QbSocialGPGSInit";
    static constexpr const char* SignOutMethodName = "QbSocialGPGSSignOut";
    static constexpr const char* GetServerAuthCodeMethodName = "QbSocialGPGSGetServerAuthCode";
    static constexpr const char* HasPermissionMethodName = "QbSocialGPGSHasPermission";
    static constexpr const char* RequestPermissionMethodName = "QbSocialGPGSRequestPermission";
    static constexpr const char* UnlockAchievementMethodName = "QbSocialGPGSUnlockAchievement";
    static constexpr const char* LoadAchievementsMethodName = "QbSocialGPGSLoadAchievements";
    static constexpr const char* ShowAchievementsUIMethodName = "QbSocialGPGSShowAchievementsUI";
    static constexpr const char* SubmitScoreMethodName = "QbSocialGPGSSubmitScore";
    static constexpr const char* LoadScoresMethodName = "QbSocialGPGSLoadScores";
    static constexpr const char* ShowLeaderboardUIMethodName = "QbSocialGPGSShowLeaderboardUI";

    // `settings` may be null: GpgsManager passes null when there is no settings asset. The local
    // user is shared with GpgsManager, so both hand out the same player.
    SocialGpgs(std::shared_ptr<LocalUserGpgs> localUser, const Abs::IGpgsSettings* settings);

    // The web client id doubles as the switch: a server auth code is wanted exactly when the id is
    // not empty.
    bool IsRequestedAuthCode() const override { return !webClientId_.empty(); }
    // Returns a copy, so editing the result changes nothing until it is passed to
    // SetLeaderboardConfiguration().
    Abs::LeaderboardConfiguration GetLeaderboardConfiguration() const override;
    void SetLeaderboardConfiguration(const Abs::LeaderboardConfiguration& value) override;
    void Activate() override;
    void SignOut() override;
    std::string GetServerAuthCode() override;
    // SavedGamesGpgs asks this for DriveAppFolder and GamesLite before each cloud save, load or
    // delete, and skips the operation if either is refused.
    bool HasPermission(Abs::GooglePermission permission) override;
    void RequestPermission(Abs::GooglePermission permission, std::function<void(bool)> callback) override;
    void LoadScores(const std::string& leaderboardID, Abs::LeaderboardType leaderboardType, Abs::TimeScope timeScope,
                    std::int32_t rowCount, ScoresCallback callback) override;

    std::shared_ptr<Social::ILocalUser> LocalUser() const override { return localUser_; }
    // The same object as LocalUser(), but as the concrete type. SavedGamesGpgs needs it for the
    // form of Authenticate() whose callback takes only a bool, as the form with an error text is
    // not supported.
    std::shared_ptr<LocalUserGpgs> LocalUserGpgsInstance() const { return localUser_; }
    // Only a progress of exactly 100 unlocks; anything else answers false at once.
    void ReportProgress(const std::string& achievementID, double progress, Social::BoolCallback callback) override;
    void LoadAchievementDescriptions(std::function<void(const std::vector<std::shared_ptr<Social::IAchievementDescription>>&)> callback) override;
    void LoadAchievements(std::function<void(const std::vector<std::shared_ptr<Social::IAchievement>>&)> callback) override;
    std::shared_ptr<Social::IAchievement> CreateAchievement() override;
    void ReportScore(std::int64_t score, const std::string& board, Social::BoolCallback callback) override;
    void LoadScores(const std::string& leaderboardID, std::function<void(const std::vector<std::shared_ptr<Social::IScore>>&)> callback) override;
    void LoadScores(const std::shared_ptr<Social::ILeaderboard>& board, Social::BoolCallback callback);
    bool GetLoading(const std::shared_ptr<Social::ILeaderboard>& board) const;
    std::shared_ptr<Social::ILeaderboard> CreateLeaderboard() override;
    void ShowAchievementsUI() override;
    void ShowLeaderboardUI() override;
    // Not offered by the plug-in: answered at once with nothing or false.
    void LoadUsers(const std::vector<std::string>& userIDs, std::function<void(const std::vector<std::shared_ptr<Social::IUserProfile>>&)> callback);
    void Authenticate(const std::shared_ptr<Social::ILocalUser>& user, std::function<void(bool)> callback);
    void Authenticate(const std::shared_ptr<Social::ILocalUser>& user, std::function<void(bool, const std::string&)> callback);
    void LoadFriends(const std::shared_ptr<Social::ILocalUser>& user, std::function<void(bool)> callback);

private:
    std::string webClientId_;
    // Goes with configuration_, which can be replaced while another thread reads it.
    mutable std::mutex mutex_;
    Abs::LeaderboardConfiguration configuration_;
    std::shared_ptr<LocalUserGpgs> localUser_;
};

}  // namespace Modules::General::GooglePlayGameServices
