/*
 * Fills in the three fixed names of a Kettar character.
 */
#include "app/garden/bird/Kettar.h"

namespace app {

void Kettar::initConfig() {
    m_animateName = "Kettar";
    m_standName = "R_loop";
    m_name = "Kettar";
}

}  // namespace app
