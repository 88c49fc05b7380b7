#pragma once

// One-shot callbacks waiting under a text key: Call runs a key's callbacks once and forgets them.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/system/Delegate.h"
#include "core/system/Exceptions.h"

namespace Modules::General::HelperClasses {

template <class T>
class CallbackCache {
public:
    using Callback = Delegate<void(T)>;

    // Makes the key's list when absent; appends the callback unless an equal one is already listed.
    void AddCallback(const std::string& key, Callback callback) {
        auto& entry = callbacks_[key];
        if (!entry) entry = std::make_shared<Entry>();
        for (const Callback& listed : entry->list) {
            if (listed == callback) return;
        }
        entry->list.push_back(std::move(callback));
        ++entry->version;
    }

    // False when the key is absent; otherwise calls the key's callbacks in order with arg, removes the
    // key and answers true. A callback that throws stops the call (the key stays); adding to the key's
    // list while it is being called ends the call with an InvalidOperationException (the key stays).
    bool Call(const std::string& key, T arg) {
        const auto found = callbacks_.find(key);
        if (found == callbacks_.end()) return false;
        const std::shared_ptr<Entry> entry = found->second;
        const std::uint64_t version = entry->version;
        for (std::size_t i = 0; i < entry->list.size(); ++i) {
            const Callback callback = entry->list[i];
            callback(arg);
            if (entry->version != version) {
                throw InvalidOperationException("Collection was modified; enumeration operation may not execute.");
            }
        }
        callbacks_.erase(key);
        return true;
    }

    bool DoesCallersExist(const std::string& key) const { return callbacks_.count(key) != 0; }

    void RemoveAll(const std::string& key) { callbacks_.erase(key); }

private:
    struct Entry {
        std::vector<Callback> list;
        std::uint64_t version = 0;
    };
    std::map<std::string, std::shared_ptr<Entry>> callbacks_;
};

}  // namespace Modules::General::HelperClasses
