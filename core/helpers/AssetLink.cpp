/*
 * Turns a GUID or path into the names needed to load a packaged asset, then loads it as a resource
 * or as a streaming request. The folder found in the full path picks the branch, and the resource
 * test comes first. Loaded state is simply whether one of two shared pointers is set, so the
 * getters load on demand and Load does nothing when either is present. Asynchronous loads finish
 * in a routine that first checks a per-link flag, because the link may have been destroyed while
 * waiting.
 */
#include "core/helpers/AssetLink.h"

#include "core/helpers/AsyncOperationExtension.h"
#include "core/helpers/CustomDebug.h"
#include "core/helpers/GUIDMapper.h"
#include "core/helpers/PathUtils.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Templates.h"

namespace Modules::General {

namespace {
std::string MissingFile(const std::string& path) { return "Cannot read the streaming asset " + path; }
}  // namespace

// ---- StreamingRequest ----

std::shared_ptr<StreamingRequest> StreamingRequest::Read(std::string_view relativePath) {
    auto request = std::make_shared<StreamingRequest>();
    request->path_ = std::string(relativePath);
    request->text_ = loom::Resources::LoadStreamingAsset(relativePath);
    if (!request->text_) request->error_ = MissingFile(request->path_);
    request->done_ = true;
    return request;
}

std::shared_ptr<StreamingRequest> StreamingRequest::Start(std::string_view relativePath) {
    auto request = std::make_shared<StreamingRequest>();
    request->path_ = std::string(relativePath);
    request->pending_ = loom::Resources::LoadTextAsync("StreamingAssets/" + request->path_);
    return request;
}

// Pulls the result from the engine's request into this object, at most once. Nothing notifies the
// request of completion, so each reader calls this first; that is why it is const and the result
// fields are mutable. A request made by Read is already done and returns at the first test.
void StreamingRequest::Settle() const {
    if (done_ || !pending_ || !pending_->IsDone()) return;
    text_ = pending_->Text();
    if (!text_) error_ = MissingFile(path_);
    done_ = true;
}

bool StreamingRequest::IsDone() const {
    Settle();
    return done_;
}

const std::string& StreamingRequest::Error() const {
    Settle();
    return error_;
}

const std::optional<std::string>& StreamingRequest::Text() const {
    Settle();
    return text_;
}

void StreamingRequest::Dispose() {
    disposed_ = true;
    text_.reset();
}

// ---- AssetLink ----

AssetLink::AssetLink() : alive_(std::make_shared<bool>(true)) {}

AssetLink::AssetLink(std::string path) : fullPath(std::move(path)), alive_(std::make_shared<bool>(true)) {}

// A virtual call inside a constructor runs AssetLink's own SetAsset, even when a derived class
// overrides it.
AssetLink::AssetLink(loom::Object* asset) : alive_(std::make_shared<bool>(true)) { SetAsset(asset); }

// Loaded objects are shared with the source, but the alive flag is new: sharing it would let the
// death of one link cancel the pending loads of the other.
AssetLink::AssetLink(const AssetLink& other)
    : assetGUID(other.assetGUID),
      fullPath(other.fullPath),
      resourcePath(other.resourcePath),
      name(other.name),
      streamingAssetPath(other.streamingAssetPath),
      cachedWWWStreamingAssetPath(other.cachedWWWStreamingAssetPath),
      loadedAsset(other.loadedAsset),
      loadedWWW(other.loadedWWW),
      alive_(std::make_shared<bool>(true)) {}

// The alive flag is left alone, since loads already started by this link hold it and this object
// lives on.
AssetLink& AssetLink::operator=(const AssetLink& other) {
    if (this == &other) return *this;
    assetGUID = other.assetGUID;
    fullPath = other.fullPath;
    resourcePath = other.resourcePath;
    name = other.name;
    streamingAssetPath = other.streamingAssetPath;
    cachedWWWStreamingAssetPath = other.cachedWWWStreamingAssetPath;
    loadedAsset = other.loadedAsset;
    loadedWWW = other.loadedWWW;
    return *this;
}

AssetLink::~AssetLink() { *alive_ = false; }

void AssetLink::SetAsset(loom::Object*) {}

const std::string& AssetLink::FullPath() {
    // The GUID is looked up only while no path is set, so a link built from a path does not
    // consult the map here.
    if (!fullPath) fullPath = GUIDMapper::GUIDToAssetPath(assetGUID);
    return *fullPath;
}

const std::string& AssetLink::Name() {
    if (!name) {
        const std::string stem = PathUtils::RemovePathExtension(FullPath());
        const std::size_t slash = stem.rfind('/');
        name = slash == std::string::npos ? stem : stem.substr(slash + 1);
    }
    return *name;
}

// Takes what follows the first "Resources/" and drops the extension: in
// "Assets/Resources/UI/Panel.prefab" the folder is at 7, the rest starts at 17, and the result is
// "UI/Panel". An empty string is stored when the folder is absent; it means "not a resource",
// while an unset optional means "not worked out yet".
const std::string& AssetLink::ResourcePath() {
    if (!resourcePath) {
        const std::string& path = FullPath();
        const std::size_t at = path.find(RESOURCE_FOLDER);
        resourcePath = at == std::string::npos
                           ? std::string()
                           : PathUtils::RemovePathExtension(path.substr(at + std::string_view(RESOURCE_FOLDER).size()));
    }
    return *resourcePath;
}

// Unlike the resource path this keeps the extension: "Assets/StreamingAssets/cfg/a.json" gives
// "cfg/a.json".
std::string AssetLink::StreamingRelativePath() {
    const std::string& path = FullPath();
    const std::size_t at = path.find(STREAMING_ASSETS_FOLDER);
    return at == std::string::npos ? std::string() : path.substr(at + std::string_view(STREAMING_ASSETS_FOLDER).size());
}

const std::string& AssetLink::StreamingAssetPath() {
    if (!streamingAssetPath) {
        const std::string& path = FullPath();
        streamingAssetPath = path.find(STREAMING_ASSETS_FOLDER) == std::string::npos
                                 ? std::string()
                                 : PathUtils::AppendPathComponent(PathUtils::GetDataRoot(), StreamingRelativePath());
    }
    return *streamingAssetPath;
}

const std::string& AssetLink::CachedWWWStreamingAssetPath() {
    if (!cachedWWWStreamingAssetPath) {
        const std::string& path = StreamingAssetPath();
        // An empty path stays empty instead of being given prefixes, so emptiness still tells
        // callers that this is no streaming asset.
        cachedWWWStreamingAssetPath =
            path.empty() ? std::string() : PathUtils::AppendWwwJarPrefix(PathUtils::AppendWwwFilePrefix(path));
    }
    return *cachedWWWStreamingAssetPath;
}

bool AssetLink::IsLoaded() const { return loadedAsset != nullptr || loadedWWW != nullptr; }

namespace {
// A registered template wins over a text asset of the same path, and only its path is stored. Null
// means neither exists, which leaves the link unloaded.
std::shared_ptr<const LoadedAsset> LoadResource(const std::string& path) {
    if (loom::Templates::IsRegistered(path)) return std::make_shared<LoadedAsset>(LoadedAsset{path, true, {}});
    if (auto text = loom::Resources::LoadText(path)) return std::make_shared<LoadedAsset>(LoadedAsset{path, false, std::move(*text)});
    return nullptr;
}
}  // namespace

void AssetLink::ClearWWW() {
    if (loadedWWW) loadedWWW->Dispose();
    loadedWWW.reset();
}

void AssetLink::Load() {
    if (IsLoaded()) return;
    if (IsResource()) {
        loadedWWW.reset();
        loadedAsset = LoadResource(ResourcePath());
    } else if (IsStreamingAsset()) {
        loadedAsset.reset();
        loadedWWW = StreamingRequest::Read(StreamingRelativePath());
        if (!loadedWWW->Error().empty()) {
            CustomDebug::Log("AssetLink Error WWW :: " + loadedWWW->Error());
            // Dropping the failed request makes IsLoaded false again, so a later Load retries.
            ClearWWW();
        }
    }
}

void AssetLink::LoadAsync(Callback callback) {
    // The callback also runs, before this method returns, when the link has nothing it could load.
    // Callers must therefore check IsLoaded rather than take the callback as success.
    if (IsLoaded() || (!IsResource() && !IsStreamingAsset())) {
        if (callback) callback();
        return;
    }
    // The routine holds the flag weakly and tests it before touching `this`; a destroyed link then
    // ends the wait without running the callback.
    std::weak_ptr<bool> alive = alive_;
    if (IsResource()) {
        loadedWWW.reset();
        const std::string path = ResourcePath();
        if (loom::Templates::IsRegistered(path)) {
            loadedAsset = LoadResource(path);
            if (callback) callback();
            return;
        }
        auto request = loom::Resources::LoadTextAsync(path);
        AsyncOperationExtension::StartRoutine(request, [this, alive, request, path, callback] {
            const auto live = alive.lock();
            if (!live || !*live) return;
            loadedAsset = request->Text() ? std::make_shared<LoadedAsset>(LoadedAsset{path, false, *request->Text()}) : nullptr;
            if (callback) callback();
        });
        return;
    }
    loadedAsset.reset();
    auto request = StreamingRequest::Start(StreamingRelativePath());
    loadedWWW = request;  // loaded while it runs
    AsyncOperationExtension::StartRoutine(request, [this, alive, request, callback] {
        const auto live = alive.lock();
        if (!live || !*live) return;
        if (!request->Error().empty()) {
            CustomDebug::Log("AssetLink Error WWW :: " + request->Error());
            request->Dispose();
            // While the request ran, the link may have been unloaded and given another request, so
            // only the one that failed is cleared.
            if (loadedWWW == request) loadedWWW.reset();
        }
        if (callback) callback();
    });
}

// Drops both references, but the result says whether releasable content was held: a text resource
// or streaming request gives true, a template false even though its reference is gone too.
bool AssetLink::Unload() {
    if (!IsLoaded()) return false;
    bool released = false;
    if (IsResource()) {
        released = loadedAsset && !loadedAsset->isTemplate;
    } else if (IsStreamingAsset()) {
        if (loadedWWW) loadedWWW->Dispose();
        released = true;
    } else {
        return false;
    }
    loadedAsset.reset();
    loadedWWW.reset();
    return released;
}

std::shared_ptr<const LoadedAsset> AssetLink::GetAsset() {
    if (!IsLoaded()) Load();
    return loadedAsset;
}

std::shared_ptr<StreamingRequest> AssetLink::GetWWW() {
    if (!IsLoaded()) Load();
    return loadedWWW;
}

// Null for streaming assets as well, because those set loadedWWW and leave loadedAsset empty.
loom::SceneObject* AssetLink::GetInstance() {
    auto asset = GetAsset();
    return asset && asset->isTemplate ? loom::Templates::Instantiate(asset->path) : nullptr;
}

void AssetLink::GetAssetAsync(std::function<void(std::shared_ptr<const LoadedAsset>)> callback) {
    if (IsLoaded()) {
        callback(GetAsset());
        return;
    }
    // Capturing `this` is fine here because LoadAsync runs the callback only while the link is
    // alive. The callback must not be empty, as it is called without a test.
    LoadAsync([this, callback] { callback(IsLoaded() ? loadedAsset : nullptr); });
}

void AssetLink::GetWWWAsync(std::function<void(std::shared_ptr<StreamingRequest>)> callback) {
    // A request still running already counts as loaded, so the caller may receive one whose IsDone
    // is false.
    if (IsLoaded()) {
        callback(GetWWW());
        return;
    }
    LoadAsync([this, callback] { callback(IsLoaded() ? loadedWWW : nullptr); });
}

void AssetLink::GetInstanceAsync(std::function<void(loom::SceneObject*)> callback) {
    if (IsLoaded()) {
        callback(GetInstance());
        return;
    }
    LoadAsync([this, callback] { callback(IsLoaded() ? GetInstance() : nullptr); });
}

}  // namespace Modules::General
