/*
 * Answers questions about the machine and its user, holds a few process-wide settings and hands
 * links to the desktop's opener. OpenUrl filters a link through IsOpenableUrl, then passes an
 * argument vector to the installed launcher or, without one, to SpawnDetached. SystemLanguage
 * picks a locale from the environment and lets LanguageNameForLocale turn it into a name. One
 * mutex guards the launcher, the product name, the version and the crash metadata, while
 * reachability and the analytics switch are atomics, so callers need no locking of their own.
 */
#include "engine/os/Os.h"

#include <SDL.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <utility>

#include <fmt/format.h>
#include <spawn.h>
#include <sys/utsname.h>
#include <sys/wait.h>

#include "engine/os/Crypto.h"
#include "engine/os/Files.h"
#include "engine/os/Log.h"
#include "engine/os/Paths.h"

// POSIX leaves it to the program to declare environ; SpawnDetached passes it on so that the child
// gets this process's environment.
extern char** environ;

namespace loom {

namespace {

std::mutex g_mutex;
Os::ProcessLauncher g_launcher;
std::atomic<NetworkReachability> g_reachability{NetworkReachability::ViaLocalAreaNetwork};
std::atomic<bool> g_usageAnalytics{true};
std::string g_productName = "Tavolin";
std::string g_version = "1.0.0";
std::map<std::string, std::string> g_crashMetadata;

// Starts args[0], looked up in PATH, and does not wait for it; args must not be empty. True means
// that the process was started, not that it managed to open the link.
bool SpawnDetached(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    // The pointers borrow the strings in args, which outlive the spawn call. The list must end
    // with a null pointer, as for exec.
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
    if (rc != 0) {
        // posix_spawnp returns the error number instead of setting errno, hence strerror(rc).
        Log::Error(fmt::format("Os: cannot start {}: {}", args[0], std::strerror(rc)));
        return false;
    }
    // Reap the handler when it ends so it leaves no zombie behind.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    // tolower is undefined for negative values other than EOF, and a plain char above 0x7F can be
    // negative.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

void Os::Haptic(HapticStrength strength) {
    // Indexed by the enum's numeric value, so the order must follow HapticStrength.
    static constexpr const char* kNames[] = {"light", "medium", "heavy"};
    Log::Debug(fmt::format("Haptic: {}", kNames[static_cast<int>(strength)]));
}

bool Os::IsOpenableUrl(std::string_view url) {
    const auto colon = url.find(':');
    if (colon == std::string_view::npos) return false;
    const std::string scheme = Lower(url.substr(0, colon));
    const std::string_view rest = url.substr(colon + 1);
    bool ok = false;
    if (scheme == "http" || scheme == "https") ok = rest.size() > 2 && rest.substr(0, 2) == "//";
    if (scheme == "mailto") ok = !rest.empty();
    // Runs over the whole link after the scheme test, so one control character overrules an
    // accepted scheme.
    for (unsigned char c : url) {
        if (c < 0x20 || c == 0x7F) ok = false;
    }
    return ok;
}

bool Os::OpenUrl(std::string_view url) {
    if (!IsOpenableUrl(url)) {
        Log::Warning(fmt::format("Os: refused to open \"{}\": only http, https and mailto links are opened",
                                 url.substr(0, 200)));
        return false;
    }
    const std::vector<std::string> argv{"xdg-open", std::string(url)};
    // The launcher is copied under the lock and called outside it: g_mutex is not recursive, so a
    // launcher that called back into SetProcessLauncherForTests or ProductName would otherwise
    // deadlock.
    ProcessLauncher launcher;
    {
        std::lock_guard lock(g_mutex);
        launcher = g_launcher;
    }
    Log::Info(fmt::format("Os: opening {}", url));
    if (launcher) return launcher(argv);
    return SpawnDetached(argv);
}

void Os::SetProcessLauncherForTests(ProcessLauncher launcher) {
    std::lock_guard lock(g_mutex);
    g_launcher = std::move(launcher);
}

std::string Os::DeviceUniqueIdentifier() {
    // Held for the whole call, so that two threads asking at once on a machine without an id
    // cannot each make a different one.
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    if (auto machine = Files::Read("/etc/machine-id", Files::kSmallReadLimit)) {
        while (!machine->empty() && std::isspace(static_cast<unsigned char>(machine->back()))) machine->pop_back();
        // Trailing whitespace is gone by now, so a final newline does not change the digest.
        // SHA-256 gives 64 hex digits, of which the first 32 are kept.
        if (!machine->empty()) return Crypto::Hex(Crypto::Sha256("tavolin device:" + *machine)).substr(0, 32);
    }
    const auto path = Paths::DataFile("device-id");
    // A stored text of another length does not count as an id; a new one is then made and written
    // over it. 16 random bytes give the 32 digits expected here.
    if (auto stored = Files::Read(path, Files::kSmallReadLimit); stored && stored->size() == 32) return *stored;
    std::string id = Crypto::Hex(Crypto::RandomBytes(16));
    Files::WriteAtomically(path, id);
    return id;
}

std::string Os::LanguageNameForLocale(std::string_view locale) {
    static const std::pair<const char*, const char*> kNames[] = {
        {"en", "English"},   {"ru", "Russian"},   {"es", "Spanish"},   {"it", "Italian"},   {"pt", "Portuguese"},
        {"de", "German"},    {"fr", "French"},    {"tr", "Turkish"},   {"nl", "Dutch"},     {"sv", "Swedish"},
        {"uk", "Ukrainian"}, {"be", "Belarusian"}, {"pl", "Polish"},   {"cs", "Czech"},     {"da", "Danish"},
        {"fi", "Finnish"},   {"nb", "Norwegian"}, {"no", "Norwegian"}, {"el", "Greek"},     {"hu", "Hungarian"},
        {"ro", "Romanian"},  {"bg", "Bulgarian"}, {"ja", "Japanese"},  {"ko", "Korean"},    {"zh", "Chinese"},
        {"ar", "Arabic"},    {"he", "Hebrew"},    {"id", "Indonesian"}, {"th", "Thai"},     {"vi", "Vietnamese"},
    };
    // The leading run of letters is the language code: "pt-BR" stops at the hyphen and gives "pt".
    // The whole run has to match, so "eng" is "Unknown", as is an empty text.
    std::size_t end = 0;
    while (end < locale.size() && std::isalpha(static_cast<unsigned char>(locale[end]))) ++end;
    const std::string code = Lower(locale.substr(0, end));
    for (const auto& [iso, name] : kNames) {
        if (code == iso) return name;
    }
    return "Unknown";
}

std::optional<float> Os::DisplayDpi() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return std::nullopt;
    float diagonal = 0;
    // Written as !(diagonal > 0) so that a NaN is rejected along with zero and negative values.
    if (SDL_GetDisplayDPI(0, &diagonal, nullptr, nullptr) != 0 || !(diagonal > 0)) return std::nullopt;
    return diagonal;
}

std::string Os::SystemLanguage() {
    for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value == nullptr || value[0] == '\0') continue;
        std::string_view text(value);
        text = text.substr(0, text.find(':'));  // LANGUAGE is a list; the first entry wins
        // These locales name no language, so the next variable is asked. Any other value ends the
        // search, even one that comes out as "Unknown".
        if (text == "C" || text.rfind("C.", 0) == 0 || text == "POSIX") continue;
        return LanguageNameForLocale(text);
    }
    return "English";
}

std::string Os::DeviceModel() {
    utsname info{};
    if (uname(&info) != 0) return "unknown";
    return info.machine;
}

std::string Os::OperatingSystem() {
    utsname info{};
    if (uname(&info) != 0) return "unknown";
    return fmt::format("{} {}", info.sysname, info.release);
}

NetworkReachability Os::Reachability() { return g_reachability.load(); }
void Os::SetReachability(NetworkReachability reachability) { g_reachability.store(reachability); }

bool Os::RequestAdvertisingIdentifier(const AdvertisingIdCallback&) { return false; }

std::string Os::ProductName() {
    std::lock_guard lock(g_mutex);
    return g_productName;
}

std::string Os::ApplicationVersion() {
    std::lock_guard lock(g_mutex);
    return g_version;
}

void Os::SetApplicationInfo(std::string productName, std::string version) {
    std::lock_guard lock(g_mutex);
    g_productName = std::move(productName);
    g_version = std::move(version);
}

void Os::SetCrashReportMetadata(const std::string& key, const std::string& value) {
    {
        // The inner scope releases the mutex before the log line is written. A key set twice keeps
        // its last value.
        std::lock_guard lock(g_mutex);
        g_crashMetadata[key] = value;
    }
    Log::Debug(fmt::format("Os: crash report metadata {} = {}", key, value));
}

std::map<std::string, std::string> Os::CrashReportMetadata() {
    std::lock_guard lock(g_mutex);
    return g_crashMetadata;
}

bool Os::UsageAnalyticsEnabled() { return g_usageAnalytics.load(); }
void Os::SetUsageAnalyticsEnabled(bool enabled) { g_usageAnalytics.store(enabled); }

void Os::LowerThisThreadPriority() {
    // The nice value is a per-thread attribute on Linux; threads this one starts inherit it.
    constexpr int kBackgroundNice = 10;
    // On Linux, PRIO_PROCESS with a thread id affects that thread alone. The nice value is
    // absolute, so calling this twice lowers nothing further; on failure the thread just keeps its
    // priority.
    if (::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), kBackgroundNice) != 0) Log::Debug("Os: the thread priority could not be lowered");
}

}  // namespace loom
