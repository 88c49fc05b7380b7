// The reader of notifications.json: any bytes in the file, then every read of what it holds.
#include <cstddef>
#include <cstdint>

#include "FuzzFolder.h"
#include "engine/os/Notifications.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Write("notifications.json", data, size);
    loom::Notifications::Reload();
    std::size_t seen = 0;
    for (const auto& n : loom::Notifications::Scheduled()) seen += n.title.size() + static_cast<std::size_t>(n.id > 0);
    for (const auto& c : loom::Notifications::Channels()) seen += c.id.size();
    seen += static_cast<std::size_t>(loom::Notifications::Permission());
    return seen == static_cast<std::size_t>(-1) ? -1 : 0;
}
