// The rounds, one row each: everything the game holds about a round outside its own class and
// layout. The round count, the effect set numbers (the finale's is the one after the last
// round's), the level registry, the tips, the frame's entry steps and, through CMake (which
// counts the rows, cmake/Rounds.cmake), the command line's scene names, the scenario and monkey
// lists and the tests' ranges all follow this table. A new round is a new row at the end.
//
// CMake finds a row by its ".scene = RoundN::scene" line (keep it first in every row) and
// includes each round's header in RoundClasses.h, which it generates.
#pragma once

#include <array>
#include <cstddef>
#include <iterator>

#include "MusicManager.h"
#include "RoundClasses.h"
#include "RoundSceneMgr.h"

/// The most effects one round preloads (its effect set).
inline constexpr size_t kMostRoundEffects = 8;

/// One round's facts.
struct RoundRow {
    /// Builds the round's scene from its layout.
    engine::Ref<engine::Scene> (*scene)();
    /// The music group started at stage entry.
    void (MusicManager::*musicGroup)();
    /// The music starts before the layer's own entry steps (else after them).
    bool musicBeforeEntry;
    /// The round becomes the delegate of its animation manager at entry and clears it at exit.
    bool delegateOnStage;
    /// The round's effect set (the set numbered as the round), loaded in this order.
    std::array<const char*, kMostRoundEffects> effects;
    /// The round's tip in English and in Chinese (MenuLayer::strTitp_en, strTitp_cn).
    const char* tipEnglish;
    const char* tipChinese;
};

inline constexpr RoundRow kRoundTable[] = {
    // Round 1: fire
    {.scene = Round1::scene,
     .musicGroup = &MusicManager::playround1_7_18_20,
     .musicBeforeEntry = true,
     .delegateOnStage = false,
     .effects = {"wav/round1/dahuoji.mp3", "wav/round1/fire.mp3", "wav/round1/huochai.mp3",
                 "wav/round1/lighting.mp3"},
     .tipEnglish = "Click on the direction of the mouth in the middle ",
     .tipChinese = "点击中上的嘴巴"},
    // Round 2: the shooting range
    {.scene = Round2::scene,
     .musicGroup = &MusicManager::playround2_12_10_16,
     .musicBeforeEntry = false,
     .delegateOnStage = false,
     .effects = {"wav/round2/ok.mp3", "wav/round2/shot.mp3"},
     .tipEnglish = "Moving target to right ",
     .tipChinese = "将靶子向右拖到最大"},
    // Round 3: the snowman and the cloud
    {.scene = Round3::scene,
     .musicGroup = &MusicManager::playround3_6_13_17,
     .musicBeforeEntry = true,
     .delegateOnStage = false,
     .effects = {"wav/round3/click.mp3", "wav/round3/failed.mp3", "wav/round3/laugh.mp3"},
     .tipEnglish = "Moving cloud to left",
     .tipChinese = "向左拖动中间的云"},
    // Round 4: the fight
    {.scene = Round4::scene,
     .musicGroup = &MusicManager::playround4_9_15_19,
     .musicBeforeEntry = true,
     .delegateOnStage = false,
     .effects = {"wav/round4/click.mp3", "wav/round4/dead.mp3", "wav/round4/ok.mp3"},
     .tipEnglish = "Click the boy until a trick has been issued",
     .tipChinese = "一直点击boy发出绝招"},
    // Round 5: the skater
    {.scene = Round5::scene,
     .musicGroup = &MusicManager::playround5_8_11_14,
     .musicBeforeEntry = false,
     .delegateOnStage = false,
     .effects = {"wav/round5/ok.mp3", "wav/round5/skate.mp3", "wav/round5/zhuandong.mp3"},
     .tipEnglish = "Multiple clicks skating boy",
     .tipChinese = "多次点击滑冰中的小人"},
    // Round 6: the skating run held
    {.scene = Round6::scene,
     .musicGroup = &MusicManager::playround3_6_13_17,
     .musicBeforeEntry = true,
     .delegateOnStage = true,
     .effects = {"wav/round5/skate.mp3", "wav/round6/fly.mp3", "wav/round6/dead.mp3"},
     .tipEnglish = "Hold down the skating boy",
     .tipChinese = "点击小人过后,一直按住不放"},
    // Round 7: hold and drag
    {.scene = Round7::scene,
     .musicGroup = &MusicManager::playround1_7_18_20,
     .musicBeforeEntry = false,
     .delegateOnStage = true,
     .effects = {"wav/round7/jump.mp3", "wav/round7/flyover.mp3", "wav/round7/fly.mp3",
                 "wav/round7/click.mp3", "wav/round7/guzhang.mp3"},
     .tipEnglish = "You need to hold down the boy",
     .tipChinese = "一直拖住小人"},
    // Round 8: the plate
    {.scene = Round8::scene,
     .musicGroup = &MusicManager::playround5_8_11_14,
     .musicBeforeEntry = false,
     .delegateOnStage = true,
     .effects = {"wav/round7/flyover.mp3", "wav/round8/laugh.mp3", "wav/round8/failed.mp3",
                 "wav/round8/chang2.mp3", "wav/round8/chang1.mp3", "wav/round8/open.mp3"},
     .tipEnglish = "First point of the package, and then remove the plate, and then point the disc",
     .tipChinese = "先点包,然后把盘子移开,再点光盘"},
    // Round 9: the pills
    {.scene = Round9::scene,
     .musicGroup = &MusicManager::playround4_9_15_19,
     .musicBeforeEntry = false,
     .delegateOnStage = true,
     .effects = {"wav/round9/click.mp3", "wav/round9/dead.mp3", "wav/round9/eat.mp3",
                 "wav/round9/fall.mp3", "wav/round9/laugh.mp3", "wav/round9/change.mp3",
                 "wav/round2/ok.mp3"},
     .tipEnglish = "After seven tablets (do not eat poison), then point the boy.",
     .tipChinese = "吃完7个药片(不要吃毒药),再点小人"},
    // Round 10: the tool
    {.scene = Round10::scene,
     .musicGroup = &MusicManager::playround2_12_10_16,
     .musicBeforeEntry = false,
     .delegateOnStage = true,
     .effects = {"wav/round10/jump.mp3", "wav/round10/guzhang.mp3", "wav/round10/fly.mp3",
                 "wav/round10/click.mp3", "wav/round10/raise.mp3"},
     .tipEnglish = "Click on the top left of the parcel",
     .tipChinese = "点击左上的包裹"},
    // Round 11: the applause
    {.scene = Round11::scene,
     .musicGroup = &MusicManager::playround5_8_11_14,
     .musicBeforeEntry = false,
     .delegateOnStage = true,
     .effects = {"wav/round11/fail.mp3", "wav/round10/guzhang.mp3", "wav/round11/win.mp3",
                 "wav/round11/click.mp3"},
     .tipEnglish = "First click on the audience, when the audience applauded and then click on "
                   "Boy, followed by three cycles",
     .tipChinese = "先点击观众,当观众鼓掌时再点击Boy,依次循环三次"},
    // Round 12: the counting board
    {.scene = Round12::scene,
     .musicGroup = &MusicManager::playround2_12_10_16,
     .musicBeforeEntry = false,
     .delegateOnStage = true,
     .effects = {"wav/round12/count.mp3", "wav/round12/kiss.mp3", "wav/round8/laugh.mp3",
                 "wav/round12/shot1.mp3", "wav/round12/shot2.mp3"},
     .tipEnglish = "Click on the timing board, then click the wretched old man.",
     .tipChinese = "点击计时板，然后点击猥琐老人"},
    // Round 13: limbo
    {.scene = Round13::scene,
     .musicGroup = &MusicManager::playround3_6_13_17,
     .musicBeforeEntry = false,
     .delegateOnStage = true,
     .effects = {"wav/round13/limbo.mp3", "wav/round13/move.mp3", "wav/round13/yeah.mp3"},
     .tipEnglish =
         "Click on the flag, and then click the middle man with sunglasses, then click Boy",
     .tipChinese = "点击旗标,然后点击中间带墨镜的人,再点击Boy"},
    // Round 14: the drawn star
    {.scene = Round14::scene,
     .musicGroup = &MusicManager::playround5_8_11_14,
     .musicBeforeEntry = false,
     .delegateOnStage = true,
     .effects = {"wav/round14/laugh.mp3", "wav/round14/dead.mp3", "wav/round14/change.mp3",
                 "wav/round14/click.mp3"},
     .tipEnglish = "Draw a pentagram",
     .tipChinese = "画一个五角星"},
    // Round 15: weightlifting
    {.scene = Round15::scene,
     .musicGroup = &MusicManager::playround4_9_15_19,
     .musicBeforeEntry = false,
     .delegateOnStage = true,
     .effects = {"wav/round15/ok.mp3", "wav/round15/failed.mp3", "wav/round15/daqi.mp3"},
     .tipEnglish = "Click on the boy behind the pump",
     .tipChinese = "点击男孩后面的打气筒"},
    // Round 16: the sailboats
    {.scene = Round16::scene,
     .musicGroup = &MusicManager::playround2_12_10_16,
     .musicBeforeEntry = false,
     .delegateOnStage = true,
     .effects = {"wav/round16/click.mp3", "wav/round16/destory.mp3", "wav/round16/fall.mp3",
                 "wav/round16/laugh.mp3"},
     .tipEnglish = "Followed by clicking on the right three sailing in the middle of the "
                   "flagpole,the three boat sinking boat and then click on the leftmost sail",
     .tipChinese = "依次点击右边三个帆船中间的旗杆,把三个帆船弄沉后再点击最左边的帆船"},
    // Round 17: speed skating
    {.scene = Round17::scene,
     .musicGroup = &MusicManager::playround3_6_13_17,
     .musicBeforeEntry = false,
     .delegateOnStage = true,
     .effects = {"wav/round17/win.mp3", "wav/round17/skate2.mp3", "wav/round17/skate1.mp3",
                 "wav/round17/jump.mp3", "wav/round17/dead.mp3", "wav/round17/click.mp3"},
     .tipEnglish = "When the accelerator turns yellow ,then click Boy,then wait four seconds",
     .tipChinese = "加速器变成黄色后点击Boy,然后等待四秒"},
    // Round 18: the ranking
    {.scene = Round18::scene,
     .musicGroup = &MusicManager::playround1_7_18_20,
     .musicBeforeEntry = false,
     .delegateOnStage = true,
     .effects = {"wav/round18/laugh.mp3", "wav/round18/jump3.mp3", "wav/round18/jump2.mp3",
                 "wav/round18/jump1.mp3", "wav/round18/click.mp3"},
     .tipEnglish = "First Click Boy, then click on audience numbers",
     .tipChinese = "先点击Boy,然后点击台下的数字"},
    // Round 19: the stick and the fire
    {.scene = Round19::scene,
     .musicGroup = &MusicManager::playround4_9_15_19,
     .musicBeforeEntry = false,
     .delegateOnStage = true,
     .effects = {"wav/round19/burn.mp3", "wav/round19/dead.mp3", "wav/round19/win.mp3",
                 "wav/round19/click.mp3"},
     .tipEnglish = "Click the stick in the hill to the right , then move to the fire, and then "
                   "moved to the Boy body.",
     .tipChinese = "点击山上右边的木棍,然后移到火堆中,再移到Boy身上"},
    // Round 20: the leaf
    {.scene = Round20::scene,
     .musicGroup = &MusicManager::playround1_7_18_20,
     .musicBeforeEntry = false,
     .delegateOnStage = true,
     .effects = {"wav/round20/water.mp3", "wav/round20/tu.mp3", "wav/round20/ok.mp3",
                 "wav/round20/laugh.mp3", "wav/round20/fengshan.mp3"},
     .tipEnglish = "Click on the leaves to the right of the man's head.",
     .tipChinese = "点击右边男人头上的叶子"},
};

static_assert(std::size(kRoundTable) == RoundSceneMgr::kRoundCount,
              "the round count CMake read from this table differs from its rows: run cmake again, "
              "and keep each row's first line \".scene = RoundN::scene\"");

/// Round `number`'s row (1 to kRoundCount).
constexpr const RoundRow& roundRow(int number) {
    return kRoundTable[static_cast<size_t>(number - 1)];
}
