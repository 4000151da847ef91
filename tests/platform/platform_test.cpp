// Platform services: the device language, the headless message box and the silent
// advertising bridge, as the event log hears them.
#include "engine/platform/Platform.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "../support/CapturedLog.h"
#include "engine/Engine.h"

namespace {
using engine::Language;

TEST(LanguageTest, LocaleNamesStartingWithZhAreChinese) {
    // The match ignores letter case and whatever follows the language part, such as region,
    // encoding or modifier. Names that fit no known language, including the empty one, give
    // English.
    const std::vector<std::pair<const char*, Language>> cases = {
        {"zh_CN.UTF-8", Language::Chinese}, {"zh_TW", Language::Chinese},
        {"zh", Language::Chinese},          {"zh.GBK", Language::Chinese},
        {"ZH_cn", Language::Chinese},       {"en_US.UTF-8", Language::English},
        {"C", Language::English},           {"POSIX", Language::English},
        {"C.UTF-8", Language::English},     {"", Language::English},
        {"fr_FR@euro", Language::French},   {"de_DE.UTF-8", Language::German},
        {"x", Language::English},
    };
    // The quotes in the failure text make the empty locale name visible.
    for (const auto& [locale, expected] : cases) {
        EXPECT_EQ(engine::languageFromLocale(locale), expected) << '"' << locale << '"';
    }
}

TEST(LanguageTest, OptionCodesNameTheLanguageAndRoundTrip) {
    EXPECT_EQ(engine::languageFromCode("zh"), Language::Chinese);
    EXPECT_EQ(engine::languageFromCode("EN"), Language::English);
    // Unlike a locale name, an unknown code gives no language instead of English, so a caller can
    // tell a mistyped option from a request for English.
    EXPECT_EQ(engine::languageFromCode("klingon"), std::nullopt);
    EXPECT_EQ(engine::languageFromCode(""), std::nullopt);
    // The number itself is pinned, so reordering the enumeration fails here even though the names
    // still work.
    EXPECT_EQ(static_cast<int>(Language::Chinese), 1);
    for (Language language : {Language::English, Language::Chinese, Language::Japanese}) {
        // An empty optional equals no language, so a code that cannot be read back fails this
        // check too.
        EXPECT_EQ(engine::languageFromCode(engine::languageCode(language)), language);
    }
}

// Sets the three locale variables for one test and puts the old values back afterwards.
class LocaleEnvironment : public ::testing::Test {
  protected:
    // saved_ holds the old values in this same order and is matched to it by index.
    static constexpr const char* kVariables[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    void SetUp() override {
        for (const char* name : kVariables) {
            const char* value = std::getenv(name);
            // Unset and empty are kept apart, so that TearDown can remove a variable that was not
            // there before. The text is copied because the pointer from getenv may stop being
            // valid once the environment changes.
            saved_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    // Runs even when an assertion ended the test early, so changes to the process-wide environment
    // do not reach later tests.
    void TearDown() override {
        for (size_t i = 0; i < saved_.size(); ++i)
            set(kVariables[i], saved_[i] ? saved_[i]->c_str() : nullptr);
    }
    // A null value removes the variable; an empty string sets it to empty, which is a separate
    // case in the table below.
    static void set(const char* name, const char* value) {
        if (value) {
            // The 1 asks for an existing value to be replaced; with 0, setenv would leave it as it
            // was.
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    std::vector<std::optional<std::string>> saved_;
};

TEST_F(LocaleEnvironment, TheFirstSetVariableOfLcAllLcMessagesAndLangDecides) {
    struct Case {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        Language expected;
    };
    // Each row lists the variables from strongest to weakest. In the last one LC_ALL is "C", which
    // counts as set and gives English, although LANG names Chinese.
    const std::vector<Case> cases = {
        {nullptr, nullptr, nullptr, Language::English},
        {nullptr, nullptr, "zh_CN.UTF-8", Language::Chinese},
        {nullptr, "zh_CN.UTF-8", "en_GB.UTF-8", Language::Chinese},
        {"en_US.UTF-8", "zh_CN.UTF-8", "zh_CN.UTF-8", Language::English},
        {"zh_TW", "en_US", "en_US", Language::Chinese},
        {"", "", "zh_CN", Language::Chinese},  // empty means unset
        {"C", nullptr, "zh_CN", Language::English},
    };
    // All three variables are written for each row, so nothing carries over from the row before.
    for (const Case& test : cases) {
        set("LC_ALL", test.lcAll);
        set("LC_MESSAGES", test.lcMessages);
        set("LANG", test.lang);
        // A dash in the failure text stands for an unset variable, which keeps it distinct from an
        // empty one.
        EXPECT_EQ(engine::languageFromEnvironment(), test.expected)
            << (test.lcAll ? test.lcAll : "-") << " / " << (test.lcMessages ? test.lcMessages : "-")
            << " / " << (test.lang ? test.lang : "-");
    }
}

TEST_F(LocaleEnvironment, TheEnginesPlatformStartsInTheEnvironmentsLanguageUntilOverridden) {
    set("LC_ALL", nullptr);
    set("LC_MESSAGES", nullptr);
    set("LANG", "zh_CN.UTF-8");
    // Built only after the variables are set, because its platform is expected to take its
    // starting language from them.
    engine::Engine engine;
    EXPECT_EQ(engine.platform().currentLanguage(), Language::Chinese);
    // The optional may be dereferenced without a check only because "en" is a known code.
    engine.platform().setLanguage(*engine::languageFromCode("en"));
    EXPECT_EQ(engine.platform().currentLanguage(), Language::English);
}

// An engine, and the debug lines written while a test runs.
class PlatformTest : public ::testing::Test {
  protected:
    // Declared before the log capture, so the engine is constructed first and its start-up lines
    // are not captured. The tests below compare exact line counts and rely on this order.
    engine::Engine engine_;
    test_support::CapturedLog debugLines_{engine::LogPriority::Debug};
};

TEST_F(PlatformTest, EveryAlertReachesTheObserverWithTextAndTitle) {
    // The observer keeps a reference to this local while engine_ outlives the test body, so alerts
    // must be raised only inside the body.
    std::vector<std::pair<std::string, std::string>> shown;
    engine_.platform().setMessageBoxObserver(
        [&shown](std::string_view message, std::string_view title) {
            // Builds owned strings from the two views, since the text behind a view need not last
            // beyond the call.
            shown.emplace_back(message, title);
        });
    engine_.platform().showMessageBox("对不起,您的灯泡已不足", "");
    engine_.platform().showMessageBox("Sorry, you have no enough light", "Tip");
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], (std::pair<std::string, std::string>{"对不起,您的灯泡已不足", ""}));
    EXPECT_EQ(shown[1],
              (std::pair<std::string, std::string>{"Sorry, you have no enough light", "Tip"}));
    // The headless box shows nothing; the debug log says what it would have shown.
    ASSERT_EQ(debugLines_.lines().size(), 2u);
    EXPECT_NE(debugLines_.lines()[1].find("Sorry, you have no enough light"), std::string::npos);
}

TEST_F(PlatformTest, TheSilentAdBridgeRecordsEveryRequestWithItsNumbers) {
    std::vector<std::pair<std::string, engine::Json>> calls;
    engine_.platform().setAdObserver([&calls](const std::string& call, engine::Json arguments) {
        calls.emplace_back(call, std::move(arguments));
    });
    engine::AdBridge& ads = engine_.platform().ads();
    // The three numbers differ, so swapping any two parameters on the way to the observer would
    // show in the comparison.
    ads.startBannerCycle(15, 7, -1);
    ads.showInterstitial();
    ads.reportOfferWallScore(40);

    // Comparing the whole list checks the order of the calls as well as their arguments. A request
    // without numbers is expected to carry an empty object.
    const std::vector<std::pair<std::string, engine::Json>> expected = {
        {"startBannerCycle", {{"intervalSeconds", 15}, {"networkSetting", 7}, {"repetitions", -1}}},
        {"showInterstitial", engine::Json::object()},
        {"reportOfferWallScore", {{"score", 40}}},
    };
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(debugLines_.lines().size(), 3u);
}

// A bridge of the shell's own replaces the silent one, whose observer then hears nothing.
TEST_F(PlatformTest, AnInstalledBridgeTakesTheRequests) {
    struct CountingBridge : engine::AdBridge {
        // The platform takes ownership of the bridge, so the count lives in the test and the
        // bridge only points at it.
        int* banners;
        explicit CountingBridge(int* count) : banners(count) {}
        void startBannerCycle(int, int, int) override { ++*banners; }
        void showInterstitial() override {}
        void reportOfferWallScore(int) override {}
    };
    int silentCalls = 0;
    int banners = 0;
    engine_.platform().setAdObserver([&](const std::string&, engine::Json) { ++silentCalls; });
    engine_.platform().setAdBridge(std::make_unique<CountingBridge>(&banners));
    // Set once before the new bridge is installed and once after, because neither order may lead
    // the installed bridge's requests to the observer.
    engine_.platform().setAdObserver([&](const std::string&, engine::Json) { ++silentCalls; });
    engine_.platform().ads().startBannerCycle(15, 7, -1);
    EXPECT_EQ(banners, 1);
    EXPECT_EQ(silentCalls, 0);
}

}  // namespace
