#include "app/data/MessageData.h"

#include "app/data/UserData.h"

namespace app {

using engine::Value;

namespace {
std::unique_ptr<MessageData>& instanceSlot() {
    static std::unique_ptr<MessageData> instance;
    return instance;
}
}  // namespace

MessageData& MessageData::getInstance() {
    auto& slot = instanceSlot();
    if (!slot) slot.reset(new MessageData());
    return *slot;
}

void MessageData::resetInstance() { instanceSlot().reset(); }

void MessageData::initMessages(const Value& reply) {
    clearMessages();
    const Value& requests = reply.get("data").get("livesRequest");
    for (size_t i = 1; i <= requests.length(); ++i) addMessage(requests.get(static_cast<double>(i)));
}

void MessageData::addMessage(const Value& request) {
    Value message = Value::table();
    message.set("fuuid", request.get("fuuid"));
    message.set("id", request.get("id"));
    message.set("type", request.get("type"));
    const std::string sender = request.get("fuuid").asString();
    UserData& user = UserData::getInstance();
    const Value friends = user.getFriendsData();
    bool found = false;
    for (size_t i = 1; i <= friends.length() && !found; ++i) {
        const Value& f = friends.get(static_cast<double>(i));
        if (f.get("accountId").asString() != sender) continue;
        message.set("name", f.get("name"));
        message.set("uid", f.get("uid"));
        found = true;
    }
    if (!found && !sender.empty() && sender == user.getGameUUID()) {
        message.set("name", "UserName");
        message.set("uid", "Uid");
    }
    m_messages.push(std::move(message));
}

const Value& MessageData::getMessages() {
    UserData::getInstance().updateMailDot(m_messages.length() > 0);
    return m_messages;
}

void MessageData::createReceiveLife(const Value& requestId, bool addLife, FriendsRequests::Reply ok,
                                    FriendsRequests::Reply fail) {
    auto failed = [fail](const Value& reply) {
        if (fail) fail(reply);
    };
    if (!friendsRequests().receiveLife) {
        failed(offlineFailure());
        return;
    }
    friendsRequests().receiveLife(
        requestId, addLife,
        [this, addLife, ok](const Value& reply) {
            UserData& user = UserData::getInstance();
            if (addLife && user.getLife() < user.getUserMaxLife()) {
                user.setLife(user.getLife() + 1);
                if (m_hpBarUpdater) m_hpBarUpdater(user.getLife());
            }
            if (ok) ok(reply);
        },
        failed);
}

void MessageData::getMessagesRobot() {
    clearMessages();
    const Value friends = UserData::getInstance().getFriendsData();
    for (size_t i = 1; i <= friends.length() && i <= 3; ++i) {
        const Value& f = friends.get(static_cast<double>(i));
        Value message = Value::table();
        message.set("fuuid", "robotuuid" + std::to_string(i));
        message.set("id", static_cast<double>(i));
        message.set("type", i % 2 == 1 ? 2 : 1);
        message.set("name", f.get("name"));
        message.set("uid", f.get("uid"));
        m_messages.push(std::move(message));
    }
}

}  // namespace app
