/*
 * Launching gives the director its view and design area, loads the transition art, connects
 * save-folder problems to the game's message box and then runs the title scene. A title that
 * cannot be built makes the launch return false before the director has a scene. startAt comes
 * after a successful launch, because it replaces the title or pushes another scene over it.
 * Entering the background stops the director's animation, and returning starts it again.
 */
#include "AppDelegate.h"

#include <cstdlib>
#include <memory>

#include "EffectFunc.h"
#include "Finish.h"
#include "MainScene.h"
#include "MessageBoxLayer.h"
#include "MusicManager.h"
#include "RoundSceneMgr.h"
#include "SelectScene.h"
#include "Welcom.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/media/SpriteFrameCache.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Scene.h"
#include "engine/store/KeyValueStore.h"

namespace {
// What the player is told, once, when the progress cannot go to the save folder.
const char* storeProblemText(engine::StoreProblem problem) {
    const bool chinese = engine::Engine::get().platform().currentLanguage() == engine::Chinese;
    switch (problem) {
        case engine::StoreProblem::InUseByAnotherCopy:
            return chinese ? "游戏已在运行,本次游戏不会保存进度。"
                           : "Twenty Tricks is already running. This copy will not save your "
                             "progress.";
        case engine::StoreProblem::CannotSave:
            return chinese ? "无法保存进度:存档文件夹不能使用。进度只保留到游戏关闭为止。"
                           : "Your progress cannot be saved: the save folder cannot be used. "
                             "It is kept only until the game closes.";
    }
    // Reached only by a value that no case names. With no default label, a compiler's switch
    // warning can point out an enumerator added without a text.
    return "";
}
}  // namespace

bool AppDelegate::applicationDidFinishLaunching() {
    engine::logDebug("AppDelegate::applicationDidFinishLaunching");
    engine::Director& director = engine::Engine::get().director();
    director.setOpenGLView(engine::Engine::get().platform().glView());
    setDesignResolution(director);
    director.setDisplayStats(false);
    director.setAnimationInterval(1.0 / 60);
    EffectFunc::loadTransitionFrames();
    engine::Engine::get().platform().setMessageBox(std::make_unique<GameMessageBox>());
    // Set before the title runs, since the title writes the first run's grant to the store as it
    // enters. The handler shows its text through the message box installed just above.
    engine::Engine::get().store().setProblemHandler([](engine::StoreProblem problem) {
        engine::Engine::get().platform().showMessageBox(storeProblemText(problem), "");
    });
    engine::Ref<engine::Scene> title = MainScene::scene();
    if (!title) {
        // Without the title there is nothing to show; its layout's error line says why.
        engine::logError("the title scene cannot be built: the game cannot start");
        return false;
    }
    director.runWithScene(title);
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    engine::Engine::get().director().stopAnimation();
}

void AppDelegate::applicationWillEnterForeground() {
    engine::Engine::get().director().startAnimation();
}

void AppDelegate::setDesignResolution(engine::Director& director) {
    director.setDesignResolutionSize(kDesignSize);
}

bool AppDelegate::startAt(const std::string& sceneName) {
    engine::Director& director = engine::Engine::get().director();
    // The title is already running after the launch, so there is nothing to build.
    if (sceneName.empty() || sceneName == "MainScene")
        return true;
    engine::Ref<engine::Scene> scene;
    // The level select takes the title's place, as it does from the title's own button. The other
    // scenes are pushed, so popping them uncovers the title.
    if (sceneName == "SelectScene") {
        scene = SelectScene::scene();
        if (scene)
            director.replaceScene(scene);
    } else if (sceneName == "Welcom" || sceneName == "Welcom2") {
        scene = sceneName == "Welcom" ? Welcom::scene() : Welcom2::scene();
        if (scene)
            director.pushScene(scene);
    } else if (sceneName == "Finish") {
        MusicManager::getInstance()->preloadWav(MusicManager::kFinaleEffects);
        scene = Finish::scene();
        if (scene)
            director.pushScene(scene);
    } else if (sceneName.rfind("Round", 0) == 0) {
        // Reads the digits after the five letters of "Round": "Round7" gives 7. "Round" alone or
        // "Roundx" gives 0, which the range check refuses.
        const int round = std::atoi(sceneName.c_str() + 5);
        if (round < 1 || round > RoundSceneMgr::GetRoundNum())
            return false;
        MusicManager::getInstance()->preloadWav(round);
        // The preload above takes the 1-based round, this call a 0-based index: "Round20" preloads
        // 20 and builds 19.
        scene = RoundSceneMgr::GetRoundScene(round - 1);
        if (scene)
            director.pushScene(scene);
    }
    // An unknown name leaves the scene null too, so it returns false just as a failed build does.
    return scene != nullptr;
}
