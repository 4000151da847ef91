// Running play scripts against a small scene built in code.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "../support/ScratchFolder.h"
#include "engine/Engine.h"
#include "engine/director/Director.h"
#include "engine/director/HeadlessClock.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "script/ScriptRunner.h"

using engine::Ref;

namespace {
/// A full-screen layer that remembers every finger event.
class TouchRecorder : public engine::Layer {
  public:
    TouchRecorder() { setTouchEnabled(true); }
    // Returning true claims the finger, and the tests count on its later moves and its end
    // reaching this layer as well.
    bool onTouchBegan(const engine::Touch& t) override {
        events.push_back("began " + where(t));
        return true;
    }
    void onTouchMoved(const engine::Touch& t) override { events.push_back("moved " + where(t)); }
    void onTouchEnded(const engine::Touch& t) override { events.push_back("ended " + where(t)); }
    void onTouchCancelled(const engine::Touch& t) override {
        events.push_back("cancelled " + where(t));
    }
    std::vector<std::string> events;

  private:
    // Writes "id@x,y". The casts cut off the fraction instead of rounding, so a finger at x 66.67
    // is recorded as 66, and the expected lists below are written that way.
    static std::string where(const engine::Touch& t) {
        return std::to_string(t.getId()) + "@" +
               std::to_string(static_cast<int>(t.getLocation().x)) + "," +
               std::to_string(static_cast<int>(t.getLocation().y));
    }
};
}  // namespace

class ScriptRunnerTest : public ::testing::Test {
  protected:
    // Builds the scene that the scripts act on: a boy with a body node, a button in a menu and a
    // label, all under the recorder. Scripts and expected coordinates depend on these names and
    // places.
    void SetUp() override {
        // The game's design area, which taps are clamped to.
        engine.director().setDesignResolutionSize({960, 640});
        auto scene = engine::Scene::create();
        // The fixture keeps its own reference, so a test can read the events after its script has
        // run.
        recorder = Ref<TouchRecorder>(new TouchRecorder);
        recorder->setName("root");
        scene->addChild(recorder);

        // The boy has to stay the first child of the recorder, because FollowTracksAMovingNode
        // fetches him as child 0. His body sits at 300 + 10, 200 + 20, so "@m_boy/m_spBody+1,2"
        // means the point 311,222.
        auto boy = engine::Node::create();
        boy->setMemberName("m_boy");
        boy->setPosition(300, 200);
        auto body = engine::Node::create();
        body->setName("m_spBody");
        body->setPosition(10, 20);
        boy->addChild(body);
        recorder->addChild(boy);

        // The button can be reached in two ways, by its selector as "@menuPlay" or by its tag as
        // "@m_menu/#7". The menu stands at 0,0, so the button's position is also its place on the
        // screen.
        auto item = engine::MenuItem::create([this](engine::MenuItem*) { ++presses; });
        item->setSelectorName("menuPlay");
        item->setContentSize({120, 80});
        item->setPosition(700, 100);
        auto menu = engine::Menu::createWithItem(item);
        menu->setPosition(0, 0);
        menu->setMemberName("m_menu");
        item->setTag(7);
        recorder->addChild(menu);

        auto label = engine::LabelBMFont::create("Lv3", "fonts/over.fnt");
        label->setMemberName("m_labelLv");
        recorder->addChild(label);

        engine.director().runWithScene(scene);
        // The scene gets one frame before any script runs, so no test begins on the frame that
        // brings it up.
        clock.step();
    }

    // Parses and runs a script, leaving its message in `message` for the caller. Malformed can
    // come from two places: the parser, or the runner when a line parses but cannot be carried
    // out, such as "up" with no finger down. Each call makes a new runner, but the scene and the
    // log carry over from one call to the next within a test.
    script::ScriptStatus run(const std::string& text) {
        script::ParseError error;
        auto parsed = script::parsePlayScript(text, &error);
        if (!parsed) {
            message = error.message;
            return script::ScriptStatus::Malformed;
        }
        // These services stand in for the game. Time moves only when the runner asks for a frame,
        // and the store and the music give fixed answers. No screenshot service is set, and
        // BackDumpAndTimelineExpectations relies on that.
        script::RunnerServices services;
        services.stepFrame = [this] { clock.step(); };
        services.storeValue = [](const std::string& key, bool) {
            return key == "titpkey" ? std::string("3") : std::string("false");
        };
        services.currentMusic = [] { return std::string("wav/welback.mp3"); };
        script::ScriptRunner runner(services, log, TT_TEST_DIR);
        auto status = runner.run(*parsed);
        message = runner.message();
        return status;
    }

    // The engine is declared first so that it is built before the other members and destroyed
    // after them; the recorder's reference is let go while the engine still exists.
    engine::Engine engine;
    engine::HeadlessClock clock;
    script::EventLog log;
    Ref<TouchRecorder> recorder;
    int presses = 0;
    std::string message;
};

TEST_F(ScriptRunnerTest, TapsReachNamedNodesAndButtonsBySelector) {
    EXPECT_EQ(run("tap @m_boy/m_spBody+1,2\ntap @menuPlay\ntap @m_menu/#7\ntap 2000,-5\n"),
              script::ScriptStatus::Passed)
        << message;
    // The button taps leave no trace here because the menu takes them before the recorder. The
    // last tap lies outside the 960 x 640 design area and is clamped to its nearest point, 960,0.
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"began 0@311,222", "ended 0@311,222",
                                                          "began 0@960,0", "ended 0@960,0"}));
    EXPECT_EQ(presses, 2) << "the menu took both taps on the button";
}

// At 60 frames a second 0.05 s is 3 frames, so a drag over 100 units moves to 33.3, 66.7 and 100.
TEST_F(ScriptRunnerTest, DragsAndStrokesMoveOneStepPerFrame) {
    const auto before = clock.frames();
    EXPECT_EQ(run("drag 0,0 to 100,0 over 0.05\nstroke stroke.json\n"),
              script::ScriptStatus::Passed)
        << message;
    EXPECT_EQ(recorder->events,
              (std::vector<std::string>{"began 0@0,0", "moved 0@33,0", "moved 0@66,0",
                                        "moved 0@100,0", "ended 0@100,0", "began 0@10,10",
                                        "moved 0@20,30", "moved 0@40,20", "ended 0@40,20"}));
    // One frame for each event: 5 for the drag (began, three moves, ended) and 4 for the stroke
    // (began, two moves, ended).
    EXPECT_EQ(clock.frames() - before, 9u);
}

// Failed means that the script could be carried out but the game was not as it asked, which
// includes a target that no node answers to. Malformed means that the script itself is at fault,
// as with a stroke file that cannot be read.
TEST_F(ScriptRunnerTest, FailedExpectationsNameTheLineAndWhatWasFound) {
    struct Case {
        const char* script;
        script::ScriptStatus status;
        const char* message;
    };
    const Case cases[] = {
        {"expect text \"Lv3\"\nexpect visible @m_boy\nexpect store titpkey 3\n"
         "expect music wav/welback.mp3\n",
         script::ScriptStatus::Passed, ""},
        {"wait 0.1\nexpect text \"Lv4\"\n", script::ScriptStatus::Failed,
         "line 2: expect text \"Lv4\": visible labels show \"Lv3\""},
        {"expect hidden @m_boy\n", script::ScriptStatus::Failed, "@m_boy is visible"},
        {"tap @m_girl\n", script::ScriptStatus::Failed, "no node answers to \"m_girl\""},
        {"expect store titpkey 2\n", script::ScriptStatus::Failed, "\"titpkey\" is 3"},
        {"expect sound wav/win.mp3\n", script::ScriptStatus::Failed, "sounds played: nothing"},
        {"expect music wav/win.mp3\n", script::ScriptStatus::Failed, "\"wav/welback.mp3\""},
        {"expect scene Round7\n", script::ScriptStatus::Failed, "the running scene is Layer"},
        {"stroke missing.json\n", script::ScriptStatus::Malformed, "cannot read stroke file"},
        {"up\n", script::ScriptStatus::Malformed, "finger 0 is not down"},
        {"expect quit\n", script::ScriptStatus::Failed, "the game is still running"},
    };
    // The cases share one scene and one log, so a case that played a sound or left a finger down
    // could change the result of those after it. An empty expected message matches anything.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        EXPECT_EQ(run(c.script), c.status);
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
    }
}

// Without a mark the search covers the log from its start, so a sound recorded before the run
// still counts. A mark hides whatever came before it, and the same sound is then not found.
TEST_F(ScriptRunnerTest, SoundExpectationsLookSinceTheLastMark) {
    log.record("sound", {{"path", "wav/win.mp3"}});
    EXPECT_EQ(run("expect sound wav/win.mp3\n"), script::ScriptStatus::Passed) << message;
    EXPECT_EQ(run("mark\nexpect sound wav/win.mp3\n"), script::ScriptStatus::Failed);
}

TEST_F(ScriptRunnerTest, FollowTracksAMovingNode) {
    // The scene owns the boy, so the plain pointer stays good for the whole test.
    engine::Node* boy = recorder->getChildren()[0].get();
    boy->schedule(
        "walk",
        [boy](float) {
            boy->setPosition(boy->getPosition() + engine::Vec2{6, 0});
        },
        0);
    // The boy walks 6 units a frame and the follow lasts 3 frames, so the finger goes to 300, 306
    // and 312. With the began and ended events that makes five.
    EXPECT_EQ(run("down @m_boy\nfollow @m_boy for 0.05\nup\n"), script::ScriptStatus::Passed)
        << message;
    ASSERT_EQ(recorder->events.size(), 5u);
    EXPECT_EQ(recorder->events[0], "began 0@300,200");
    EXPECT_EQ(recorder->events[1], "moved 0@300,200");
    EXPECT_EQ(recorder->events[3], "moved 0@312,200");  // the finger is where the boy was
}

TEST_F(ScriptRunnerTest, BackDumpAndTimelineExpectations) {
    // This layer has a `presses` of its own, separate from the fixture's count of button presses.
    struct BackCounter : engine::Layer {
        void onBackKey() override { ++presses; }
        int presses = 0;
    };
    Ref<BackCounter> counter(new BackCounter);
    counter->setBackKeyEnabled(true);
    recorder->addChild(counter);
    const test_support::ScratchFolder folder("twenty-script-dump");
    const std::string dumpPath = (folder.path / "dump.json").string();
    // The scene plays no timeline, so the start event is put into the log by hand for the
    // expectation to find.
    log.record("timeline", {{"name", "fail"}, {"event", "start"}});
    EXPECT_EQ(run("back\nexpect timeline fail\ndump " + dumpPath + "\n"),
              script::ScriptStatus::Passed)
        << message;
    EXPECT_EQ(counter->presses, 1);

    std::ifstream in(dumpPath);
    // With exceptions switched off, a dump that is not valid JSON gives a discarded value instead
    // of throwing, and the is_object check then fails the test.
    const engine::Json tree = engine::Json::parse(in, nullptr, false);
    ASSERT_TRUE(tree.is_object());
    EXPECT_EQ(tree["class"], "Scene");
    const engine::Json& root = tree["children"][0];
    EXPECT_EQ(root["name"], "root");
    bool sawLabel = false, sawButton = false;
    // A std::function, because the lambda has to call itself by name. Reading "member" and
    // "selector" with a default lets it pass over nodes that lack them.
    std::function<void(const engine::Json&)> walk = [&](const engine::Json& node) {
        if (node.value("member", "") == "m_labelLv")
            sawLabel = node["text"] == "Lv3";
        if (node.value("selector", "") == "menuPlay") {
            // The dump gives the tag and position set in SetUp, so changing the button there means
            // changing these numbers too.
            sawButton = node["tag"] == 7 && node["position"]["x"] == 700;
        }
        for (const auto& child : node.value("children", engine::Json::array()))
            walk(child);
    };
    walk(tree);
    EXPECT_TRUE(sawLabel);
    EXPECT_TRUE(sawButton);

    EXPECT_EQ(run("mark\nexpect timeline fail\n"), script::ScriptStatus::Failed);
    EXPECT_NE(message.find("timelines started: nothing"), std::string::npos) << message;
    // Asking for a screenshot without the service is reported as Failed, not Malformed, since the
    // line itself is well formed.
    EXPECT_EQ(run("screenshot x.png\n"), script::ScriptStatus::Failed);
    EXPECT_NE(message.find("screenshots are not available"), std::string::npos) << message;
}

TEST_F(ScriptRunnerTest, FingersInPartsAndSeveralAtOnce) {
    EXPECT_EQ(run("down 10,10\ndown 20,20 finger 1\nmove 30,10 over 0.05\nup finger 1\nup\n"),
              script::ScriptStatus::Passed)
        << message;
    EXPECT_EQ(recorder->events,
              (std::vector<std::string>{"began 0@10,10", "began 1@20,20", "moved 0@16,10",
                                        "moved 0@23,10", "moved 0@30,10", "ended 1@20,20",
                                        "ended 0@30,10"}));
    // Both lines parse. The clash shows only at run time, when the second "down" asks for finger 0
    // again.
    EXPECT_EQ(run("down 1,1\ndown 2,2\n"), script::ScriptStatus::Malformed);
    EXPECT_NE(message.find("finger 0 is already down"), std::string::npos) << message;
}

// The first cancel happens on the button, so the menu has that finger and the recorder hears
// nothing. The second gives a place, and the cancelled event carries 6,6 instead of 5,5. Each
// later "down" or "tap" works only because the cancel before it has freed finger 0.
TEST_F(ScriptRunnerTest, ACancelledFingerFiresNothingAndIsFreeAgain) {
    EXPECT_EQ(run("down @menuPlay\ncancel\ndown 5,5\ncancel 6,6\ntap @menuPlay\n"),
              script::ScriptStatus::Passed)
        << message;
    EXPECT_EQ(presses, 1) << "only the tap pressed the button";
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"began 0@5,5", "cancelled 0@6,6"}));
    EXPECT_EQ(run("cancel finger 2\n"), script::ScriptStatus::Malformed);
    EXPECT_NE(message.find("finger 2 is not down"), std::string::npos) << message;
}

// A game that quits before its script is done has not run the rest: the script fails and
// names what was left, unless all that is left is the script's own "expect quit".
struct QuitCase {
    // Becomes the ending of the test's name, so it must be unique among the cases and use only
    // characters that GoogleTest allows there.
    const char* name;
    const char* script;
    script::ScriptStatus status;
    const char* message;
};

// Takes the scene and `run` from ScriptRunnerTest and adds one QuitCase for each test.
class QuitWithCommandsLeft : public ScriptRunnerTest,
                             public ::testing::WithParamInterface<QuitCase> {};

TEST_P(QuitWithCommandsLeft, FailsNamingTheCommandsLeft) {
    // The back key ends the game, as the title's does.
    struct Quitter : engine::Layer {
        // Ends the director from inside the script's "back" command, so the runner meets the quit
        // partway through its list.
        void onBackKey() override { engine::Engine::get().director().end(); }
    };
    Ref<Quitter> quitter(new Quitter);
    quitter->setBackKeyEnabled(true);
    recorder->addChild(quitter);
    const QuitCase& c = GetParam();
    EXPECT_EQ(run(c.script), c.status) << message;
    EXPECT_NE(message.find(c.message), std::string::npos) << message;
}

// A quit passes when nothing is left or only "expect quit" is. In ExpectQuitAfterOthers a wait
// stands before it, so both lines count as left. LongTail has six commands left: the message gives
// the full count, spells out the first five and ends with "...".
INSTANTIATE_TEST_SUITE_P(
    Scripts, QuitWithCommandsLeft,
    ::testing::Values(
        QuitCase{"ExpectedQuit", "tap @m_boy\nback\nexpect quit\n", script::ScriptStatus::Passed,
                 ""},
        QuitCase{"QuitAtTheEnd", "back\n", script::ScriptStatus::Passed, ""},
        QuitCase{"CommandsLeft", "back\nwait 0.1\ntap @m_boy # never tapped\n",
                 script::ScriptStatus::Failed,
                 "the game quit with 2 commands left: line 2: wait 0.1; line 3: tap @m_boy"},
        QuitCase{"ExpectQuitAfterOthers", "back\nwait 0.1\nexpect quit\n",
                 script::ScriptStatus::Failed, "2 commands left: line 2: wait 0.1; line 3"},
        QuitCase{"LongTail", "back\nwait 1\nwait 2\nwait 3\nwait 4\nwait 5\nwait 6\n",
                 script::ScriptStatus::Failed,
                 "6 commands left: line 2: wait 1; line 3: wait 2; "
                 "line 4: wait 3; line 5: wait 4; line 6: wait 5; ..."}),
    [](const ::testing::TestParamInfo<QuitCase>& info) { return std::string(info.param.name); });
