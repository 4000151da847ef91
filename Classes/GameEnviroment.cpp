/*
 * Holds the current level in one function-local static object; setLv stores values unchecked.
 */
#include "GameEnviroment.h"

GameEnviroment* GameEnviroment::getInstance() {
    static GameEnviroment instance;
    return &instance;
}

int GameEnviroment::getLv() const {
    return level_;
}

void GameEnviroment::setLv(int level) {
    level_ = level;
}
