// The renderer is chosen from the machine's facts before any GL context is made: GL that could
// only run on the processor is never built, hardware keeps the accelerated renderer, a kept
// verdict counts only for the devices and display it was found on, and a person's
// SDL_RENDER_DRIVER wins.
#include "backend/sdl/RendererChoice.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

namespace engine::sdl {
namespace {

using Kind = RendererChoice::Kind;

// One row of the table below. The name becomes part of the test's name, so it must be unique and
// made of letters, digits and underscores only, as googletest demands.
struct ChoiceCase {
    const char* name;
    RendererFacts facts;
    Kind expected;
};

// Googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ChoiceCase. Without it a failing row would be printed as raw bytes.
void PrintTo(const ChoiceCase& choice, std::ostream* out) {
    *out << choice.name;
}

// The base for most rows: one render node, one display, no verdict and nothing forced or
// requested. The verdict rows below compare against exactly these two strings, so a change here
// must be made there too.
RendererFacts Hardware() {
    RendererFacts facts;
    facts.renderNodes = "renderD128";
    facts.display = ":0";
    return facts;
}

// Works on its own copy, so rows cannot affect each other. The plain function pointer accepts only
// lambdas that capture nothing.
RendererFacts With(RendererFacts facts, void (*change)(RendererFacts&)) {
    change(facts);
    return facts;
}

class RendererChoiceTest : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(RendererChoiceTest, ChoosesFromTheFacts) {
    EXPECT_EQ(ChooseRenderer(GetParam().facts).kind, GetParam().expected);
}

// Rows differ from their base, empty facts or Hardware(), by at most one field, so a failing name
// points to one rule. Add new rows the same way.
INSTANTIATE_TEST_SUITE_P(
    Machines, RendererChoiceTest,
    ::testing::Values(
        ChoiceCase{"NoRenderNode", RendererFacts{}, Kind::Software},
        ChoiceCase{"NoRenderNodeDespiteAHardwareVerdict",
                   With(RendererFacts{},
                        [](RendererFacts& f) { f.verdict = RendererVerdict{false, "", ""}; }),
                   Kind::Software},
        ChoiceCase{"RenderNodeNotLookedAtYet", Hardware(), Kind::AcceleratedChecked},
        ChoiceCase{"GalliumForcedToLlvmpipe",
                   With(Hardware(), [](RendererFacts& f) { f.forcedGlDriver = "llvmpipe"; }),
                   Kind::Software},
        ChoiceCase{"LoaderForcedToSwrast",
                   With(Hardware(), [](RendererFacts& f) { f.forcedGlDriver = "swrast"; }),
                   Kind::Software},
        ChoiceCase{"HardwareDriverForced",
                   With(Hardware(), [](RendererFacts& f) { f.forcedGlDriver = "radeonsi"; }),
                   Kind::AcceleratedChecked},
        ChoiceCase{"AlwaysSoftware",
                   With(Hardware(), [](RendererFacts& f) { f.alwaysSoftware = true; }),
                   Kind::Software},
        ChoiceCase{"EarlierRunFoundProcessorGl",
                   With(Hardware(),
                        [](RendererFacts& f) {
                            // Node and display both equal those of Hardware(), so the verdict
                            // counts, and its first field, true, stands for GL on the processor.
                            f.verdict = RendererVerdict{true, "renderD128", ":0"};
                        }),
                   Kind::Software},
        ChoiceCase{"EarlierRunFoundHardware",
                   With(Hardware(),
                        [](RendererFacts& f) {
                            // The same match with false: the choice moves from AcceleratedChecked,
                            // which the bare Hardware() facts give, to Accelerated.
                            f.verdict = RendererVerdict{false, "renderD128", ":0"};
                        }),
                   Kind::Accelerated},
        ChoiceCase{"VerdictAboutOtherDevicesIgnored",
                   With(Hardware(),
                        [](RendererFacts& f) {
                            // Only the node differs, renderD129 against renderD128. The expected
                            // kind is the one for no verdict at all, not Software.
                            f.verdict = RendererVerdict{true, "renderD129", ":0"};
                        }),
                   Kind::AcceleratedChecked},
        ChoiceCase{"VerdictFromAnotherDisplayIgnored",
                   With(Hardware(),
                        [](RendererFacts& f) {
                            f.verdict = RendererVerdict{true, "renderD128", ":99"};
                        }),
                   Kind::AcceleratedChecked},
        ChoiceCase{"PersonAskedForARenderer",
                   With(RendererFacts{}, [](RendererFacts& f) { f.requestedDriver = "opengl"; }),
                   Kind::Requested}),
    [](const ::testing::TestParamInfo<ChoiceCase>& info) { return info.param.name; });

TEST(RendererChoiceNames, ProcessorGlNamesAreKnownAndHardwareOnesAreNot) {
    for (const char* name : {"llvmpipe (LLVM 15.0.6, 256 bits)", "softpipe", "swrast",
                             "Software Rasterizer", "lavapipe"}) {
        EXPECT_TRUE(IsSoftwareGlName(name)) << name;
    }
    // The radeonsi name contains "LLVM" just as the llvmpipe one does, so matching on that word
    // would send real hardware to the software renderer. An empty name does not count as software
    // either.
    for (const char* name : {"", "AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6)",
                             "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", "NVIDIA GeForce GTX 1060"}) {
        EXPECT_FALSE(IsSoftwareGlName(name)) << name;
    }
}

TEST(RendererVerdictFile, IsReadBackAsWrittenAndOnlyThen) {
    // Covers both verdicts, a list of two nodes joined by a comma, and empty fields, which must
    // come back empty and not make the text invalid.
    for (const RendererVerdict& verdict :
         {RendererVerdict{true, "renderD128", ":0"}, RendererVerdict{false, "renderD128,renderD129", "wayland-0"},
          RendererVerdict{true, "", ""}}) {
        EXPECT_EQ(ParseRendererVerdict(FormatRendererVerdict(verdict)), verdict);
    }
    // In turn: nothing at all, a missing field, an unknown first word, a field too few, a field
    // too many, and a good line with more text after it. The parser has to match the whole text,
    // not just its start.
    for (const char* damaged : {"", "software", "fast|renderD128|:0", "software|renderD128",
                                "software|a|b|c", "software|renderD128|:0\nmore"}) {
        EXPECT_FALSE(ParseRendererVerdict(damaged).has_value()) << damaged;
    }
}

TEST(RendererVerdictFile, KeptBesideTheSaveAndGatheredBack) {
    // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/mm_renderer_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::filesystem::path dir = pattern;
    const auto file = dir / kRendererVerdictFileName;

    EXPECT_FALSE(GatherRendererFacts(file).verdict.has_value()) << "no file yet";
    ASSERT_TRUE(SaveRendererVerdict(file, {true, "renderD128", ":0"}));
    // Only the verdict is compared, so the test does not depend on the other facts gathered.
    EXPECT_EQ(GatherRendererFacts(file).verdict, (RendererVerdict{true, "renderD128", ":0"}));
    {
        // The inner block closes the stream, which puts the text on disk before the next read.
        std::ofstream damaged(file, std::ios::trunc);
        damaged << "not a verdict";
    }
    EXPECT_FALSE(GatherRendererFacts(file).verdict.has_value()) << "a damaged file is no verdict";
    // The parent folder does not exist: saving answers false and does not throw.
    EXPECT_FALSE(SaveRendererVerdict(dir / "missing" / "renderer.txt", {true, "", ""}));

    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace engine::sdl
