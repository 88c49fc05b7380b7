#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

// The game's way to the analytics hub, which lives in a layer above the game: the hub's start-up
// installs a sink; events sent before that are kept and handed to the sink, in order, when it is
// installed. Events carry a name and no parameters. Any thread.
class AnalyticsHubEvents {
public:
    using Sink = std::function<void(const std::string& eventName)>;

    static void SendEvent(std::string_view eventName);
    // Installs the sink (empty: none) and hands it the events kept so far.
    static void SetSink(Sink sink);
    // Events kept while no sink is installed.
    static std::vector<std::string> Pending();
    static void ResetForTesting();

private:
    static std::mutex& Mutex();
    static Sink& CurrentSink();
    static std::vector<std::string>& PendingEvents();
};
