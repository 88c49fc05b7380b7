// The reader of the tagged byte form of levelscache.json, and a dump of what it gives.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game/content/TaggedJson.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto value = TaggedJson::Read(std::string_view(reinterpret_cast<const char*>(data), size));
    if (value) (void)value->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return 0;
}
