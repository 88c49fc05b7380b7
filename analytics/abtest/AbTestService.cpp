/*
 * Starts the A/B test service and answers for its data afterwards. InitializeService resolves the
 * settings, Initialize launches InitializeAsync and reports its end, and InitializeAsync loads the
 * stored record, requests the manifest, fills the settings' test-data objects and saves the record
 * if it was modified. The status moves from None to Starting to Ready and never back, so one
 * object can be started once. The record is read lazily by LoadRecord and then shared by the
 * start, SetManifest and LoadServiceData. Until a start has supplied settings, TestsData is empty
 * and SetTestsData does nothing.
 */
#include "analytics/abtest/AbTestService.h"

#include <algorithm>
#include <fstream>

#include "core/contracts/abtest/AbTestDataFields.h"
#include "core/ioc/IServiceContainer.h"
#include "core/state/DataStateService.h"
#include "core/system/CancellationToken.h"
#include "core/system/Exceptions.h"
#include "core/system/Object.h"
#include "engine/os/Log.h"
#include "engine/runtime/MainThreadQueue.h"

namespace AbTest {

using Modules::General::CancellationTokenSource;
using Modules::General::DataStateService;
using Modules::General::Task;
namespace Abs = Modules::General::Abstraction;

// One event for all service objects, both the one from Instance() and any other, created on first
// use.
Modules::General::Event<void()>& AbTestService::OnAbTestServiceInitialized() {
    static Modules::General::Event<void()> event;
    return event;
}

namespace {
std::unique_ptr<AbTestService>& InstanceSlot() {
    static std::unique_ptr<AbTestService> instance;
    return instance;
}

// Merges `from` into `into`: lists as a union (the elements `into` lacks appended in order), objects
// member by member, anything else replaced.
void MergeDump(nlohmann::json& into, const nlohmann::json& from) {
    // Lists [1,2] and [2,3] merge to [1,2,3]. Objects recurse for keys both sides have, so nested
    // lists are joined too. When the two kinds differ, such as a list and a number, the later
    // value replaces the earlier.
    if (into.is_object() && from.is_object()) {
        for (auto it = from.begin(); it != from.end(); ++it) {
            auto found = into.find(it.key());
            if (found == into.end()) into[it.key()] = it.value();
            else MergeDump(*found, it.value());
        }
    } else if (into.is_array() && from.is_array()) {
        for (const auto& element : from)
            if (std::find(into.begin(), into.end(), element) == into.end()) into.push_back(element);
    } else {
        into = from;
    }
}
}  // namespace

AbTestService& AbTestService::Instance() {
    auto& slot = InstanceSlot();
    if (!slot) slot = std::make_unique<AbTestService>();
    return *slot;
}

// Destroys the object, so a reference taken earlier from Instance() must not be used afterwards.
void AbTestService::ResetInstanceForTesting() { InstanceSlot().reset(); }

bool AbTestService::DumpTestsData(const std::filesystem::path& path, const std::vector<std::shared_ptr<Abs::IAbTestData>>& objects) {
    using Modules::General::Abstraction::AbTestDataFieldsAttribute;
    nlohmann::json merged = nlohmann::json::object();
    for (const auto& data : objects) {
        if (!data) continue;
        // The property record is looked up on the object's runtime type, since the pointers here
        // are only of the interface type.
        const Modules::General::Type* type = Modules::General::ObjectOf(data).GetType();
        const auto* fields = type ? type->GetAttribute<AbTestDataFieldsAttribute>() : nullptr;
        if (!fields) continue;
        nlohmann::json object = nlohmann::json::object();
        for (const auto& field : fields->fields) field.encode(*data, object);
        // Each object is encoded on its own and merged afterwards, which lets lists of the same
        // name from two objects join.
        MergeDump(merged, object);
    }
    // Append mode keeps what the file held: two calls leave two JSON texts back to back, not one
    // document. With no usable objects, "{}" is still written.
    std::ofstream out(path, std::ios::binary | std::ios::app);
    out << merged.dump();
    // The flush pushes buffered bytes out before the stream is tested, so a late write error is
    // noticed. A file that could not be opened fails the same test.
    out.flush();
    if (!out) {
        loom::Log::Error("[ABTest] The test data could not be written to " + path.string());
        return false;
    }
    return true;
}

// The map is built anew on each call; adding or removing entries in it does not alter the
// settings. SetTestsData is the way back.
AbTestService::TestsDataMap AbTestService::TestsData() const {
    TestsDataMap map;
    if (settings_)
        for (const auto& entry : settings_->TestsData().Entries()) map[entry.type] = entry.data;
    return map;
}

void AbTestService::SetTestsData(TestsDataMap value) {
    if (!settings_) return;
    // Goes entry by entry, so types missing from `value` keep the object they have.
    for (const auto& [type, data] : value)
        if (type) settings_->TestsData().Set(*type, data);
}

bool AbTestService::ShouldUseTestUrl() const { return DataStateService::Instance()->Get<bool>(TestUrlToggleState, false); }
void AbTestService::SetShouldUseTestUrl(bool value) { DataStateService::Instance()->Set<bool>(TestUrlToggleState, value); }

std::shared_ptr<Abs::IAbTestData> AbTestService::GetTestDataByType(const Modules::General::Type& type) {
    // Refuses before the start has ended, when the objects may not yet hold the manifest's values.
    // After a failed start the service is ready too, and the objects are returned as they are.
    if (!IsReady()) throw Modules::General::InvalidOperationException("The service is not ready.");
    if (settings_)
        for (const auto& entry : settings_->TestsData().Entries())
            if (entry.type && entry.data && type.IsAssignableFrom(*entry.type)) return entry.data;
    throw Modules::General::KeyNotFoundException("Test data of type '" + type.FullName() +
                                                 "' does not exist in the collection.");
}

// Reads the stored text once and keeps the record. All callers share that one object, and a later
// change to the stored text is not seen until ResetAbTestData drops it.
std::shared_ptr<AbTestServiceData> AbTestService::LoadRecord() {
    if (!serviceData_)
        serviceData_ = AbTestServiceData::FromText(DataStateService::Instance()->Get<std::string>(AbServiceDataStorage, ""));
    return serviceData_;
}

std::shared_ptr<Abs::IAbTestServiceData> AbTestService::LoadServiceData() { return LoadRecord(); }

void AbTestService::SaveServiceData(const AbTestServiceData& data) {
    DataStateService::Instance()->Set<std::string>(AbServiceDataStorage, data.ToJson().dump());
}

void AbTestService::SetManifest(std::shared_ptr<Abs::IAbTestManifestModel> model, const std::string& groupName,
                                const nlohmann::json& groupData, const std::string& eTag) {
    // Starts from an empty manifest, so nothing of the former one is carried over: without a
    // model, the stored configuration values and version become null.
    ApiClient::V2::AbTestManifest manifest;
    manifest.abTestGroupName = groupName;
    manifest.abTestData = groupData.is_object() ? groupData : nlohmann::json(nullptr);
    if (model && model->RemoteConfig()) {
        manifest.remoteConfigData = model->RemoteConfig()->Data();
        // Version() turns an absent version into "", so the stored version is an empty text here,
        // not null.
        manifest.remoteConfigVersion = model->RemoteConfig()->Version();
    }
    if (ApiClient::V2::ApiClient::IsUsableETag(eTag)) manifest.eTag = eTag;
    auto record = LoadRecord();
    record->SetManifestVersion(ApiClient::V2::AbTestManifest::FormatVersion);
    record->SetManifestData(manifest.ToJson());
    // Saved at once, whatever IsModified says.
    SaveServiceData(*record);
    // Fields the new manifest does not name keep the values of an earlier fill.
    if (settings_) manifest.PopulateTestsData(settings_->TestsData());
}

void AbTestService::ResetAbTestData() {
    auto state = DataStateService::Instance();
    state->Remove(AbServiceDataStorage);
    state->Remove(ApiClient::V2::ApiClient::AbTestManifestStorage);
    // Without dropping the cached record, the next save would write the removed manifest back.
    // Test-data objects already filled keep their values.
    serviceData_.reset();
}

void AbTestService::InitializeService(Modules::General::Ioc::IServiceContainer& container,
                                      CompleteCallback onCompleteCallback, ErrorCallback onErrorCallback) {
    std::shared_ptr<IAbTestServiceSettings> settings;
    try {
        // A throwing container leaves `settings` null, so it ends in the same failure branch as a
        // missing registration.
        settings = container.GetService<IAbTestServiceSettings>();
    } catch (const std::exception& error) {
        loom::Log::Error(std::string("[ABTest] Settings could not be resolved: ") + error.what());
    }
    if (!settings) {
        loom::Log::Error("[ABTest] No A/B test service settings are registered.");
        // Only the error callback runs here: no completion callback, no event, and the status
        // stays None, so a later call can still start the service.
        if (onErrorCallback) onErrorCallback(this, Modules::General::InitializationStatus::Failed);
        return;
    }
    Initialize(std::move(settings), std::move(onCompleteCallback));
}

void AbTestService::Initialize(std::shared_ptr<IAbTestServiceSettings> settings, std::function<void()> callback) {
    Task<> start;
    try {
        start = InitializeAsync(std::move(settings));
    } catch (...) {
        // An exception thrown by the call itself becomes a failed task, so every outcome takes the
        // one reporting path below.
        start = Task<>::FromException(std::current_exception());
    }
    running_ = start;
    // Chosen now, on the caller's thread. A start from the main thread reports back through its
    // queue; from another thread the report runs wherever the task completes.
    loom::MainThreadQueue* context = loom::MainThreadQueue::IsMainThread() ? &loom::MainThreadQueue::Shared() : nullptr;
    start.ContinueWith([context, callback = std::move(callback)](const Task<>& done) {
        // `done` is copied because the posted function may run after the reference has expired. It
        // does not capture the service object.
        auto finish = [done, callback] {
            if (done.IsFaulted()) {
                try {
                    std::rethrow_exception(done.Exception());
                } catch (const std::exception& error) {
                    loom::Log::Error(std::string("[ABTest] The A/B test service start failed: ") + error.what());
                } catch (...) {
                    loom::Log::Error("[ABTest] The A/B test service start failed.");
                }
            } else if (done.IsCanceled()) {
                loom::Log::Error("[ABTest] The A/B test service start was cancelled.");
            }
            // The caller's callback runs before the event's handlers, and both also run after a
            // failed or cancelled start, which is merely logged.
            if (callback) callback();
            OnAbTestServiceInitialized().Invoke();
        };
        if (context) context->Post(finish);
        else finish();
    });
}

// The body uses the service's members after the wait, so the service must outlive the returned
// task.
Task<> AbTestService::InitializeAsync(std::shared_ptr<IAbTestServiceSettings> settings) {
    if (status_ != AbTestServiceStatus::None)
        throw Modules::General::InvalidOperationException("Service is already running or starting.");
    // Set before the first wait, so a second call made while the request is under way is turned
    // away.
    status_ = AbTestServiceStatus::Starting;
    settings_ = settings;
    std::shared_ptr<AbTestServiceData> record;
    try {
        apiClient_ = settings->CreateApiClient();
        record = LoadRecord();
        std::shared_ptr<ApiClient::V2::AbTestManifest> manifest;
        {
            CancellationTokenSource limit;
            const std::int32_t seconds = settings->ManifestRequestingTimeout();
            // Widened before multiplying: 3,000,000 seconds are 3,000,000,000 ms, more than 32
            // bits hold. Zero or less means no time limit.
            if (seconds > 0) limit.CancelAfter(static_cast<std::int64_t>(seconds) * 1000);
            try {
                if (apiClient_) manifest = co_await apiClient_->RequestAbTestManifestAsync(record, limit.Token());
                if (auto* client = dynamic_cast<ApiClient::V2::ApiClient*>(apiClient_.get()))
                    remoteManifestModel_ = client->RemoteManifestModel();
            } catch (const std::exception& error) {
                loom::Log::Error(std::string("[ABTest] The manifest request failed: ") + error.what());
                manifest.reset();
            }
            limit.Cancel();
        }
        // Filled before the status becomes Ready, so GetTestDataByType does not hand out objects
        // still waiting for their values.
        if (manifest) manifest->PopulateTestsData(settings->TestsData());
        if (record->IsModified()) SaveServiceData(*record);
    } catch (...) {
        // Ready even after a failure, so lookups work with the values at hand; the rethrow lets
        // Initialize log the cause.
        status_ = AbTestServiceStatus::Ready;
        throw;
    }
    status_ = AbTestServiceStatus::Ready;
}

}  // namespace AbTest
