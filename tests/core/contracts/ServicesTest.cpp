/*
 * Checks the static Services facade over one global service container: registering, resolving, and
 * the properties that remember their first non-null answer. Stub services are declared first, then
 * given type records, which the container's type checks and error messages rely on. Registrations
 * and remembered answers outlive a test when several run in one process, so a new test should use
 * a contract that no other test reads through its cached property. Within a test the order counts
 * too, since a property must be read as null before the registration that fills it.
 */
#include "core/startup/Services.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "core/contracts/platform/INotificationManager.h"
#include "core/startup/PlatformInfo.h"
#include "core/system/Exceptions.h"

namespace ServicesTest {

using namespace Modules::General;
using namespace Modules::General::Abstraction;

// Does nothing and reports success; the tests look only at which object the container returns.
class Notifications : public INotificationManager {
public:
    bool AreNotificationsEnabled() const override { return true; }
    void SetAreNotificationsEnabled(bool) override {}
    std::map<std::string, std::vector<std::string>> RegisteredNotificationsIdentifiers() const override { return {}; }
    void Initialize() override {}
    bool RegisterLocalNotification(const NotificationData&) override { return true; }
    void UnregisterLocalNotification(const std::string&) override {}
    void ClearAllNotifications() override {}
};

// Adds no behaviour, only a second type, so that a replacement registration can be told from the
// first one.
class OtherNotifications : public Notifications {};

class PopupService : public ISystemPopupService {
public:
    void ShowPopupWithoutButtons(const std::string&, const std::string&) override {}
    void HidePopupWithoutButtons() override {}
    void ShowPopUp(const std::string&, const std::string&, const std::string&, Callback) override {}
    void ShowPopUpWithTwoButtons(const std::string&, const std::string&, const std::string&, const std::string&,
                                 Callback, Callback, bool) override {}
};

// A PopupService instance is not an OtherPopupService, which is exactly the mismatch one of the
// tests needs.
class OtherPopupService : public PopupService {};

class SettingsRecord : public IAnalyticsManagerSettings {
public:
    std::vector<std::shared_ptr<IAnalyticsService>> Services() const override { return {}; }
};

// A class of its own, so that a dynamic cast can tell an object built by the container from a
// SettingsRecord passed in by another test.
class ConstructedSettings : public SettingsRecord {};

// An engine object handed to the container as it is.
class ISplash {
public:
    virtual ~ISplash() = default;
};
class Splash : public ISplash {};

// Never registered anywhere.
class IUnregistered {
public:
    virtual ~IUnregistered() = default;
};

// The string is the name that error messages print, and the bases lead from a class to its
// contract. OtherNotifications lists just Notifications and reaches INotificationManager through
// it.
MODULES_TYPE(Notifications, "ServicesTest.Notifications", .Bases<INotificationManager>())
MODULES_TYPE(OtherNotifications, "ServicesTest.OtherNotifications", .Bases<Notifications>())
MODULES_TYPE(PopupService, "ServicesTest.PopupService", .Bases<ISystemPopupService>())
MODULES_TYPE(OtherPopupService, "ServicesTest.OtherPopupService", .Bases<PopupService>())
MODULES_TYPE(SettingsRecord, "ServicesTest.SettingsRecord", .Bases<IAnalyticsManagerSettings>())
MODULES_TYPE(ConstructedSettings, "ServicesTest.ConstructedSettings", .Bases<SettingsRecord>())
MODULES_INTERFACE(IUnregistered, "ServicesTest.IUnregistered")
MODULES_INTERFACE(ISplash, "ServicesTest.ISplash")
MODULES_TYPE(Splash, "ServicesTest.Splash", .Bases<ISplash>())

}  // namespace ServicesTest

namespace {

using namespace ServicesTest;

TEST(Services, CachedPropertyAsksAgainUntilItHasAnAnswerAndThenKeepsIt) {
    // Nothing is registered yet, so the answer is null. That null must not be remembered, or the
    // read after the registration would still give it.
    EXPECT_EQ(Services::NotificationManager(), nullptr);

    auto first = std::make_shared<Notifications>();
    auto descriptor = Services::CreateService<INotificationManager, Notifications>(first);
    descriptor.AsSingleton();
    EXPECT_EQ(Services::NotificationManager(), first);
    EXPECT_EQ(Services::GetService<INotificationManager>(), first);

    // The first answer stays, even after the registration is gone and another one took its place.
    EXPECT_TRUE(Services::Container().RemoveService(descriptor));
    Services::CreateServiceSingleton<INotificationManager, OtherNotifications>(std::make_shared<OtherNotifications>());
    // GetService asks the container each time and so sees the replacement, while the property
    // below still holds the object it found first.
    EXPECT_NE(Services::GetService<INotificationManager>(), first);
    EXPECT_EQ(Services::NotificationManager(), first);
}

TEST(Services, CachedPropertyReadFromSeveralThreadsGivesOneObject) {
    auto settings = std::make_shared<SettingsRecord>();
    // Registration is finished before any thread starts, so the threads compete only over filling
    // the property.
    Services::CreateServiceSingleton<IAnalyticsManagerSettings, SettingsRecord>(settings);
    std::vector<std::thread> threads;
    std::atomic<int> same{0};
    for (int i = 0; i < 4; ++i) {
        threads.emplace_back([&] {
            // Four threads with 200 reads each give 800 matches. A single null or foreign object
            // would lower the total. The counter is atomic because all the threads add to it.
            for (int k = 0; k < 200; ++k)
                if (Services::AnalyticsManagerSettings() == settings) same.fetch_add(1);
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(same.load(), 800);
}

TEST(Services, InstanceOfAnotherClassRegistersNothing) {
    // Held through the interface, so the compiler cannot see that the object is not the class
    // named in the next call. The mismatch is found at run time and yields an empty descriptor.
    std::shared_ptr<ISystemPopupService> popup = std::make_shared<PopupService>();
    EXPECT_FALSE((Services::CreateService<ISystemPopupService, OtherPopupService>(popup)));
    // The count is compared with its earlier value, not with a fixed number, since other
    // registrations may already be in the global container.
    const int before = Services::Container().Count();
    Services::CreateServiceSingleton<ISystemPopupService, OtherPopupService>(popup);
    EXPECT_EQ(Services::Container().Count(), before);
    EXPECT_EQ(Services::GetService<ISystemPopupService>(), nullptr);
    // Reading the property while nothing is registered also proves that a failed lookup is not
    // kept: after the correct registration the same property returns the popup.
    EXPECT_EQ(Services::SystemPopupService(), nullptr);

    Services::CreateServiceSingleton<ISystemPopupService, PopupService>(popup);
    EXPECT_EQ(Services::SystemPopupService(), popup);
}

TEST(Services, RequiredServiceNamesTheMissingType) {
    EXPECT_EQ(Services::GetService<IUnregistered>(), nullptr);
    try {
        Services::GetRequiredService<IUnregistered>();
        FAIL() << "no error";
    } catch (const InvalidOperationException& error) {
        // The type name in the message is the string from the type record, not the C++ name.
        EXPECT_EQ(error.Message(), "There is no service of type 'ServicesTest.IUnregistered'.");
    }
}

TEST(Services, RegistrationsThroughTheFacadeResolveAtOnce) {
    // No instance is passed, so the container constructs the object itself. The second lookup must
    // return the same pointer, which shows that it is built once. SettingsRecord may already be
    // registered for this contract, in which case the later registration has to win.
    Services::CreateServiceSingleton<IAnalyticsManagerSettings, ConstructedSettings>();
    auto resolved = std::dynamic_pointer_cast<ConstructedSettings>(Services::GetService<IAnalyticsManagerSettings>());
    ASSERT_NE(resolved, nullptr);
    EXPECT_EQ(Services::GetService<IAnalyticsManagerSettings>(), resolved);
    // The global container answers for the container contract.
    EXPECT_NE(Services::Container().GetService<Ioc::IServiceContainer>(), nullptr);
}

TEST(Services, EngineObjectInstanceIsHandedOutUnchanged) {
    auto splash = std::make_shared<Splash>();
    Services::CreateEngineService<ISplash, Splash>(splash).AsSingleton();
    EXPECT_EQ(Services::GetService<ISplash>(), splash);
    EXPECT_EQ(Services::GetService<ISplash>(), splash);
    // With a single template argument no contract is bound, so the bindings may be either null or
    // an empty list.
    auto unbound = Services::CreateEngineService<Splash>();
    EXPECT_TRUE(!unbound.Bindings() || unbound.Bindings()->empty());
}

TEST(PlatformInfo, IsTheGooglePlayBuild) {
    // Checked while compiling, which also requires AndroidTarget to stay constexpr. The numeric
    // value is pinned separately below.
    static_assert(PlatformInfo::AndroidTarget() == AndroidTarget::GooglePlay);
    EXPECT_EQ(static_cast<int>(PlatformInfo::AndroidTarget()), 1);
}

}  // namespace
