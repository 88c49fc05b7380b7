/*
 * Keeps plain and enciphered preferences in maps in memory and turns them into one checksummed
 * file and back. Public methods that touch this state take the mutex, and methods ending in Locked
 * expect it to be held. Loading checks header and digest, fills plain_, secure_ and carried_, and
 * falls back to the previous generation when the current file cannot be used. Setters and deleters
 * record changes in dirty_; Save then builds the body, seals what is not sealed yet and replaces
 * the file, rotating the old one just before.
 */
#include "engine/prefs/PreferenceStorage.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <system_error>

#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/os/Files.h"
#include "engine/os/JsonLimits.h"
#include "engine/os/Log.h"
#include "engine/os/Paths.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace loom {

namespace {

constexpr std::string_view kHeader = "TAVOLIN-PREFERENCES 1 ";
constexpr std::size_t kDigestHexSize = 64;
constexpr std::size_t kMasterKeySize = 32;

// Decodes each sequence to its code point and checks the result, not just the byte pattern. For E2
// 82 AC the lead byte gives extra = 2 and cp = 2, and the two following bytes bring cp to 0x82 and
// then 0x20AC, which is accepted.
bool IsValidUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::size_t extra;
        std::uint32_t cp;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        // i + extra is the index of the last byte of the sequence, so a text cut off in the middle
        // is refused before the loop reads past its end.
        if (i + extra >= s.size()) return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // The smallest code point that needs each length, indexed by extra. C0 80 decodes to 0,
        // below kMin[1] = 0x80, so this overlong form is refused, as are surrogates and values
        // above 0x10FFFF.
        static constexpr std::uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

// JSON has no numbers for NaN or the infinities, so these become texts that FloatFromJson knows.
// Widening a finite float to double is exact, so it comes back unchanged.
json FloatToJson(float f) {
    if (std::isnan(f)) return "nan";
    if (std::isinf(f)) return f > 0 ? "inf" : "-inf";
    return static_cast<double>(f);
}

std::optional<float> FloatFromJson(const json& j) {
    if (j.is_number()) return static_cast<float>(j.get<double>());
    if (j.is_string()) {
        const auto& s = j.get_ref<const std::string&>();
        if (s == "nan") return std::nanf("");
        if (s == "inf") return INFINITY;
        if (s == "-inf") return -INFINITY;
    }
    return std::nullopt;
}

json PlainToJson(const PreferenceValue& value) {
    if (const int* i = std::get_if<int>(&value)) return json{{"int", *i}};
    if (const float* f = std::get_if<float>(&value)) return json{{"float", FloatToJson(*f)}};
    const auto& s = std::get<std::string>(value);
    // The JSON library throws when it dumps a string that is not valid UTF-8, so such a text must
    // go through Base64 or the whole save would fail.
    if (IsValidUtf8(s)) return json{{"text", s}};
    return json{{"text64", Crypto::Base64(s)}};
}

std::optional<PreferenceValue> PlainFromJson(const json& j) {
    // Exactly one member is required, because its name is the type of the value. This also rules
    // out an empty object, for which begin() could not be dereferenced.
    if (!j.is_object() || j.size() != 1) return std::nullopt;
    const auto it = j.begin();
    const std::string& tag = it.key();
    const json& v = it.value();
    if (tag == "int" && v.is_number_integer()) {
        const auto n = v.get<std::int64_t>();
        if (n < INT32_MIN || n > INT32_MAX) return std::nullopt;
        return static_cast<int>(n);
    }
    if (tag == "float") {
        if (auto f = FloatFromJson(v)) return *f;
        return std::nullopt;
    }
    if (tag == "text" && v.is_string()) return v.get<std::string>();
    if (tag == "text64" && v.is_string()) {
        if (auto bytes = Crypto::FromBase64(v.get_ref<const std::string&>())) return *bytes;
    }
    return std::nullopt;
}

// A type byte followed by the value. Numbers are written lowest byte first whatever the machine's
// byte order, so the int 258 becomes 'i' 02 01 00 00. A float is stored by its bit pattern, which
// keeps NaN payloads and signed zero.
std::string EncodeSecret(const PreferenceValue& value) {
    std::string out;
    if (const int* i = std::get_if<int>(&value)) {
        out.push_back('i');
        const auto u = static_cast<std::uint32_t>(*i);
        for (int b = 0; b < 4; ++b) out.push_back(static_cast<char>((u >> (8 * b)) & 0xFF));
    } else if (const float* f = std::get_if<float>(&value)) {
        out.push_back('f');
        const auto u = std::bit_cast<std::uint32_t>(*f);
        for (int b = 0; b < 4; ++b) out.push_back(static_cast<char>((u >> (8 * b)) & 0xFF));
    } else {
        out.push_back('s');
        out += std::get<std::string>(value);
    }
    return out;
}

std::optional<PreferenceValue> DecodeSecret(std::string_view bytes) {
    if (bytes.empty()) return std::nullopt;
    // Reads bytes 1 to 4 without a bounds check, so each caller below first makes sure that the
    // size is exactly 5.
    auto word = [&] {
        std::uint32_t u = 0;
        for (int b = 0; b < 4; ++b) u |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[1 + b])) << (8 * b);
        return u;
    };
    switch (bytes[0]) {
        case 'i':
            if (bytes.size() != 5) return std::nullopt;
            return static_cast<int>(word());
        case 'f':
            if (bytes.size() != 5) return std::nullopt;
            return std::bit_cast<float>(word());
        case 's': return std::string(bytes.substr(1));
        default: return std::nullopt;
    }
}

// Derives a separate key for each label from the one master key, so the key that seals values is
// never the one that hashes names. Changing a label changes the derived key, and existing entries
// would no longer be found or opened.
Crypto::Key DeriveKey(const Crypto::Key& master, std::string_view label) {
    const std::string mac = Crypto::HmacSha256(master, label);
    Crypto::Key key{};
    std::memcpy(key.data(), mac.data(), key.size());
    return key;
}

}  // namespace

PreferenceStorage& PreferenceStorage::Shared() {
    static PreferenceStorage storage;
    return storage;
}

void PreferenceStorage::EnsureLoadedLocked() {
    fs::path folder = Paths::DataFolder();
    // A changed data folder counts as not loaded: everything held for the old folder, unsaved
    // changes and keys included, is dropped before the new one is read.
    if (loaded_ && folder == folder_) return;
    plain_.clear();
    secure_.clear();
    carried_.clear();
    keys_.reset();
    tags_.clear();
    dirty_ = false;
    diskGood_ = false;
    folder_ = std::move(folder);
    loaded_ = true;
    LoadLocked();
}

void PreferenceStorage::LoadLocked() {
    const fs::path path = folder_ / kFileName;
    const fs::path previous = folder_ / kPreviousFileName;
    if (Paths::HoldsDataFolderLock()) Files::RemoveTemporaries(path);  // a crashed save's, not a live writer's
    // On this path diskGood_ stays false, so the next save does not rotate and the generation
    // loaded here is not replaced. Only the save after that one rotates again.
    auto loadPrevious = [&](bool afterDamage) {
        const std::optional<std::string> bytes = Files::Read(previous, Files::kSaveReadLimit);
        if (!bytes) {
            if (!afterDamage) Log::Info(fmt::format("Preferences: no preferences file at {}, starting empty", path.string()));
            return;
        }
        if (auto why = LoadFileLocked(*bytes)) {
            Log::Error(fmt::format("Preferences: the previous generation {} is unreadable too ({}); starting empty",
                                   previous.string(), *why));
            Files::KeepAside(previous, "corrupt");
            return;
        }
        Log::Warning(fmt::format("Preferences: loaded the previous generation {}", previous.string()));
        dirty_ = true;  // the next save writes it back as the current file
    };
    const std::optional<std::string> bytes = Files::Read(path, Files::kSaveReadLimit);
    if (!bytes) {
        std::error_code ec;
        // Tells a first run from a file that exists but cannot be read. symlink_status does not
        // follow links, so a dangling link also counts as present and is set aside.
        if (fs::exists(fs::symlink_status(path, ec))) {
            Log::Error(fmt::format("Preferences: {} cannot be read; it is kept aside", path.string()));
            Files::KeepAside(path, "corrupt");
            return loadPrevious(true);
        }
        return loadPrevious(false);
    }
    if (auto why = LoadFileLocked(*bytes)) {
        const fs::path aside = Files::KeepAside(path, "corrupt");
        Log::Error(fmt::format("Preferences: {} is unreadable ({}); it is kept as {}", path.string(), *why,
                               aside.filename().string()));
        return loadPrevious(true);
    }
    diskGood_ = true;
}

// Returns nothing on success and the reason on failure. The failures all come before the first
// entry is stored, so a refused file leaves the three maps empty for the next attempt.
std::optional<std::string> PreferenceStorage::LoadFileLocked(const std::string& bytes) {
    plain_.clear();
    secure_.clear();
    carried_.clear();
    const std::string_view text(bytes);
    const std::size_t newline = text.find('\n');
    // The newline must sit right after the digest: the header is 22 characters and the digest 64,
    // so it is expected at index 86. A file with no newline gives npos and fails the same test.
    if (text.substr(0, kHeader.size()) != kHeader || newline != kHeader.size() + kDigestHexSize) {
        return "bad header";
    }
    const std::string_view digest = text.substr(kHeader.size(), kDigestHexSize);
    const std::string_view body = text.substr(newline + 1);
    if (Crypto::Hex(Crypto::Sha256(body)) != digest) return "checksum mismatch";
    std::optional<json> parsed = ParseOutsideJson(body);
    if (!parsed || !parsed->is_object()) return "not a JSON object";
    const json& root = *parsed;
    // A missing section reads as empty, while a section of another type makes the whole file
    // unreadable.
    const json plain = root.value("plain", json::object());
    const json secure = root.value("secure", json::object());
    if (!plain.is_object() || !secure.is_object()) return "bad sections";

    std::size_t skipped = 0;
    for (const auto& [key, value] : plain.items()) {
        if (auto v = PlainFromJson(value)) {
            plain_.emplace(key, std::move(*v));
        } else {
            // One entry of unknown form does not fail the file. It is left out of plain_, so the
            // next save that writes will not contain it.
            ++skipped;
        }
    }
    if (skipped > 0) Log::Warning(fmt::format("Preferences: {} entries of unknown form were skipped", skipped));

    // Without enciphered entries the install key is not needed, so its file is neither looked at
    // nor reported as missing.
    if (secure.empty()) return std::nullopt;
    std::size_t dropped = 0;
    // Keeps a value that cannot be opened under its tag, ready to be written back as it is. Only
    // strings can be carried; anything else is counted as dropped.
    auto carry = [&](const std::string& tag, const json& value) {
        if (value.is_string()) {
            carried_.emplace(tag, value.get<std::string>());
        } else {
            ++dropped;
        }
    };
    bool damagedKey = false;
    // Passes false so that loading never makes a new key, which could not open the values already
    // sealed and would take the place of the one they wait for.
    if (!LoadKeyLocked(false, &damagedKey)) {
        for (const auto& [tag, value] : secure.items()) carry(tag, value);
        if (!damagedKey) {
            Log::Warning(fmt::format("Preferences: the install key {} is missing; {} enciphered values cannot be "
                                     "read and are kept sealed until it returns",
                                     kKeyFileName, carried_.size()));
        }
    } else {
        std::size_t rejected = 0;
        for (const auto& [tag, value] : secure.items()) {
            std::optional<PreferenceValue> decoded;
            if (value.is_string()) {
                const auto& sealed = value.get_ref<const std::string&>();
                if (auto raw = Crypto::FromBase64(sealed)) {
                    // The tag is authenticated together with the value, so a sealed text moved
                    // under another entry's tag does not open.
                    if (auto opened = Crypto::Open(keys_->cipher, *raw, tag)) decoded = DecodeSecret(*opened);
                }
                // The sealed text is kept beside the decoded value, so a save writes an unchanged
                // entry back as it was instead of sealing it again.
                if (decoded) secure_.emplace(tag, SecureEntry{std::move(*decoded), sealed});
            }
            if (!decoded) {
                ++rejected;
                carry(tag, value);
            }
        }
        if (rejected > 0) {
            Log::Warning(fmt::format("Preferences: {} enciphered values failed authentication and read as absent "
                                     "(kept sealed)",
                                     rejected));
        }
    }
    // Dropped values are on disk but no longer in memory, so the storage counts as changed and the
    // next save rewrites the file.
    if (dropped > 0) dirty_ = true;
    return std::nullopt;
}

// Fills keys_ from the key file and returns true once they are there. With createWhenMissing it
// makes a new master key if none can be read, so callers passing true may use keys_ right
// afterwards.
bool PreferenceStorage::LoadKeyLocked(bool createWhenMissing, bool* damaged) {
    if (keys_) return true;
    const fs::path path = folder_ / kKeyFileName;
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
            const fs::path aside = Files::KeepAside(path, "untrusted");
            Log::Error(fmt::format("Preferences: the install key {} is {}; it is not used (kept as {})",
                                   path.string(), S_ISREG(st.st_mode) ? "owned by another user" : "not a regular file",
                                   aside.filename().string()));
            if (damaged != nullptr) *damaged = true;
        } else if ((st.st_mode & 077) != 0) {
            Log::Warning(fmt::format("Preferences: the install key {} could be read by others; it is made "
                                     "readable by its owner only",
                                     path.string()));
            ::chmod(path.c_str(), 0600);
        }
    }
    std::optional<std::string> master = Files::Read(path, Files::kSmallReadLimit);
    // A key of the wrong length is moved aside and then treated as missing, so the copy below
    // always has kMasterKeySize bytes to read from.
    if (master && master->size() != kMasterKeySize) {
        const fs::path aside = Files::KeepAside(path, "bad");
        Log::Error(fmt::format("Preferences: the install key {} is damaged; it is kept as {}, enciphered "
                               "values cannot be read and are kept sealed",
                               path.string(), aside.filename().string()));
        if (damaged != nullptr) *damaged = true;
        master.reset();
    }
    if (!master) {
        if (!createWhenMissing) return false;
        master = Crypto::RandomBytes(kMasterKeySize);
        // A failed write is logged but does not stop the call: the new key still serves this
        // process, and values sealed with it can be read until it ends.
        if (!Files::WriteAtomically(path, *master, {}, 0600)) {
            Log::Error("Preferences: cannot store the install key; enciphered values will not survive a restart");
        }
    }
    Crypto::Key key{};
    std::memcpy(key.data(), master->data(), key.size());
    keys_ = Keys{DeriveKey(key, "tavolin preferences: values"), DeriveKey(key, "tavolin preferences: names")};
    return true;
}

// The tag is a keyed hash of the name, so the file does not show which names are enciphered. The
// same key and name always give the same tag, which is what makes lookup in secure_ possible.
std::string PreferenceStorage::TagLocked(std::string_view key) {
    if (auto it = tags_.find(key); it != tags_.end()) return it->second;
    LoadKeyLocked(true);
    std::string tag = Crypto::Base64(Crypto::HmacSha256(keys_->names, key));
    // Bounds the cache by emptying it at 4096 names. Nothing is lost, since a tag can be computed
    // again from keys_.
    if (tags_.size() >= 4096) tags_.clear();
    tags_.emplace(std::string(key), tag);
    return tag;
}

std::string PreferenceStorage::BodyLocked() {
    json plain = json::object();
    for (const auto& [key, value] : plain_) {
        // Object keys have no Base64 form as texts do, and an invalid one would make dump() throw,
        // so the entry is left out and the others are still saved.
        if (!IsValidUtf8(key)) {
            Log::Error(fmt::format("Preferences: a key that is not valid UTF-8 ({}) is not saved",
                                   Crypto::Hex(key)));
            continue;
        }
        plain[key] = PlainToJson(value);
    }
    json secure = json::object();
    for (auto& [tag, entry] : secure_) {
        // Sealing is put off until here, so a value set several times between saves is sealed
        // once. It needs keys_, which Save loads beforehand when secure_ is not empty.
        if (entry.sealed.empty()) entry.sealed = Crypto::Base64(Crypto::Seal(keys_->cipher, EncodeSecret(entry.value), tag));
        secure[tag] = entry.sealed;
    }
    for (const auto& [tag, sealed] : carried_) {
        // A value set in this process wins over a carried one with the same tag.
        if (!secure.contains(tag)) secure[tag] = sealed;
    }
    return json{{"plain", std::move(plain)}, {"secure", std::move(secure)}}.dump();
}

std::optional<PreferenceValue> PreferenceStorage::GetPlain(std::string_view key) {
    std::lock_guard lock(mutex_);
    EnsureLoadedLocked();
    auto it = plain_.find(key);
    if (it == plain_.end()) return std::nullopt;
    return it->second;
}

void PreferenceStorage::SetPlain(std::string_view key, PreferenceValue value) {
    std::lock_guard lock(mutex_);
    EnsureLoadedLocked();
    plain_.insert_or_assign(std::string(key), std::move(value));
    dirty_ = true;
}

bool PreferenceStorage::HasPlain(std::string_view key) {
    std::lock_guard lock(mutex_);
    EnsureLoadedLocked();
    return plain_.find(key) != plain_.end();
}

void PreferenceStorage::DeletePlain(std::string_view key) {
    std::lock_guard lock(mutex_);
    EnsureLoadedLocked();
    auto it = plain_.find(key);
    if (it == plain_.end()) return;
    plain_.erase(it);
    dirty_ = true;
}

std::optional<PreferenceValue> PreferenceStorage::GetSecure(std::string_view key) {
    std::lock_guard lock(mutex_);
    EnsureLoadedLocked();
    // Returning early also avoids TagLocked, which would create an install key just to look
    // something up in an empty map.
    if (secure_.empty()) return std::nullopt;
    auto it = secure_.find(TagLocked(key));
    if (it == secure_.end()) return std::nullopt;
    return it->second.value;
}

void PreferenceStorage::SetSecure(std::string_view key, PreferenceValue value) {
    std::lock_guard lock(mutex_);
    EnsureLoadedLocked();
    std::string tag = TagLocked(key);
    // The new value replaces a carried one that could not be opened, so the old sealed text must
    // not be written again.
    carried_.erase(tag);
    auto it = secure_.find(tag);
    if (it != secure_.end()) {
        // An equal value keeps its sealed text and causes no write. The comparison includes the
        // type, so int 1 replaces float 1, and NaN never equals itself and is stored anew.
        if (it->second.value == value) return;
        it->second = SecureEntry{std::move(value), {}};
    } else {
        secure_.emplace(std::move(tag), SecureEntry{std::move(value), {}});
    }
    dirty_ = true;
}

bool PreferenceStorage::HasSecure(std::string_view key) {
    std::lock_guard lock(mutex_);
    EnsureLoadedLocked();
    return !secure_.empty() && secure_.find(TagLocked(key)) != secure_.end();
}

void PreferenceStorage::DeleteSecure(std::string_view key) {
    std::lock_guard lock(mutex_);
    EnsureLoadedLocked();
    if (secure_.empty() && carried_.empty()) return;
    const std::string tag = TagLocked(key);
    // A carried entry reads as absent but would still be written back by the next save, so
    // deleting has to remove it from here too.
    if (carried_.erase(tag) > 0) dirty_ = true;
    auto it = secure_.find(tag);
    if (it == secure_.end()) return;
    secure_.erase(it);
    dirty_ = true;
}

void PreferenceStorage::DeleteAll() {
    std::lock_guard lock(mutex_);
    EnsureLoadedLocked();
    plain_.clear();
    secure_.clear();
    carried_.clear();
    dirty_ = true;
}

bool PreferenceStorage::Save() {
    std::lock_guard lock(mutex_);
    EnsureLoadedLocked();
    const fs::path path = folder_ / kFileName;
    std::error_code ec;
    // Unchanged data is still written when the file is absent, so a first save creates one even
    // with no entries and a file removed meanwhile is restored.
    if (!dirty_ && fs::exists(path, ec)) return true;
    if (!secure_.empty()) LoadKeyLocked(true);
    const std::string body = BodyLocked();
    std::string file;
    file.reserve(kHeader.size() + kDigestHexSize + 1 + body.size());
    file.append(kHeader).append(Crypto::Hex(Crypto::Sha256(body))).append("\n").append(body);
    // The hook runs before the rotation, so a save it stops leaves the previous generation as it
    // was.
    auto beforeRename = [this] {
        if (beforeRename_ && !beforeRename_()) return false;
        RotateLocked();
        return true;
    };
    // On failure dirty_ stays set, so a later Save tries again with the same data.
    if (!Files::WriteAtomically(path, file, beforeRename, 0600)) {
        lastSaveOk_ = false;
        return false;
    }
    dirty_ = false;
    diskGood_ = true;
    lastSaveOk_ = true;
    return true;
}

// Keeps the file about to be replaced as the previous generation. A hard link under a staging name
// of this process, renamed over the old one, so that a current file exists at every moment. The
// previous generation may be a link to the current file itself (another writer's rotation), so it
// is never written through: without hard links the copy goes to the staging name and is renamed.
void PreferenceStorage::RotateLocked() {
    // Only a file this process has loaded or written may become the previous generation; otherwise
    // an unverified one could replace the last readable copy.
    if (!diskGood_) return;
    const fs::path path = folder_ / kFileName;
    const fs::path previous = folder_ / kPreviousFileName;
    fs::path staging = previous;
    staging += ".new-" + std::to_string(::getpid());
    ::unlink(staging.c_str());
    // link() fails if the name already exists, which is why a leftover staging file is removed
    // first. Nothing here reports failure: a rotation that does not work leaves the old previous
    // generation and the save goes on.
    bool staged = ::link(path.c_str(), staging.c_str()) == 0;
    if (!staged) {
        std::error_code ec;
        staged = fs::copy_file(path, staging, fs::copy_options::overwrite_existing, ec);
    }
    if (!staged || ::rename(staging.c_str(), previous.c_str()) != 0) ::unlink(staging.c_str());
}

// Reads nothing itself: clearing loaded_ makes the next EnsureLoadedLocked do so. The keys go too,
// so a key file that has been put back is picked up and carried values can open.
void PreferenceStorage::Reload() {
    std::lock_guard lock(mutex_);
    loaded_ = false;
    plain_.clear();
    secure_.clear();
    carried_.clear();
    keys_.reset();
    tags_.clear();
    dirty_ = false;
    diskGood_ = false;
}

// Follows the current data folder rather than folder_, so it needs neither the lock nor a load.
fs::path PreferenceStorage::FilePath() { return Paths::DataFolder() / kFileName; }

std::size_t PreferenceStorage::PlainCount() {
    std::lock_guard lock(mutex_);
    EnsureLoadedLocked();
    return plain_.size();
}

std::size_t PreferenceStorage::SecureCount() {
    std::lock_guard lock(mutex_);
    EnsureLoadedLocked();
    return secure_.size();
}

std::size_t PreferenceStorage::CarriedCount() {
    std::lock_guard lock(mutex_);
    EnsureLoadedLocked();
    return carried_.size();
}

bool PreferenceStorage::LastSaveSucceeded() {
    std::lock_guard lock(mutex_);
    return lastSaveOk_;
}

// Does not trigger a load, so it is false before first use even if loading would then set dirty_,
// as falling back to the previous generation does.
bool PreferenceStorage::HasUnsavedChanges() {
    std::lock_guard lock(mutex_);
    return dirty_;
}

// Save calls the hook with mutex_ held, and the mutex is not recursive, so the hook must not call
// back into methods of this storage that lock it.
void PreferenceStorage::SetBeforeRenameHook(std::function<bool()> hook) {
    std::lock_guard lock(mutex_);
    beforeRename_ = std::move(hook);
}

}  // namespace loom
