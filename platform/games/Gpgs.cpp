/*
 * Connects the game's social interfaces to the Google Play game services plug-in in Java. Requests
 * go out as static Java calls; answers come back directly or through callback proxies, as a bool
 * or as JSON text that Parse and Decode turn into native records for score and achievement
 * objects. Those objects and the leaderboards hold weak references to SocialGpgs and lock them
 * before they report or load. The user profile, a board's scores and the leaderboard configuration
 * are guarded by mutexes.
 */
#include "platform/games/Gpgs.h"

#include "core/helpers/CustomDebug.h"
#include "core/startup/PlatformInfo.h"
#include "core/system/FieldList.h"
#include "core/system/Exceptions.h"
#include "engine/os/JsonLimits.h"
#include "platform/qbkit/QbAndroidJavaCallback.h"
#include "platform/qbkit/QbAndroidJavaSingletone.h"

namespace Modules::General::GooglePlayGameServices {

namespace {
// A tag type: it gives the local user's Java class its own QbAndroidJavaSingletone, apart from the
// one SocialPlugin uses.
struct QbLocalUserGPGS {
    static constexpr const char* AnchorName = "QbLocalUserGPGS";
};
using SocialPlugin = QbAndroidJavaSingletone<SocialGpgs::QbSocialGPGS>;
using LocalUserPlugin = QbAndroidJavaSingletone<QbLocalUserGPGS>;

const char* kNotImplemented = "The method or operation is not implemented.";

// The LocalUserGpgs methods that reach the plug-in run this first, so the class name is registered
// whichever of them is called first.
void RegisterLocalUserClass() { LocalUserPlugin::RegisterClassName("QbLocalUserGPGS", "QbSocialGPGS"); }

// Wraps a callback so that its AsArgument() can be passed to a Java method, which answers through
// it later.
QbAndroidCallbackProxy BoolProxy(std::function<void(bool)> callback) {
    return QbAndroidJavaCallback::ProxyCallback(std::function<void(bool)>(std::move(callback)), -1);
}
QbAndroidCallbackProxy TextProxy(std::function<void(std::string)> callback) {
    return QbAndroidJavaCallback::ProxyCallback(std::function<void(std::string)>(std::move(callback)), -1);
}

// Plug-in JSON through the outside-JSON limits; nothing (with a log line) when it does not read as T.
template <class T>
std::optional<T> Decode(const nlohmann::json& json, const char* what) {
    // Both a wrong JSON kind and a failed field read end in the catch, so a bad record costs a log
    // line and an empty result, and no exception reaches the plug-in's callback.
    try {
        if (!json.is_object()) throw std::runtime_error("not an object");
        T value{};
        FieldsFromJson(json, value);
        return value;
    } catch (const std::exception& error) {
        CustomDebug::Write(LogLevel::Warning, std::string("Gpgs: a ") + what + " from the plug-in does not read: " + error.what());
        return std::nullopt;
    }
}
std::optional<nlohmann::json> Parse(const std::string& text, const char* what) {
    std::string why;
    // The reason for a failure goes to the log; callers see just an empty optional.
    auto json = loom::ParseOutsideJson(text, {}, &why);
    if (!json) CustomDebug::Write(LogLevel::Warning, std::string("Gpgs: the plug-in's ") + what + " is not JSON: " + why);
    return json;
}
}  // namespace

// The setting alone is not enough: the build must also target Google Play.
bool QbGPGSSettings::IsGpgsEnabled() const { return isGpgsEnabled && PlatformInfo::AndroidTarget() == AndroidTarget::GooglePlay; }

// --- profiles ---

std::string UserProfileGpgs::UserName() const {
    std::lock_guard lock(profileMutex_);
    return userName_;
}
std::string UserProfileGpgs::Id() const {
    std::lock_guard lock(profileMutex_);
    return id_;
}
// Name and id change together under one lock, and the getters return copies made under the same
// lock.
void UserProfileGpgs::SetProfile(const Abs::NativeUserProfile& profile) {
    std::lock_guard lock(profileMutex_);
    userName_ = profile.displayName;
    id_ = profile.id;
}

void LocalUserGpgs::Authenticate(std::function<void(bool)> callback) {
    RegisterLocalUserClass();
    // On success the profile is fetched and stored before the callback runs, so the callback can
    // already read the new name and id. A profile that is empty or does not read leaves the old
    // one in place, and the callback still gets true.
    auto proxy = BoolProxy([this, callback](bool success) {
        if (success) {
            const std::string text = LocalUserPlugin::CallStatic<std::optional<std::string>>(GetCurrentPlayerJsonMethodName).value_or("");
            if (!text.empty())
                if (auto json = Parse(text, "player profile"))
                    if (auto profile = Decode<Abs::NativeUserProfile>(*json, "player profile")) SetProfile(*profile);
        }
        if (callback) callback(success);
    });
    LocalUserPlugin::CallStatic(AuthenticateMethodName, proxy.AsArgument());
}

// The variant with an error text is not supported: it throws and its callback is not called.
void LocalUserGpgs::Authenticate(std::function<void(bool, const std::string&)>) { throw NotSupportedException(kNotImplemented); }

bool LocalUserGpgs::Authenticated() const {
    RegisterLocalUserClass();
    return LocalUserPlugin::CallStatic<bool>(IsAuthenticatedMethodName);
}

bool LocalUserGpgs::Underage() const {
    RegisterLocalUserClass();
    return LocalUserPlugin::CallStatic<bool>(IsUnderAgeMethodName);
}

std::vector<std::shared_ptr<Social::IUserProfile>> LocalUserGpgs::Friends() const { throw NotSupportedException(kNotImplemented); }
void LocalUserGpgs::LoadFriends(std::function<void(bool)>) { throw NotSupportedException(kNotImplemented); }

// --- scores, achievements, boards ---

ScoreGpgs::ScoreGpgs(const Abs::NativeScore& score, std::string leaderboardID, std::weak_ptr<SocialGpgs> platform)
    : leaderboardID_(std::move(leaderboardID)),
      value_(score.score),
      date_(score.Date()),
      formattedValue_(score.displayScore),
      userID_(score.playerId),
      rank_(static_cast<std::int32_t>(score.rank)),
      platform_(std::move(platform)) {}

void ScoreGpgs::ReportScore(Social::BoolCallback callback) {
    // The score does not keep the platform alive; once the platform is gone, the report is logged
    // and answered with false.
    auto platform = platform_.lock();
    if (!platform) {
        CustomDebug::LogError("Can't report score!!!");
        if (callback) callback(false);
        return;
    }
    platform->ReportScore(value_, leaderboardID_, std::move(callback));
}

AchievementGpgs::AchievementGpgs(const Abs::NativeAchievement& native, std::weak_ptr<SocialGpgs> platform)
    : state_(native.state),
      type_(native.type),
      currentSteps_(native.currentSteps),
      totalSteps_(native.totalSteps),
      points_(static_cast<std::int32_t>(native.xpValue)),
      id_(native.id),
      title_(native.name),
      description_(native.description),
      lastReportedDate_(native.LastReportedDate()),
      platform_(std::move(platform)) {
    // Incremental achievements count steps: 3 of 4 gives 75.0. The cast comes before the division,
    // which would otherwise drop the fraction, and a total of zero or less gives 0 instead of
    // dividing by it. Other achievements are either 100 or 0.
    if (IsIncremental()) percentCompleted_ = totalSteps_ <= 0 ? 0.0 : static_cast<double>(currentSteps_) / totalSteps_ * 100.0;
    else percentCompleted_ = state_ == Abs::AchievementState::Unlocked ? 100.0 : 0.0;
}

void AchievementGpgs::ReportProgress(Social::BoolCallback callback) {
    // Incremental achievements throw here, before the platform is looked up or the callback is
    // used.
    if (IsIncremental()) throw NotSupportedException(kNotImplemented);
    auto platform = platform_.lock();
    if (!platform) {
        CustomDebug::LogError("Can't report progress for achievement!");
        if (callback) callback(false);
        return;
    }
    // The platform passes on nothing but exactly 100.0; any other percentage is answered with
    // false.
    platform->ReportProgress(id_, percentCompleted_, std::move(callback));
}

Social::Range LeaderboardGpgs::GetRange() const { throw NotSupportedException(kNotImplemented); }

std::shared_ptr<Social::IScore> LeaderboardGpgs::LocalUserScore() const {
    std::lock_guard lock(mutex_);
    return localUserScore_;
}

std::vector<std::shared_ptr<Social::IScore>> LeaderboardGpgs::Scores() const {
    std::lock_guard lock(mutex_);
    return scores_;
}

// The shared start of both leaderboard requests. When the platform is gone it answers callback
// itself and onScores is not used; otherwise onScores takes over and has to clear loading_ and
// answer the caller.
void LeaderboardGpgs::AskScores(const char* noPlatformLine, const Social::BoolCallback& callback,
                                std::function<void(const std::vector<std::shared_ptr<Social::IScore>>&)> onScores) {
    auto platform = platform_.lock();
    if (!platform) {
        CustomDebug::LogError(noPlatformLine);
        if (callback) callback(false);
        return;
    }
    // Set after the platform check, so a request that could not start does not mark the board as
    // loading.
    loading_ = true;
    platform->LoadScores(id, Abs::LeaderboardType::CurrentPlayer, timeScope_, -1, std::move(onScores));
}

void LeaderboardGpgs::LoadScores(Social::BoolCallback callback) {
    // The lambda owns a reference, which keeps the board alive until the answer comes.
    // shared_from_this needs a board held by a shared_ptr, as CreateLeaderboard makes it.
    auto self = shared_from_this();
    AskScores("Error: can't load scores!", callback, [self, callback](const std::vector<std::shared_ptr<Social::IScore>>& scores) {
        // An empty answer counts as a failure and leaves the scores of the last good load in
        // place.
        if (scores.empty()) {
            self->loading_ = false;
            if (callback) callback(false);
            return;
        }
        {
            // The lock ends with this block, so the caller's callback runs without it and can read
            // Scores().
            std::lock_guard lock(self->mutex_);
            self->scores_ = scores;
        }
        // For other board types the local user's score is fetched as a second request, and the
        // caller's callback is passed on to it, so it is not answered here.
        if (self->type_ != Abs::LeaderboardType::CurrentPlayer) {
            self->LoadLocalUserScore(callback);
            return;
        }
        self->loading_ = false;
        if (callback) callback(true);
    });
}

void LeaderboardGpgs::LoadLocalUserScore(std::function<void(bool)> callback) {
    auto self = shared_from_this();
    AskScores("Error: can't load local user scores!", callback, [self, callback](const std::vector<std::shared_ptr<Social::IScore>>& scores) {
        self->loading_ = false;
        if (!scores.empty()) {
            std::lock_guard lock(self->mutex_);
            // The first score is taken as the user's own; an empty answer keeps the previous one
            // and reports false.
            self->localUserScore_ = scores.front();
        }
        if (callback) callback(!scores.empty());
    });
}

// --- the platform ---

SocialGpgs::SocialGpgs(std::shared_ptr<LocalUserGpgs> localUser, const Abs::IGpgsSettings* settings)
    : localUser_(std::move(localUser)) {
    // The settings may be null; the id then stays as it was initialised.
    if (settings && !settings->WebClientId().empty()) webClientId_ = settings->WebClientId();
}

Abs::LeaderboardConfiguration SocialGpgs::GetLeaderboardConfiguration() const {
    std::lock_guard lock(mutex_);
    return configuration_;
}

void SocialGpgs::SetLeaderboardConfiguration(const Abs::LeaderboardConfiguration& value) {
    std::lock_guard lock(mutex_);
    configuration_ = value;
}

void SocialGpgs::Activate() {
    CustomDebug::Log("Activate social for Android");
    // An empty client id is sent as an absent value, not as empty text.
    SocialPlugin::CallStatic(InitMethodName, webClientId_.empty() ? std::optional<std::string>() : std::optional<std::string>(webClientId_));
}

void SocialGpgs::SignOut() { SocialPlugin::CallStatic(SignOutMethodName); }

std::string SocialGpgs::GetServerAuthCode() {
    // The plug-in is asked for a code just when IsRequestedAuthCode() holds.
    if (!IsRequestedAuthCode()) return "";
    return SocialPlugin::CallStatic<std::optional<std::string>>(GetServerAuthCodeMethodName).value_or("");
}

bool SocialGpgs::HasPermission(Abs::GooglePermission permission) {
    // The permission crosses to Java as a plain number, so the enum's values have to match what
    // the Java side expects.
    return SocialPlugin::CallStatic<bool>(HasPermissionMethodName, static_cast<std::int32_t>(permission));
}

void SocialGpgs::RequestPermission(Abs::GooglePermission permission, std::function<void(bool)> callback) {
    SocialPlugin::CallStatic(RequestPermissionMethodName, static_cast<std::int32_t>(permission), BoolProxy(std::move(callback)).AsArgument());
}

void SocialGpgs::ReportProgress(const std::string& achievementID, double progress, Social::BoolCallback callback) {
    // Partial progress is not sent: 99.9 is answered with false straight away, while 100.0 becomes
    // an unlock call.
    if (progress != 100.0) {
        if (callback) callback(false);
        return;
    }
    SocialPlugin::CallStatic(UnlockAchievementMethodName, achievementID, BoolProxy(std::move(callback)).AsArgument());
}

void SocialGpgs::LoadAchievements(std::function<void(const std::vector<std::shared_ptr<Social::IAchievement>>&)> callback) {
    if (!callback) return;
    // The achievements get a weak reference, so a list held by the game does not keep the platform
    // alive.
    std::weak_ptr<SocialGpgs> weak = weak_from_this();
    auto proxy = TextProxy([callback, weak](std::string text) {
        // Entries that do not read are left out and the rest are kept. Empty or unreadable text
        // still answers, with an empty list, so the callback cannot tell a failure from having no
        // achievements.
        std::vector<std::shared_ptr<Social::IAchievement>> out;
        if (!text.empty())
            if (auto json = Parse(text, "achievements"); json && json->is_array())
                for (const auto& item : *json)
                    if (auto native = Decode<Abs::NativeAchievement>(item, "achievement")) out.push_back(std::make_shared<AchievementGpgs>(*native, weak));
        callback(out);
    });
    SocialPlugin::CallStatic(LoadAchievementsMethodName, proxy.AsArgument());
}

void SocialGpgs::LoadAchievementDescriptions(
    std::function<void(const std::vector<std::shared_ptr<Social::IAchievementDescription>>&)> callback) {
    if (!callback) return;
    // The same request serves both lists. LoadAchievements creates AchievementGpgs objects, which
    // implement both interfaces, so the cast goes through that class to reach the description
    // side.
    LoadAchievements([callback](const std::vector<std::shared_ptr<Social::IAchievement>>& achievements) {
        std::vector<std::shared_ptr<Social::IAchievementDescription>> out;
        for (const auto& a : achievements) out.push_back(std::dynamic_pointer_cast<AchievementGpgs>(a));
        callback(out);
    });
}

std::shared_ptr<Social::IAchievement> SocialGpgs::CreateAchievement() { return std::make_shared<AchievementGpgs>(weak_from_this()); }

void SocialGpgs::ReportScore(std::int64_t score, const std::string& board, Social::BoolCallback callback) {
    SocialPlugin::CallStatic(SubmitScoreMethodName, score, board, BoolProxy(std::move(callback)).AsArgument());
}

// The overload that does the work: the one taking an id and a callback fills in the stored
// configuration, and boards arrive here through AskScores. Without a callback nothing is
// requested.
void SocialGpgs::LoadScores(const std::string& leaderboardID, Abs::LeaderboardType leaderboardType, Abs::TimeScope timeScope,
                            std::int32_t rowCount, ScoresCallback callback) {
    if (!callback) return;
    const auto scope = static_cast<std::int32_t>(timeScope);
    std::weak_ptr<SocialGpgs> weak = weak_from_this();
    auto proxy = TextProxy([callback, weak, leaderboardID, leaderboardType](std::string text) {
        std::vector<std::shared_ptr<Social::IScore>> out;
        std::optional<nlohmann::json> json = text.empty() ? std::nullopt : Parse(text, "scores");
        if (json) {
            const auto add = [&](const nlohmann::json& item) {
                if (auto native = Decode<Abs::NativeScore>(item, "score")) out.push_back(std::make_shared<ScoreGpgs>(*native, leaderboardID, weak));
            };
            // The current player's answer is one score object, other types send an array. JSON of
            // the wrong kind for the type adds nothing, and the callback gets an empty list.
            if (leaderboardType == Abs::LeaderboardType::CurrentPlayer) {
                if (json->is_object()) add(*json);
            } else if (json->is_array()) {
                for (const auto& item : *json) add(item);
            }
        }
        callback(out);
    });
    // Scopes 0 and 1 pass through and any other value is sent as 2, so the plug-in receives no
    // number outside 0 to 2.
    SocialPlugin::CallStatic(LoadScoresMethodName, leaderboardID, static_cast<std::int32_t>(leaderboardType), scope == 0 || scope == 1 ? scope : 2,
                             rowCount, proxy.AsArgument());
}

void SocialGpgs::LoadScores(const std::string& leaderboardID,
                            std::function<void(const std::vector<std::shared_ptr<Social::IScore>>&)> callback) {
    // Works on a copy taken under the lock, so a change during the call does not mix two
    // configurations.
    const auto configuration = GetLeaderboardConfiguration();
    LoadScores(leaderboardID, configuration.leaderboardType, configuration.timeScope, configuration.rowCount, std::move(callback));
}

void SocialGpgs::LoadScores(const std::shared_ptr<Social::ILeaderboard>& board, Social::BoolCallback callback) {
    // The board does the loading itself and comes back to this platform through its weak
    // reference.
    if (board) board->LoadScores(std::move(callback));
}

bool SocialGpgs::GetLoading(const std::shared_ptr<Social::ILeaderboard>& board) const { return board && board->Loading(); }

std::shared_ptr<Social::ILeaderboard> SocialGpgs::CreateLeaderboard() {
    // The type and time scope are read at creation; the stored row count is not handed to the
    // board.
    const auto configuration = GetLeaderboardConfiguration();
    return std::make_shared<LeaderboardGpgs>(configuration.leaderboardType, configuration.timeScope, weak_from_this());
}

void SocialGpgs::ShowAchievementsUI() { SocialPlugin::CallStatic(ShowAchievementsUIMethodName); }
void SocialGpgs::ShowLeaderboardUI() { SocialPlugin::CallStatic(ShowLeaderboardUIMethodName); }

void SocialGpgs::LoadUsers(const std::vector<std::string>&,
                           std::function<void(const std::vector<std::shared_ptr<Social::IUserProfile>>&)> callback) {
    // Looking up users is not supported here. Like the calls below, it answers at once with an
    // empty or false result, where LocalUserGpgs throws for what it does not support.
    if (callback) callback({});
}
void SocialGpgs::Authenticate(const std::shared_ptr<Social::ILocalUser>&, std::function<void(bool)> callback) {
    if (callback) callback(false);
}
void SocialGpgs::Authenticate(const std::shared_ptr<Social::ILocalUser>&, std::function<void(bool, const std::string&)> callback) {
    if (callback) callback(false, "");
}
void SocialGpgs::LoadFriends(const std::shared_ptr<Social::ILocalUser>&, std::function<void(bool)> callback) {
    if (callback) callback(false);
}

}  // namespace Modules::General::GooglePlayGameServices
