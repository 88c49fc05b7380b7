/*
 * Plays scripted mediation behaviour through a queue ordered by due time and one worker thread.
 * Requests such as a load or a show read their script under the mutex, decide the outcome at once
 * and post the callback, which the worker runs later with the mutex released. Scripts, load
 * counters, the queue and the record share that one mutex, so code holding it must not call Post,
 * Note or another locking method. Scripts have to be set before the requests they should affect,
 * because an answer already queued keeps the script it was made from.
 */
#include "ads/max/ScriptedMaxSdk.h"

#include <nlohmann/json.hpp>

namespace Modules::Max {

const char* ToString(MaxAdCallback value) {
    switch (value) {
        case MaxAdCallback::Loaded: return "Loaded";
        case MaxAdCallback::LoadFailed: return "LoadFailed";
        case MaxAdCallback::Displayed: return "Displayed";
        case MaxAdCallback::DisplayFailed: return "DisplayFailed";
        case MaxAdCallback::Clicked: return "Clicked";
        case MaxAdCallback::Hidden: return "Hidden";
        case MaxAdCallback::RevenuePaid: return "RevenuePaid";
        case MaxAdCallback::RewardReceived: return "RewardReceived";
    }
    return "Unknown";
}

// The worker starts inside the initialiser list, which works because thread_ is the last member
// declared: the mutex, queue and flags that Run reads exist by then. Keep it last.
ScriptedMaxSdk::ScriptedMaxSdk() : thread_([this] { Run(); }) {}

ScriptedMaxSdk::~ScriptedMaxSdk() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        // Work still queued is dropped without running; only an item already taken by the worker
        // finishes before the join returns.
        due_.clear();
    }
    wake_.notify_all();
    thread_.join();
}

std::shared_ptr<ScriptedMaxSdk> ScriptedMaxSdk::MakeDesktopDefault() {
    auto sdk = std::make_shared<ScriptedMaxSdk>();
    UnitScript noFill;
    noFill.fill = false;
    // With no fill, each load of an unscripted unit answers LoadFailed and each show answers
    // DisplayFailed.
    sdk->SetDefaultUnitScript(noFill);
    sdk->ScriptConsent(ConsentScript{});
    return sdk;
}

void ScriptedMaxSdk::ScriptUnit(const std::string& adUnitId, UnitScript script) {
    std::lock_guard lock(mutex_);
    // Replaces the whole state, so the load count restarts at 0 and failuresBeforeFill applies
    // afresh.
    units_[adUnitId] = UnitState{std::move(script), 0};
}

void ScriptedMaxSdk::ScriptConsent(ConsentScript script) {
    std::lock_guard lock(mutex_);
    consent_ = std::move(script);
}

void ScriptedMaxSdk::SetDefaultUnitScript(UnitScript script) {
    std::lock_guard lock(mutex_);
    // Affects only units not seen so far, since Unit copies this script into a unit's state on
    // first use.
    defaultUnit_ = std::move(script);
}

ScriptedMaxSdk::Record ScriptedMaxSdk::Recorded() const {
    std::lock_guard lock(mutex_);
    return record_;
}

void ScriptedMaxSdk::Note(std::string call) {
    std::lock_guard lock(mutex_);
    record_.calls.push_back(std::move(call));
}

void ScriptedMaxSdk::Post(double delaySeconds, std::function<void()> work) {
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        auto due = std::chrono::steady_clock::now() +
                   std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(delaySeconds));
        // Entries with an equal due time keep their insertion order in a multimap, so callbacks
        // posted with no delay run in the order they were posted.
        due_.emplace(due, std::move(work));
    }
    // The worker may be sleeping until a later entry, so it has to wake and look at the front
    // again. WaitIdle waits on the same condition variable, hence notify_all.
    wake_.notify_all();
}

void ScriptedMaxSdk::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        if (stopping_) return;
        if (due_.empty()) {
            wake_.wait(lock);
            continue;
        }
        auto first = due_.begin();
        // A copy: the entry may go (a stop clears the list) while this waits.
        const auto due = first->first;
        if (due > std::chrono::steady_clock::now()) {
            // Looping after the wait covers early wake-ups: a stop, a spurious wake or a newly
            // posted entry that is due sooner.
            wake_.wait_until(lock, due);
            continue;
        }
        std::function<void()> work = std::move(first->second);
        due_.erase(first);
        // Raised before the lock is released; otherwise WaitIdle could see an empty queue and
        // report idle while the work is still running.
        ++running_;
        // The mutex is not recursive, and a listener may call straight back into a load or show
        // that locks it.
        lock.unlock();
        work();
        lock.lock();
        --running_;
        wake_.notify_all();
    }
}

bool ScriptedMaxSdk::WaitIdle(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    // Gives false if the limit passes first. With the 50 ms margin, an entry due in 2 s counts as
    // idle, while one due in 20 ms keeps this waiting.
    return wake_.wait_for(lock, limit, [this] {
        if (running_ > 0) return false;
        // Work that is not due yet (a long load delay) does not count.
        return due_.empty() || due_.begin()->first > std::chrono::steady_clock::now() + std::chrono::milliseconds(50);
    });
}

void ScriptedMaxSdk::Deliver(MaxAdFormat format, MaxAdCallback callback, const std::string& adUnitId,
                             const std::string& json) {
    // Bypasses the scripts: no load is counted, no call is recorded and the JSON is passed on
    // unchecked.
    Post(0.0, [this, format, callback, adUnitId, json] { Raise(format, callback, adUnitId, json); });
}

void ScriptedMaxSdk::Raise(MaxAdFormat format, MaxAdCallback callback, const std::string& adUnitId,
                           const std::string& json) {
    onAdEvent_.Invoke(format, callback, adUnitId, json);
}

void ScriptedMaxSdk::SetSdkKey(const std::string& sdkKey) {
    std::lock_guard lock(mutex_);
    record_.sdkKey = sdkKey;
}

void ScriptedMaxSdk::InitializeSdk() {
    ConsentScript consent;
    {
        std::lock_guard lock(mutex_);
        ++record_.initializations;
        consent = consent_;
    }
    // The call is already counted, but configured_ stays as it was, so a first initialisation
    // without a report leaves the country code empty.
    if (!consent.reportsInitialization) return;
    nlohmann::json configuration = {{"consentFlowUserGeography", static_cast<int>(consent.geography)},
                                    {"countryCode", consent.countryCode}};
    Post(0.0, [this, text = configuration.dump()] {
        {
            std::lock_guard lock(mutex_);
            // Set before the event is raised, so a listener that asks for the country code gets
            // it.
            configured_ = true;
        }
        onSdkInitialized_.Invoke(text);
    });
}

void ScriptedMaxSdk::SetHasUserConsent(bool hasUserConsent) {
    std::lock_guard lock(mutex_);
    record_.hasUserConsent = hasUserConsent;
}

void ScriptedMaxSdk::SetTargetingKeywords(const std::vector<std::string>& keywords) {
    std::lock_guard lock(mutex_);
    record_.keywords = keywords;
}

std::string ScriptedMaxSdk::ConfigurationCountryCode() const {
    std::lock_guard lock(mutex_);
    // Reads the current consent script, not the one reported at initialisation, so a later
    // ScriptConsent changes the answer.
    return configured_ ? consent_.countryCode : std::string();
}

void ScriptedMaxSdk::ShowMediationDebugger() {
    std::lock_guard lock(mutex_);
    ++record_.debuggerOpens;
}

ScriptedMaxSdk::UnitState& ScriptedMaxSdk::Unit(const std::string& adUnitId) {
    auto found = units_.find(adUnitId);
    // The reference returned points into the map and stays valid when other units are added, but
    // its contents may be used only while the caller holds the mutex.
    if (found == units_.end()) found = units_.emplace(adUnitId, UnitState{defaultUnit_, 0}).first;
    return found->second;
}

void ScriptedMaxSdk::Load(MaxAdFormat format, const std::string& adUnitId) {
    UnitScript script;
    bool fails = false;
    {
        std::lock_guard lock(mutex_);
        UnitState& unit = Unit(adUnitId);
        script = unit.script;
        // The count is compared before it is raised: with failuresBeforeFill 2, the loads that see
        // 0 and 1 fail and the third, which sees 2, fills.
        fails = !script.fill || unit.loads < script.failuresBeforeFill;
        ++unit.loads;
    }
    if (fails) {
        nlohmann::json error = {{"message", script.failureMessage}, {"adLoadFailureInfo", script.failureDetail}};
        Post(script.loadDelaySeconds, [this, format, adUnitId, text = error.dump()] {
            Raise(format, MaxAdCallback::LoadFailed, adUnitId, text);
        });
        return;
    }
    // The info is built now, not when the delay ends, and its placement is empty because a load
    // has none.
    Post(script.loadDelaySeconds, [this, format, adUnitId, info = AdInfo(adUnitId, script, "")] {
        Raise(format, MaxAdCallback::Loaded, adUnitId, info);
    });
}

std::string ScriptedMaxSdk::AdInfo(const std::string& adUnitId, const UnitScript& script,
                                   const std::string& placement) const {
    nlohmann::json info = {{"adUnitIdentifier", adUnitId}, {"networkName", script.networkName}, {"placement", placement}};
    if (script.creativeIdentifier) info["creativeIdentifier"] = *script.creativeIdentifier;
    if (script.networkPlacement) info["networkPlacement"] = *script.networkPlacement;
    nlohmann::json waterfall = nlohmann::json::object();
    if (script.waterfallName) waterfall["name"] = *script.waterfallName;
    if (script.waterfallTestName) waterfall["testName"] = *script.waterfallTestName;
    // Present even when both names are left out, then as an empty object.
    info["waterfallInfo"] = waterfall;
    // The revenue goes in as scripted, even when it is no valid number.
    std::string text = info.dump();
    // Removes the closing brace so that the revenue can be appended as raw text, giving for
    // example ,"revenue":0.0125} at the end. The comma is correct because the object has members
    // by now. A text such as NaN passes through unquoted, which a strict JSON parser rejects.
    text.pop_back();
    return text + ",\"revenue\":" + script.revenueJson + "}";
}

void ScriptedMaxSdk::Show(MaxAdFormat format, const std::string& adUnitId, const std::string& placement) {
    UnitScript script;
    bool displayFailure = false;
    {
        std::lock_guard lock(mutex_);
        UnitState& unit = Unit(adUnitId);
        script = unit.script;
        displayFailure = unit.script.displayFailure || !unit.script.fill;
        // The failure is used up by this show, even when playsShows is false and no callback
        // follows. A unit without fill still fails on each show.
        unit.script.displayFailure = false;
    }
    if (!script.playsShows) return;
    if (displayFailure) {
        nlohmann::json error = {{"message", "Display failed"}, {"adLoadFailureInfo", "scripted"}};
        Post(0.0, [this, format, adUnitId, text = error.dump()] {
            Raise(format, MaxAdCallback::DisplayFailed, adUnitId, text);
        });
        return;
    }
    const std::string info = AdInfo(adUnitId, script, placement);
    const bool rewarded = format == MaxAdFormat::Rewarded;
    // The whole sequence is one work item, so no other queued callback can come between its steps.
    // No earlier load is required, and Clicked is not raised here; a script can produce it through
    // Deliver.
    Post(0.0, [this, format, adUnitId, info, rewarded, reward = script.reward] {
        Raise(format, MaxAdCallback::Displayed, adUnitId, info);
        Raise(format, MaxAdCallback::RevenuePaid, adUnitId, info);
        if (rewarded && reward == RewardOrder::BeforeHide) Raise(format, MaxAdCallback::RewardReceived, adUnitId, info);
        Raise(format, MaxAdCallback::Hidden, adUnitId, info);
        if (rewarded && reward == RewardOrder::AfterHide) Raise(format, MaxAdCallback::RewardReceived, adUnitId, info);
    });
}

void ScriptedMaxSdk::LoadRewardedAd(const std::string& adUnitId) {
    // Noted before the load is posted, so the record holds the request by the time its answer
    // arrives.
    Note("LoadRewardedAd " + adUnitId);
    Load(MaxAdFormat::Rewarded, adUnitId);
}

void ScriptedMaxSdk::ShowRewardedAd(const std::string& adUnitId, const std::string& placement) {
    Note("ShowRewardedAd " + adUnitId + " " + placement);
    Show(MaxAdFormat::Rewarded, adUnitId, placement);
}

void ScriptedMaxSdk::LoadInterstitial(const std::string& adUnitId) {
    Note("LoadInterstitial " + adUnitId);
    Load(MaxAdFormat::Interstitial, adUnitId);
}

void ScriptedMaxSdk::ShowInterstitial(const std::string& adUnitId, const std::string& placement) {
    Note("ShowInterstitial " + adUnitId + " " + placement);
    Show(MaxAdFormat::Interstitial, adUnitId, placement);
}

void ScriptedMaxSdk::SetBannerWidth(const std::string& adUnitId, int width) {
    Note("SetBannerWidth " + adUnitId + " " + std::to_string(width));
}

void ScriptedMaxSdk::SetBannerExtraParameter(const std::string& adUnitId, const std::string& key,
                                             const std::string& value) {
    Note("SetBannerExtraParameter " + adUnitId + " " + key + "=" + value);
}

void ScriptedMaxSdk::CreateBanner(const std::string& adUnitId, MaxBannerPosition position) {
    Note("CreateBanner " + adUnitId + " " + std::to_string(static_cast<int>(position)));
    // Creating a banner is what triggers its load; showing or hiding it afterwards only adds to
    // the record.
    Load(MaxAdFormat::Banner, adUnitId);
}

void ScriptedMaxSdk::ShowBanner(const std::string& adUnitId) { Note("ShowBanner " + adUnitId); }

void ScriptedMaxSdk::HideBanner(const std::string& adUnitId) { Note("HideBanner " + adUnitId); }

bool ScriptedMaxSdk::HasSupportedCmp() const {
    std::lock_guard lock(mutex_);
    return consent_.hasSupportedCmp;
}

void ScriptedMaxSdk::ShowCmpForExistingUser(CmpCompletion completion) {
    ConsentScript consent;
    {
        std::lock_guard lock(mutex_);
        ++record_.cmpShows;
        consent = consent_;
    }
    // Posted even when the answer is known, so the completion does not run inside the caller's own
    // call.
    Post(0.0, [completion = std::move(completion), consent] {
        if (consent.dialogAnswer) {
            consent.dialogAnswer(completion);
            return;
        }
        completion(consent.dialogError);
    });
}

std::optional<bool> ScriptedMaxSdk::GetAdditionalConsentStatus(int vendorId) const {
    std::lock_guard lock(mutex_);
    const_cast<Record&>(record_).vendorLookups.push_back(vendorId);
    auto found = consent_.vendorConsent.find(vendorId);
    // An unlisted vendor gives no value, which differs from a listed refusal (false). The lookup
    // is recorded in both cases.
    if (found == consent_.vendorConsent.end()) return std::nullopt;
    return found->second;
}

void ScriptedMaxSdk::SetDataProcessingOptions(const std::vector<std::string>& options, std::optional<int> country,
                                              std::optional<int> state) {
    std::lock_guard lock(mutex_);
    // Tells a call with empty options apart from no call at all.
    record_.dataProcessingSet = true;
    record_.dataProcessingOptions = options;
    record_.dataProcessingCountry = country;
    record_.dataProcessingState = state;
}

}  // namespace Modules::Max
