// The reader of preferences.dat, behind a fixed install key. An input whose first byte is odd gets
// a correct header and checksum, so the rest reaches the JSON body and the sealed values.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzFolder.h"
#include "engine/os/Crypto.h"
#include "engine/prefs/PreferenceStorage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool keyWritten = [] {
        const std::string key(32, 'k');
        fuzz::Write(loom::PreferenceStorage::kKeyFileName, reinterpret_cast<const std::uint8_t*>(key.data()),
                    key.size());
        return true;
    }();
    (void)keyWritten;
    fuzz::Tidy(loom::PreferenceStorage::kKeyFileName);
    if (size > 0 && (data[0] & 1) != 0) {
        const std::string body(reinterpret_cast<const char*>(data) + 1, size - 1);
        const std::string file =
            "TAVOLIN-PREFERENCES 1 " + loom::Crypto::Hex(loom::Crypto::Sha256(body)) + "\n" + body;
        fuzz::Write(loom::PreferenceStorage::kFileName, reinterpret_cast<const std::uint8_t*>(file.data()), file.size());
    } else {
        fuzz::Write(loom::PreferenceStorage::kFileName, data, size);
    }
    auto& storage = loom::PreferenceStorage::Shared();
    storage.Reload();
    std::size_t seen = storage.PlainCount() + storage.SecureCount() + storage.CarriedCount();
    if (auto v = storage.GetSecure("TvCoins")) seen += v->index();
    if (auto v = storage.GetPlain("MusicVolume")) seen += v->index();
    return seen == static_cast<std::size_t>(-1) ? -1 : 0;
}
