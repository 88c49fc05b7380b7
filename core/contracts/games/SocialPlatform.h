/*
 * Declares abstract interfaces and the small types they exchange; the behaviour comes from the
 * classes that implement them. ISocialPlatform is the entry point: it hands out the local user,
 * creates achievements and leaderboards, and loads or reports data through callbacks. Objects
 * travel as shared pointers, so a caller may keep one after the call that delivered it. The
 * registrations at the end give the interfaces their type names and must follow the class
 * definitions.
 */
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/contracts/games/TimeScope.h"
#include "core/system/TypeBuilder.h"

// The social-platform contracts that the games-service interfaces extend: a player profile, the local
// player, achievements, leaderboards and scores, and the platform that serves them.
namespace Modules::General::Abstraction::SocialPlatforms {

using GooglePlayGameServices::TimeScope;

using BoolCallback = std::function<void(bool success)>;

// Values are written out, so reordering the names does not change the numbers.
enum class UserState : std::int32_t { Online = 0, OnlineAndAway = 1, OnlineAndBusy = 2, Offline = 3, Playing = 4 };

class IUserProfile {
public:
    // Lets an implementation be destroyed through an interface pointer; ILocalUser inherits this.
    virtual ~IUserProfile() = default;
    virtual std::string UserName() const = 0;
    virtual std::string Id() const = 0;
    virtual bool IsFriend() const = 0;
    virtual UserState State() const = 0;
};

// The base is virtual so that a class reaching IUserProfile by several virtual paths holds one
// copy of it.
class ILocalUser : public virtual IUserProfile {
public:
    // The callback receives whether the player is signed in and an error text (empty on success).
    virtual void Authenticate(std::function<void(bool success, const std::string& error)> callback) = 0;
    virtual bool Authenticated() const = 0;
    virtual bool Underage() const = 0;
    virtual std::vector<std::shared_ptr<IUserProfile>> Friends() const = 0;
};

class IAchievementDescription {
public:
    virtual ~IAchievementDescription() = default;
    virtual std::string Id() const = 0;
    virtual std::string Title() const = 0;
    virtual std::string AchievedDescription() const = 0;
    virtual std::string UnachievedDescription() const = 0;
    virtual bool Hidden() const = 0;
    virtual std::int32_t Points() const = 0;
};

// Progress and completion are read separately, and nothing here ties one to the other.
class IAchievement {
public:
    virtual ~IAchievement() = default;
    virtual std::string Id() const = 0;
    virtual double PercentCompleted() const = 0;
    virtual bool Completed() const = 0;
    virtual bool Hidden() const = 0;
    virtual std::chrono::system_clock::time_point LastReportedDate() const = 0;
    // Takes no id or progress: what is sent has to come from the object itself, unlike
    // ISocialPlatform::ReportProgress, which is given both.
    virtual void ReportProgress(BoolCallback callback) = 0;
};

class IScore {
public:
    virtual ~IScore() = default;
    virtual std::string LeaderboardID() const = 0;
    virtual std::int64_t Value() const = 0;
    virtual std::chrono::system_clock::time_point Date() const = 0;
    virtual std::string FormattedValue() const = 0;
    virtual std::string UserID() const = 0;
    // Narrower than the 64-bit NativeScore::rank, so an implementation that forwards that value
    // has to convert it.
    virtual std::int32_t Rank() const = 0;
    virtual void ReportScore(BoolCallback callback) = 0;
};

// Rows of a leaderboard: from a 1-based position, a number of rows.
struct Range {
    // The last row is from + count - 1: the defaults cover rows 1 to 10, and from 11 with count 10
    // covers rows 11 to 20.
    std::int32_t from = 1;
    std::int32_t count = 10;
};

class ILeaderboard {
public:
    virtual ~ILeaderboard() = default;
    virtual std::string Id() const = 0;
    virtual std::string Title() const = 0;
    // The Get prefix keeps this member from hiding the TimeScope type inside the class; GetRange
    // does the same for Range.
    virtual TimeScope GetTimeScope() const = 0;
    virtual Range GetRange() const = 0;
    virtual bool Loading() const = 0;
    virtual std::shared_ptr<IScore> LocalUserScore() const = 0;
    virtual std::uint32_t MaxRange() const = 0;
    virtual std::vector<std::shared_ptr<IScore>> Scores() const = 0;
    // The callback carries a success flag and no rows; those are read through Scores().
    virtual void LoadScores(BoolCallback callback) = 0;
};

class ISocialPlatform {
public:
    virtual ~ISocialPlatform() = default;
    virtual std::shared_ptr<ILocalUser> LocalUser() const = 0;
    virtual void ReportProgress(const std::string& achievementID, double progress, BoolCallback callback) = 0;
    // The callback gets the list by reference and no success flag. A receiver that needs the list
    // later copies the vector; the shared pointers then keep the entries alive.
    virtual void LoadAchievementDescriptions(
        std::function<void(const std::vector<std::shared_ptr<IAchievementDescription>>&)> callback) = 0;
    virtual void LoadAchievements(std::function<void(const std::vector<std::shared_ptr<IAchievement>>&)> callback) = 0;
    virtual std::shared_ptr<IAchievement> CreateAchievement() = 0;
    virtual void ReportScore(std::int64_t score, const std::string& board, BoolCallback callback) = 0;
    // Hands the rows straight to the callback, whereas ILeaderboard::LoadScores reports just
    // success.
    virtual void LoadScores(const std::string& leaderboardID,
                            std::function<void(const std::vector<std::shared_ptr<IScore>>&)> callback) = 0;
    virtual std::shared_ptr<ILeaderboard> CreateLeaderboard() = 0;
    virtual void ShowAchievementsUI() = 0;
    virtual void ShowLeaderboardUI() = 0;
};

// Base interfaces are listed by hand, as for ILocalUser, so a change to the inheritance above has
// to be repeated here.
MODULES_INTERFACE(IUserProfile, "Modules.General.Abstraction.SocialPlatforms.IUserProfile")
MODULES_INTERFACE(ILocalUser, "Modules.General.Abstraction.SocialPlatforms.ILocalUser", .Bases<IUserProfile>())
MODULES_INTERFACE(IAchievementDescription, "Modules.General.Abstraction.SocialPlatforms.IAchievementDescription")
MODULES_INTERFACE(IAchievement, "Modules.General.Abstraction.SocialPlatforms.IAchievement")
MODULES_INTERFACE(IScore, "Modules.General.Abstraction.SocialPlatforms.IScore")
MODULES_INTERFACE(ILeaderboard, "Modules.General.Abstraction.SocialPlatforms.ILeaderboard")
MODULES_INTERFACE(ISocialPlatform, "Modules.General.Abstraction.SocialPlatforms.ISocialPlatform")

}  // namespace Modules::General::Abstraction::SocialPlatforms
