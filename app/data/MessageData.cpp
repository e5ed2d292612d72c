/*
 * Rebuilds the inbox from server replies and claims lives through the game server. Sender names
 * are looked up in the friend list when a message is added, so a later change of that list does
 * not alter messages already held. A message without a name stays in the inbox but does not light
 * the mail badge.
 */
#include "app/data/MessageData.h"

#include "app/Game.h"
#include "app/GameScreen.h"
#include "app/data/FriendsData.h"
#include "app/data/UserData.h"

namespace app {

using engine::Value;

MessageData& MessageData::getInstance() { return Game::current().messages(); }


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
    // Value lists count from 1. The first friend with the sender's account id wins.
    for (size_t i = 1; i <= friends.length() && !found; ++i) {
        const Value& f = friends.get(static_cast<double>(i));
        if (f.get("accountId").asString() != sender) continue;
        message.set("name", f.get("name"));
        message.set("uid", f.get("uid"));
        found = true;
    }
    // The empty test keeps a request without a sender from matching a player whose own id is still
    // empty.
    if (!found && !sender.empty() && sender == user.getGameUUID()) {
        message.set("name", "UserName");
        message.set("uid", "Uid");
    }
    m_messages.push(std::move(message));
}

bool MessageData::hasShownMessage() const {
    for (size_t i = 1; i <= m_messages.length(); ++i)
        if (!m_messages.get(static_cast<double>(i)).get("name").isNil()) return true;
    return false;
}

// Adding or clearing messages leaves the badge as it was; it is brought up to date here, when the
// inbox is read.
const Value& MessageData::getMessages() {
    UserData::getInstance().updateMailDot(hasShownMessage());
    return m_messages;
}

void MessageData::createReceiveLife(const Value& requestId, bool addLife, ServerReply ok, ServerReply fail) {
    auto failed = [fail](const Value& reply) {
        if (fail) fail(reply);
    };
    auto* server = Game::current().gameServer();
    // Without a server the failure callback runs at once, before this function returns.
    if (!server) {
        failed(offlineFailure());
        return;
    }
    server->receiveLife(
        requestId, addLife,
        [alive = m_alive.handle(), addLife, ok](const Value& reply) {
            // The reply may come after this object is gone; then no life is added and ok is not
            // called. The failure path needs no such test, as it holds only the caller's callback.
            if (alive.expired()) return;
            UserData& user = UserData::getInstance();
            // With 4 lives of 5 the count becomes 5. At 5 of 5, or during unlimited time, the life
            // goes to the pending ones instead.
            if (addLife && user.getLife() < user.getUserMaxLife() && !user.isGameInUnlimitTime()) {
                user.setLife(user.getLife() + 1);
                if (auto screen = Game::current().runningScreen()) screen->updateHpBar(user.getLife());
            } else if (addLife) {
                // The server gave the life already: keep it for when there is room.
                user.addPendingLife();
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
        // The types alternate: 2, 1, 2 for the three messages.
        message.set("type", i % 2 == 1 ? 2 : 1);
        message.set("name", f.get("name"));
        message.set("uid", f.get("uid"));
        m_messages.push(std::move(message));
    }
}

}  // namespace app
