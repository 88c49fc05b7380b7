#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace Modules::Max {

// The back-ends that take the player's consent, by the names the settings list them under
// ("Modules.Firebase.FirebaseManager, Modules.Firebase"). The registry is closed: only the classes
// entered here can be reached by name. A receiver may lack either operation.
struct ConsentReceiver {
    std::function<std::optional<std::string>()> GetVendorId;
    std::function<void(bool)> SetUserConsent;
};

class ConsentReceivers {
public:
    // The game's receivers: the Firebase and the Adjust back-ends.
    static ConsentReceivers Shipped();

    ConsentReceivers& Add(std::string name, ConsentReceiver receiver);
    const ConsentReceiver* Find(const std::string& name) const;

private:
    std::map<std::string, ConsentReceiver> receivers_;
};

}  // namespace Modules::Max
