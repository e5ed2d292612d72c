/*
 * Remembers a single tag, so tapping another button moves the arming there.
 */
#include "app/common/ui/DoubleTap.h"

namespace app {

bool DoubleTap::tap(int tag) {
    if (m_armed == tag) {
        m_armed.reset();
        return true;
    }
    m_armed = tag;
    return false;
}

}  // namespace app
