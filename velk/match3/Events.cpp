/*
 * Gives events their text names and records them for later reading. The recording sink keeps all
 * payload text in one shared string, and each recorded event holds only an offset and a length
 * into it. The name function supplies the words for both listings, kinds and contract.
 */
#include "velk/match3/Events.h"

namespace velk::match3 {

// The views point at string literals, so they stay valid for the whole run. A new kind needs its
// own case, or it is reported as "?".
std::string_view eventName(EventKind kind) {
    switch (kind) {
        case EventKind::Clear: return "clear";
        case EventKind::Fall: return "fall";
        case EventKind::Spawn: return "spawn";
        case EventKind::Create: return "create";
        case EventKind::Beam: return "beam";
        case EventKind::Blast: return "blast";
        case EventKind::Combine: return "combine";
        case EventKind::Hit: return "hit";
        case EventKind::Collect: return "collect";
        case EventKind::Shake: return "shake";
        case EventKind::ShuffleMove: return "shuffle";
        case EventKind::DigScroll: return "dig_scroll";
        case EventKind::BoosterArmed: return "booster_armed";
        case EventKind::Swap: return "swap";
        case EventKind::Glint: return "glint";
        case EventKind::Carry: return "carry";
        case EventKind::Countdown: return "countdown";
        case EventKind::Flip: return "flip";
        case EventKind::UpdateScore: return "UPDATE_SCORE";
        case EventKind::UpdateStep: return "UPDATE_STEP";
        case EventKind::UpdateTarget: return "UPDATE_TARGET";
        case EventKind::Win: return "WIN";
        case EventKind::WinShow: return "WIN_SHOW";
        case EventKind::Fail: return "FAIL";
        case EventKind::StepEmpty: return "STEP_EMPTY";
        case EventKind::StepEmptyPromotion: return "STEP_EMPTY_PROMOTION";
        case EventKind::StepColorKeep: return "STEP_COLOR_KEEP";
        case EventKind::PowerBombPercent: return "POWER_BOMB_PERCENT";
        case EventKind::GuideAction: return "GUIDE_ACTION";
        case EventKind::ShowWinBombGoldIconPanel: return "SHOW_WIN_BOMB_GOLDICON_PANEL";
        case EventKind::UpdateWinBombGoldIcon: return "UPDATE_WIN_BOMB_GOLDICON";
        case EventKind::RefreshWinBombGoldIconUi: return "REFRESH_WIN_BOMB_GOLDICON_UI";
        case EventKind::WinSkip: return "WIN_SKIP";
        case EventKind::WinSlogan: return "WIN_SLOGAN";
        case EventKind::GenMagicItem: return "GEN_MAGIC_ITEM";
        case EventKind::PropConsumeSuccess: return "PROP_CONSUME_SUCCESS";
        case EventKind::PropConsumeCancel: return "PROP_CONSUME_CANCEL";
    }
    return "?";
}

void RecordingSink::onEvent(const Event& event) {
    Recorded& recorded = m_events.emplace_back();
    recorded.event = event;
    recorded.event.payload = {};  // the sink's own copy of the text stands in for it
    if (event.payload.empty()) return;
    // The offset is the text's size before the append: payloads "ab" and "cde" are stored at 0 and
    // 2. Offsets survive a reallocation of the growing string, which pointers would not.
    recorded.textOffset = static_cast<uint32_t>(m_text.size());
    recorded.textLength = static_cast<uint32_t>(event.payload.size());
    m_text.append(event.payload);
}

// Both go together, since the offsets mean nothing without their text. Views obtained from
// payload() end here too.
void RecordingSink::clear() {
    m_events.clear();
    m_text.clear();
}

// The index must be below the number of recorded events. The view reaches into m_text, so copy it
// if it must outlive the next recorded event.
std::string_view RecordingSink::payload(size_t i) const {
    return std::string_view(m_text).substr(m_events[i].textOffset, m_events[i].textLength);
}

// One name per event in the order received, repeats included.
std::vector<std::string> RecordingSink::kinds() const {
    std::vector<std::string> out;
    out.reserve(m_events.size());
    for (const auto& r : m_events) out.emplace_back(eventName(r.event.kind));
    return out;
}

// Keeps the order of arrival but skips kinds that isContract refuses, so positions here do not
// match the indices payload() takes.
std::vector<std::string> RecordingSink::contract() const {
    std::vector<std::string> out;
    for (size_t i = 0; i < m_events.size(); ++i) {
        if (!isContract(m_events[i].event.kind)) continue;
        std::string line(eventName(m_events[i].event.kind));
        // The space is added only with a text, so an event without one gives the bare name.
        if (m_events[i].textLength > 0) line.append(" ").append(payload(i));
        out.push_back(std::move(line));
    }
    return out;
}

}  // namespace velk::match3
