#include "app/common/popupview/ChapterPreparePanel.h"

#include "app/config/config.h"

namespace app {

int ChapterPreparePanel::isSelectMoves() { return gameState().selectMoves == 1 ? 1 : 0; }
int ChapterPreparePanel::isSelectBomb() { return gameState().selectBomb == 1 ? 1 : 0; }
int ChapterPreparePanel::isSelectWaterCannon() { return gameState().selectWaterCannon == 1 ? 1 : 0; }
void ChapterPreparePanel::setIsSelectBomb(int n) { gameState().selectBomb = n == 0 ? 0 : 1; }

}  // namespace app
