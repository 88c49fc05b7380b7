#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace loom {

enum class HapticStrength { Light, Medium, Heavy };

// How the device reaches the network, as the operating system tells it.
enum class NetworkReachability { NotReachable, ViaCarrierDataNetwork, ViaLocalAreaNetwork };

// Small operating-system services, desktop stand-ins for what a phone offers.
class Os {
public:
    // A haptic impact. The desktop has none: a debug log line "Haptic: light|medium|heavy".
    static void Haptic(HapticStrength strength);

    // Opens a link with the desktop's handler. Only http:, https: and mailto: links without control
    // characters are opened; anything else is refused with a warning and gives false. The handler is
    // started directly (xdg-open with the link as its one argument), never through a shell, and is not
    // waited for. True when the handler was started.
    static bool OpenUrl(std::string_view url);
    // Test hook: when set, OpenUrl hands it the argument vector it would start instead of starting it,
    // and answers what the hook answers. An empty function restores the real opener.
    using ProcessLauncher = std::function<bool(const std::vector<std::string>& argv)>;
    static void SetProcessLauncherForTests(ProcessLauncher launcher);
    static bool IsOpenableUrl(std::string_view url);

    // A stable identifier of this device: a digest of /etc/machine-id (never the id itself), or, when
    // the machine has none, a random id made once and kept in the data folder. 32 lower-case hex digits.
    static std::string DeviceUniqueIdentifier();

    // The language of the user's locale as an English name ("English", "Russian", ... "Unknown"), from the
    // first of LANGUAGE, LC_ALL, LC_MESSAGES and LANG that names one.
    static std::string SystemLanguage();
    // The name for one locale text such as "ru_RU.UTF-8", "pt-BR" or "sv"; "Unknown" when not known.
    static std::string LanguageNameForLocale(std::string_view locale);

    // The diagonal dots per inch of the first display; nothing without a video system or when the
    // display does not say.
    static std::optional<float> DisplayDpi();

    // "<machine>" and "<system> <release>" of the running kernel, e.g. "x86_64" and "Linux 6.1.0".
    static std::string DeviceModel();
    static std::string OperatingSystem();

    // The network reachability flag. The desktop assumes the local network; tests may set it.
    static NetworkReachability Reachability();
    static void SetReachability(NetworkReachability reachability);

    // The platform's advertising-identifier request: the desktop has none and refuses (false); the
    // callback is never called then.
    using AdvertisingIdCallback =
        std::function<void(const std::string& advertisingId, bool trackingEnabled, const std::string& error)>;
    static bool RequestAdvertisingIdentifier(const AdvertisingIdCallback& callback);

    // The application's product name ("Tavolin") and version text ("1.0.0"); the game may set others.
    static std::string ProductName();
    static std::string ApplicationVersion();
    static void SetApplicationInfo(std::string productName, std::string version);

    // Key-value metadata a crash report would carry. The desktop keeps it in memory (debug log line).
    static void SetCrashReportMetadata(const std::string& key, const std::string& value);
    static std::map<std::string, std::string> CrashReportMetadata();

    // The engine's own usage-analytics switch (on by default). The desktop collects nothing either way.
    static bool UsageAnalyticsEnabled();
    static void SetUsageAnalyticsEnabled(bool enabled);

    // Lowers the calling thread's scheduling priority, for work nobody waits for yet (pictures
    // painted ahead): the threads the next frames need go first when the cores are busy.
    static void LowerThisThreadPriority();
};

}  // namespace loom
