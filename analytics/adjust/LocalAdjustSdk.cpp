/*
 * Imitates the Adjust SDK by turning calls into JSON lines, which go through Write, where the
 * consent gate and the common fields are applied. One mutex guards consent, start state, adid and
 * session parameters. It is not recursive and Write takes it too, so the public methods change
 * state in a scope of their own and call Write after that scope has closed.
 */
#include "analytics/adjust/LocalAdjustSdk.h"

#include "analytics/AnalyticsClock.h"
#include "engine/os/Crypto.h"

namespace Modules::Adjust {

using Json = nlohmann::ordered_json;

namespace {
// Makes a list with one object per parameter; level = 3 becomes {"name": "level", "type":
// "string", "value": "3"}. No parameters give an empty array, not null.
Json TextParameters(const General::Abstraction::EventParameters& parameters) {
    Json list = Json::array();
    for (const auto& [key, value] : parameters) list.push_back(Json{{"name", key}, {"type", "string"}, {"value", value}});
    return list;
}
}  // namespace

LocalAdjustSdk::LocalAdjustSdk(std::chrono::milliseconds adidDelay, General::IClock* clock)
    : sink_(SinkPath), adidDelay_(adidDelay), clock_(clock ? clock : &General::IClock::Default()) {}

// Tokens of four characters or fewer are masked completely, since showing the last four would
// reveal them whole. For example abcdef12 becomes ****ef12, and abc becomes ***.
std::string LocalAdjustSdk::MaskToken(const std::string& token) {
    if (token.size() <= 4) return std::string(token.size(), '*');
    return std::string(token.size() - 4, '*') + token.substr(token.size() - 4);
}

void LocalAdjustSdk::Write(const char* op, const std::string& name, Json extra, bool always) {
    Json line{{"op", op}, {"name", name}};
    {
        std::lock_guard lock(mutex_);
        // Without consent the line is dropped, not queued, so calls made earlier do not appear
        // once consent arrives.
        if (!consent_ && !always) return;
        // The default extra is null and adds nothing. The fields user_id, consent and time are set
        // after this merge, so they win over equal keys in extra.
        if (extra.is_object())
            for (auto& [key, value] : extra.items()) line[key] = value;
        const bool adidKnown = started_ && clock_->Now() >= adidDue_;
        line["user_id"] = adidKnown ? adid_ : std::string();
        line["consent"] = consent_;
    }
    line["time"] = Analytics::AnalyticsClock::FormatIso(Analytics::AnalyticsClock::UtcNow());
    sink_.Append(line);
}

void LocalAdjustSdk::AddSessionCallbackParameter(const std::string& key, const std::string& value) {
    {
        std::lock_guard lock(mutex_);
        // The value is kept even when the line below is dropped for lack of consent; a later start
        // line still lists it.
        sessionParameters_.insert_or_assign(key, value);
    }
    Write("add_session_callback_parameter", key, Json{{"value", value}});
}

void LocalAdjustSdk::Start(const AdjustConfig& config) {
    Json session;
    {
        std::lock_guard lock(mutex_);
        // Only the first start draws an id and sets its due time. A repeated start writes another
        // line but keeps both.
        if (!started_) {
            started_ = true;
            adidDue_ = clock_->Now() + adidDelay_;
            // The id exists from here on but stays hidden until adidDue_. With the default delay
            // of 500 ms, Adid returns an empty string at 499 ms and the 32 hex characters at 500
            // ms.
            adid_ = loom::Crypto::Hex(loom::Crypto::RandomBytes(16));
        }
        session = TextParameters(sessionParameters_);
    }
    Write("start", "", Json{{"app_token", MaskToken(config.appToken)},
                           {"environment", config.environment},
                           {"allow_suppress_log_level", config.allowSuppressLogLevel},
                           {"log_level", config.logLevel},
                           {"url_strategy", config.urlStrategy},
                           {"send_in_background", config.sendInBackground},
                           {"session_params", std::move(session)}});
}

void LocalAdjustSdk::TrackEvent(const std::string& eventToken,
                                const General::Abstraction::EventParameters& callbackParameters) {
    Write("track_event", eventToken, Json{{"params", TextParameters(callbackParameters)}});
}

void LocalAdjustSdk::TrackAdRevenue(const AdjustAdRevenue& record) {
    Write("track_ad_revenue", record.source, Json{{"revenue", record.revenue},
                                                  {"currency", record.currency},
                                                  {"network", record.network},
                                                  {"unit", record.unit},
                                                  {"placement", record.placement},
                                                  {"params", TextParameters(record.callbackParameters)}});
}

void LocalAdjustSdk::SetMeasurementConsent(bool consent) {
    {
        std::lock_guard lock(mutex_);
        // Stored before the line is written, so its "consent" field already shows the new value.
        consent_ = consent;
    }
    // The last argument passes the consent gate; otherwise a refusal would leave no trace.
    Write("set_measurement_consent", "", Json{{"value", consent}}, true);
}

std::string LocalAdjustSdk::Adid() {
    std::lock_guard lock(mutex_);
    return started_ && clock_->Now() >= adidDue_ ? adid_ : std::string();
}

std::optional<AdjustAttribution> LocalAdjustSdk::Attribution() {
    std::lock_guard lock(mutex_);
    // Before the start there is no attribution, which lets a caller tell "not yet known" from an
    // organic install.
    if (!started_) return std::nullopt;
    return AdjustAttribution{"Organic", ""};
}

void LocalAdjustSdk::OnPause() { Write("on_pause", ""); }
void LocalAdjustSdk::OnResume() { Write("on_resume", ""); }

}  // namespace Modules::Adjust
