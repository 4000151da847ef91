#include "AppDelegate.h"

#include <cstdlib>

#include "EffectFunc.h"
#include "Finish.h"
#include "MainScene.h"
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

bool AppDelegate::applicationDidFinishLaunching() {
    engine::logDebug("AppDelegate::applicationDidFinishLaunching");
    engine::Director& director = engine::Engine::get().director();
    director.setOpenGLView(engine::Engine::get().platform().glView());
    setDesignResolution(director);
    director.setDisplayStats(false);
    director.setAnimationInterval(1.0 / 60);
    engine::Engine::get().spriteFrames().addSpriteFramesWithFile(kTransitionSheet);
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
    director.setDesignResolutionSize({960, 640}, engine::ResolutionPolicy::ShowAll);
}

bool AppDelegate::startAt(const std::string& sceneName) {
    engine::Director& director = engine::Engine::get().director();
    if (sceneName.empty() || sceneName == "MainScene")
        return true;
    engine::Ref<engine::Scene> scene;
    if (sceneName == "SelectScene") {
        scene = SelectScene::scene();
        if (scene)
            director.replaceScene(scene);
    } else if (sceneName == "Welcom" || sceneName == "Welcom2") {
        scene = sceneName == "Welcom" ? Welcom::scene() : Welcom2::scene();
        if (scene)
            director.pushScene(scene);
    } else if (sceneName == "Finish") {
        MusicManager::getInstance()->preloadWav(21);
        scene = Finish::scene();
        if (scene)
            director.pushScene(scene);
    } else if (sceneName.rfind("Round", 0) == 0) {
        const int round = std::atoi(sceneName.c_str() + 5);
        if (round < 1 || round > RoundSceneMgr::GetRoundNum())
            return false;
        MusicManager::getInstance()->preloadWav(round);
        scene = RoundSceneMgr::GetRoundScene(round - 1);
        if (scene)
            director.pushScene(scene);
    }
    return scene != nullptr;
}
