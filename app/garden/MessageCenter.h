// The garden's name-to-receiver message registry. Modules register a receiver
// under a name ("GardenScene", "BirdActionManager") and others send it named
// messages with a Value payload; a send calls the receiver at once, on the
// sender's stack, and handlers may send further messages in turn.
//
// The registry does not own its receivers: it holds them weakly, so a receiver
// that is gone is treated as never registered. A send to a name without a live
// receiver logs "WARNNING:<name> IS NOT FOUND!" and does nothing else.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/Value.h"

namespace app {

/// Anything that can take garden messages.
class MessageReceiver {
public:
    virtual ~MessageReceiver() = default;
    /// Called by MessageCenter::SendMessage with the message name and its payload.
    virtual void checkMessage(const std::string& message, const engine::Value& data) = 0;
};

class MessageCenter {
public:
    /// Whether the registry belongs to no garden (then it takes no receivers).
    enum class Idle { No, Yes };

    /// The current garden world's registry; with none, an empty one that takes no receivers.
    static MessageCenter* getInstance();

    explicit MessageCenter(Idle idle = Idle::No);

    /// Stores `receiver` under `name`; a later registration replaces an earlier one.
    void RegisterMessageObject(const std::string& name, std::weak_ptr<MessageReceiver> receiver);
    void UnRegisterMessageObject(const std::string& name);
    /// Delivers `message` to the live receiver of `name`, or logs the warning.
    void SendMessage(const std::string& name, const std::string& message, const engine::Value& data = {});

    [[nodiscard]] bool hasReceiver(const std::string& name) const;

private:
    std::map<std::string, std::weak_ptr<MessageReceiver>> m_objects;
    bool m_idle = false;
};

}  // namespace app
