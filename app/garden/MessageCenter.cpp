#include "app/garden/MessageCenter.h"

#include "app/garden/GardenWorld.h"
#include "engine/Log.h"

namespace app {

MessageCenter* MessageCenter::getInstance() {
    if (auto* world = GardenWorld::current()) return &world->messages();
    // No garden stands: sends reach nobody and print the registry's line.
    static MessageCenter nobody(Idle::Yes);
    return &nobody;
}

MessageCenter::MessageCenter(Idle idle) : m_idle(idle == Idle::Yes) {}

void MessageCenter::RegisterMessageObject(const std::string& name, std::weak_ptr<MessageReceiver> receiver) {
    if (m_idle) {
        engine::logError("MessageCenter: no garden world stands; ", name, " is not registered");
        return;
    }
    m_objects[name] = std::move(receiver);
}

void MessageCenter::UnRegisterMessageObject(const std::string& name) { m_objects.erase(name); }

void MessageCenter::SendMessage(const std::string& name, const std::string& message, const engine::Value& data) {
    auto it = m_objects.find(name);
    // Held for the call, so a handler that unregisters its own name is not destroyed under itself.
    std::shared_ptr<MessageReceiver> receiver = it == m_objects.end() ? nullptr : it->second.lock();
    if (!receiver) {
        if (it != m_objects.end()) m_objects.erase(it);
        engine::logWarning("WARNNING:", name, " IS NOT FOUND!");
        return;
    }
    receiver->checkMessage(message, data);
}

bool MessageCenter::hasReceiver(const std::string& name) const {
    auto it = m_objects.find(name);
    return it != m_objects.end() && !it->second.expired();
}

}  // namespace app
