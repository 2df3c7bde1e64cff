// The desktop's house ads: a banner or medium rectangle is paid for when it comes on screen
// holding an ad, never for a load that nobody sees.
#include "platform/HouseAdMediation.h"

#include <gtest/gtest.h>

#include <string>

namespace mightmaze::platform {
namespace {

enum class Step { Create, Load, Show, Hide };

struct ImpressionCase {
    const char* name;
    AdFormat format;
    // The steps run in list order, so a case can put Show before Load to cover an ad that arrives
    // while its view is already on screen.
    std::vector<Step> steps;
    int impressions;
};

class HouseImpressionTest : public ::testing::TestWithParam<ImpressionCase> {};

TEST_P(HouseImpressionTest, IsReportedOnlyForAnAdOnScreen) {
    const ImpressionCase& test = GetParam();
    HouseAdMediation sdk(true, HouseAdMediation::Timing{}, {});
    int impressions = 0;
    // The handler is added before the first step, so a payment made too early, for example during
    // Create or Load, is counted as well.
    sdk.events(test.format).revenuePaid.Add([&](const std::string&, const AdInfo& info) {
        EXPECT_GT(info.revenue, 0.0);
        ++impressions;
    });
    // The format picks the event set above and the calls below. Each view keeps one id through all
    // its steps, "b" or "m", because Show and Hide find it by that id.
    const bool banner = test.format == AdFormat::Banner;
    for (Step step : test.steps) {
        switch (step) {
            case Step::Create:
                banner ? sdk.CreateBanner("b", AdViewPosition::BottomCenter)
                       : sdk.CreateMRec("m", AdViewPosition::Centered);
                break;
            case Step::Load:
                // Load makes no request of its own. It lets one second pass, in which the ad asked
                // for earlier arrives; without this step a shown view stays empty and pays
                // nothing.
                sdk.Advance(1.0);
                break;
            case Step::Show:
                banner ? sdk.ShowBanner("b") : sdk.ShowMRec("m");
                break;
            case Step::Hide:
                banner ? sdk.HideBanner("b") : sdk.HideMRec("m");
                break;
        }
    }
    EXPECT_EQ(impressions, test.impressions);
}

using enum Step;

// BannerBackOnScreen pays at the first Show, is hidden, and pays again at the second Show, giving
// 2. BannerShownOnceLoaded also calls Show twice, but with no Hide between them the second call
// changes nothing on screen, so it stays at 1.
INSTANTIATE_TEST_SUITE_P(
    Views, HouseImpressionTest,
    ::testing::Values(
        ImpressionCase{"BannerLoadedNeverShown", AdFormat::Banner, {Create, Load}, 0},
        ImpressionCase{"BannerShownOnceLoaded", AdFormat::Banner, {Create, Load, Show, Show}, 1},
        ImpressionCase{"BannerLoadedWhileShown", AdFormat::Banner, {Create, Show, Load}, 1},
        ImpressionCase{"BannerShownBeforeItsAd", AdFormat::Banner, {Create, Show}, 0},
        ImpressionCase{"BannerBackOnScreen", AdFormat::Banner, {Create, Load, Show, Hide, Show}, 2},
        ImpressionCase{"MrecLoadedNeverShown", AdFormat::Mrec, {Create, Load}, 0},
        ImpressionCase{"MrecShownOnceLoaded", AdFormat::Mrec, {Create, Load, Show}, 1},
        ImpressionCase{"MrecLoadedWhileShown", AdFormat::Mrec, {Create, Show, Load}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mightmaze::platform
