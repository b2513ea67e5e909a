#pragma once

namespace kz2 {

class GameScene;

// The end of a run in the game scene: the final score and the run's frame statistics go out, then
// a rating prompt, an interstitial ad or the menu follows; later the end cards and the game-over world.
class GameSceneRunEnd {
public:
    explicit GameSceneRunEnd(GameScene& scene);

    // Counts one frame of a run into the statistics sent when it ends.
    void countFrame(float fpsFactor, float frameTime);
    // The run is over: the hero stops and the scene turns to its game-over mode.
    void gameDidFinish();
    // What follows the end: the rating prompt, an ad when one is due and ready, or the menu.
    void postGameFinishProcedure();
    bool isAdAppointed() const;
    // The end cards and the game-over world, each once, in the game-over mode only.
    void showEndGame();
    bool gameOverWorldRequested() const { return _gameOverWorldRequested; }

private:
    void sendStatistics(int score);
    void appointAd(float delay);

    struct FrameStatistics {
        float fpsFactorSum = 0.0f;
        float frameTimeSum = 0.0f; // seconds
        int frameCount = 0;
    };

    GameScene& _scene;
    FrameStatistics _statistics;
    bool _endCardsShown = false;
    bool _gameOverWorldRequested = false;
};

} // namespace kz2
