#pragma once

#include "engine/os/JsonLimits.h"
#include "platform/kiln/ColorConverter.h"
#include "platform/kiln/io/Stream.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Modules::Kiln::Serialization {

// The serializers move documents (JSON values) to and from bytes; data sources turn them into their
// model classes (to_json / from_json), so a value read replaces what a fresh model held.
class ISerializer {
public:
    virtual ~ISerializer() = default;
};

class IStreamSerializer : public virtual ISerializer {
public:
    // Both close `stream` on every path, failures included.
    virtual void Serialize(IO::Stream& stream, const nlohmann::json& value) = 0;
    virtual nlohmann::json Deserialize(IO::Stream& stream) = 0;
};

class IStringSerializer : public virtual ISerializer {
public:
    virtual std::string Serialize(const nlohmann::json& value) = 0;
    virtual nlohmann::json Deserialize(std::string_view text) = 0;
};

// The limits every document read from outside is held to (depth 64 and a size cap) and the converters
// models write their special values with: by default one ColorConverter.
struct KilnJsonSerializerSettings {
    loom::JsonLimits limits;
    std::vector<std::shared_ptr<const ColorConverter>> converters;
};

class KilnJsonSerializerBase : public IStreamSerializer, public IStringSerializer {
public:
    KilnJsonSerializerBase() : settings_(CreateDefaultSettings()) {}
    explicit KilnJsonSerializerBase(std::shared_ptr<const KilnJsonSerializerSettings> settings)
        : settings_(settings ? std::move(settings) : CreateDefaultSettings()) {}

    static std::shared_ptr<const KilnJsonSerializerSettings> CreateDefaultSettings();
    const KilnJsonSerializerSettings& Settings() const { return *settings_; }

private:
    std::shared_ptr<const KilnJsonSerializerSettings> settings_;
};

// JSON text, UTF-8 without a byte-order mark (one is skipped when reading), compact.
class KilnJsonSerializer final : public KilnJsonSerializerBase {
public:
    using KilnJsonSerializerBase::KilnJsonSerializerBase;
    void Serialize(IO::Stream& stream, const nlohmann::json& value) override;
    nlohmann::json Deserialize(IO::Stream& stream) override;
    std::string Serialize(const nlohmann::json& value) override;
    nlohmann::json Deserialize(std::string_view text) override;
};

// BSON: the root is one document. Bytes are checked (length fields, nesting past 64, size) before
// they are decoded, so a lying file fails without a large allocation. The text forms are Base64.
class KilnBsonSerializer final : public KilnJsonSerializerBase {
public:
    using KilnJsonSerializerBase::KilnJsonSerializerBase;
    void Serialize(IO::Stream& stream, const nlohmann::json& value) override;
    nlohmann::json Deserialize(IO::Stream& stream) override;
    std::string Serialize(const nlohmann::json& value) override;
    nlohmann::json Deserialize(std::string_view text) override;

    // Empty when `bytes` is one well-formed BSON document within the limits, else why not.
    static std::string CheckDocument(std::string_view bytes, const loom::JsonLimits& limits);
};

}  // namespace Modules::Kiln::Serialization
