#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace loom {
class Object;
class SceneObject;
class TextRequest;
}  // namespace loom

namespace Modules::General {

// The read of one streaming asset (a packaged file under assets/StreamingAssets), synchronous or on the
// engine's loader; done once the text was handed over, with an error text when the file is missing.
class StreamingRequest {
public:
    // Reads at once.
    static std::shared_ptr<StreamingRequest> Read(std::string_view relativePath);
    // Reads on the engine's loader; IsDone turns true at the start of a later frame.
    static std::shared_ptr<StreamingRequest> Start(std::string_view relativePath);

    bool IsDone() const;
    // Empty while running and on success.
    const std::string& Error() const;
    const std::optional<std::string>& Text() const;
    const std::string& Path() const { return path_; }
    void Dispose();
    bool IsDisposed() const { return disposed_; }

private:
    void Settle() const;

    std::string path_;
    std::shared_ptr<loom::TextRequest> pending_;
    mutable std::optional<std::string> text_;
    mutable std::string error_;
    mutable bool done_ = false;
    bool disposed_ = false;
};

// A loaded packaged resource: a text asset, or the name of a registered object template.
struct LoadedAsset {
    std::string path;
    bool isTemplate = false;
    std::string text;
};

// A disposable reference to one packaged asset with synchronous and asynchronous loading.
class Asset {
public:
    using Callback = std::function<void()>;
    virtual ~Asset() = default;
    // Unloads.
    virtual void Dispose() { Unload(); }
    virtual bool IsLoaded() const = 0;
    virtual void Load() = 0;
    virtual void LoadAsync(Callback callback) = 0;
    virtual bool Unload() = 0;
    // The same object, not a copy.
    virtual Asset& Copy() { return *this; }
};

// A link to one packaged asset by identifier (looked up in the GUID map) or by path: a resource when
// its path lies under "Resources/", a streaming asset under "StreamingAssets/". Every derived name is
// worked out on first read and kept.
class AssetLink : public Asset {
public:
    static constexpr const char* RESOURCE_FOLDER = "Resources/";
    static constexpr const char* STREAMING_ASSETS_FOLDER = "StreamingAssets/";

    AssetLink();
    explicit AssetLink(std::string path);
    // The editor's link to an engine object; nothing happens outside the editor.
    explicit AssetLink(loom::Object* asset);
    AssetLink(const AssetLink& other);
    AssetLink& operator=(const AssetLink& other);
    ~AssetLink() override;

    const std::string& AssetGUID() const { return assetGUID; }
    void SetAssetGUID(std::string guid) { assetGUID = std::move(guid); }

    const std::string& FullPath();
    bool IsAssetExists() { return !FullPath().empty(); }
    const std::string& Name();
    const std::string& ResourcePath();
    const std::string& StreamingAssetPath();
    const std::string& CachedWWWStreamingAssetPath();
    bool IsResource() { return !ResourcePath().empty(); }
    bool IsStreamingAsset() { return !StreamingAssetPath().empty(); }

    bool IsLoaded() const override;
    void Load() override;
    void LoadAsync(Callback callback) override;
    bool Unload() override;
    virtual void SetAsset(loom::Object* asset);

    std::shared_ptr<const LoadedAsset> GetAsset();
    std::shared_ptr<StreamingRequest> GetWWW();
    // A new copy of a loaded template (null for text assets and when not loaded).
    loom::SceneObject* GetInstance();
    void GetAssetAsync(std::function<void(std::shared_ptr<const LoadedAsset>)> callback);
    void GetWWWAsync(std::function<void(std::shared_ptr<StreamingRequest>)> callback);
    void GetInstanceAsync(std::function<void(loom::SceneObject*)> callback);

private:
    // The part of the streaming-asset path below the streaming-assets folder.
    std::string StreamingRelativePath();
    void ClearWWW();

    std::string assetGUID;
    std::optional<std::string> fullPath;
    std::optional<std::string> resourcePath;
    std::optional<std::string> name;
    std::optional<std::string> streamingAssetPath;
    std::optional<std::string> cachedWWWStreamingAssetPath;
    std::shared_ptr<const LoadedAsset> loadedAsset;
    std::shared_ptr<StreamingRequest> loadedWWW;
    // Cleared when the link dies, so a load finishing later calls nobody back into it.
    std::shared_ptr<bool> alive_;
};

}  // namespace Modules::General
