// The one piece of global play state: the round being played (1 to the round count).
#pragma once

class GameEnviroment {
  public:
    /// The singleton, made on first use with the current level 1.
    static GameEnviroment* getInstance();

    /// The current level: the 1-based number of the round being played.
    virtual int getLv() const;
    /// Sets the current level; callers keep it within 1 to RoundSceneMgr::kRoundCount.
    virtual void setLv(int level);

    virtual ~GameEnviroment() = default;

  private:
    GameEnviroment() = default;
    int level_ = 1;
};
