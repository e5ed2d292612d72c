// The inbox of friends' life requests (memory only), and accepting a life.
// One instance a game (Game::messages()).
#pragma once

#include <functional>
#include <memory>

#include "app/seams/GameServer.h"
#include "app/utils/AliveToken.h"
#include "engine/Value.h"

namespace app {

class MessageData {
public:
    static MessageData& getInstance();

    MessageData(const MessageData&) = delete;
    MessageData& operator=(const MessageData&) = delete;

    /// Empties the inbox, then adds every element of the reply's `data.livesRequest`
    /// (the reply of "friends/getRequest").
    void initMessages(const engine::Value& reply);
    /// Keeps `fuuid`, `id` and `type`, and adds the sender's `name` and `uid` from the friend
    /// list ("UserName" / "Uid" when the sender is the player; none for a stranger).
    void addMessage(const engine::Value& request);
    /// The inbox; also sets the mail badge of the player record to whether it holds a message
    /// the mailbox can show (one with a sender `name`).
    const engine::Value& getMessages();
    [[nodiscard]] bool hasShownMessage() const;
    /// Sends "friends/receiveLives"; on success with `addLife` adds one life when lives are
    /// below the maximum (shown on the running scene's HP bar), else keeps it as a pending
    /// life of the player record; then ok(reply).
    void createReceiveLife(const engine::Value& requestId, bool addLife, ServerReply ok, ServerReply fail);
    void clearMessages() { m_messages = engine::Value::array(); }
    void setSign(bool on) { m_sign = on; }
    [[nodiscard]] bool getSign() const { return m_sign; }
    /// Up to three made-up requests from the first friends (nothing calls it).
    void getMessagesRobot();

private:
    friend class Game;  // makes the one instance
    MessageData() = default;
    engine::Value m_messages = engine::Value::array();
    bool m_sign = true;
    AliveToken m_alive;  // replies check it
};

}  // namespace app
