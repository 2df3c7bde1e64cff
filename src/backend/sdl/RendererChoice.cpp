/*
 * Picks the renderer from the environment, the render nodes and the verdict of an earlier run.
 * GatherRendererFacts does all the looking at the machine, and ChooseRenderer depends on nothing
 * but the facts it is given. A verdict travels as one line of text with three fields, written by
 * SaveRendererVerdict and read back when the facts are gathered. It spares a later run the check
 * as long as nodes and display are the same.
 */
#include "backend/sdl/RendererChoice.h"

#include "engine/Log.h"
#include "engine/TextFile.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <system_error>
#include <vector>

namespace engine::sdl {

namespace {

// Unset and set-but-empty variables both come back empty, so callers need only one test.
std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

std::string RenderNodes() {
    std::vector<std::string> nodes;
    std::error_code error;
    for (std::filesystem::directory_iterator it("/dev/dri", error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.starts_with("renderD")) {
            nodes.push_back(name);
        }
    }
    // Directory order is not fixed, and this text is compared with the one in the saved verdict,
    // so it must be the same on each run. Nodes renderD129 and renderD128 give
    // "renderD128,renderD129"; without /dev/dri the result is empty.
    std::sort(nodes.begin(), nodes.end());
    std::string joined;
    for (const std::string& node : nodes) {
        joined += (joined.empty() ? "" : ",") + node;
    }
    return joined;
}

// The verdict file is one short line; anything longer is not ours.
constexpr std::uintmax_t kMaxVerdictBytes = 512;

}  // namespace

// The first rule that matches wins: an explicit request beats everything, and signs of processor
// GL beat a saved verdict.
RendererChoice ChooseRenderer(const RendererFacts& facts) {
    using Kind = RendererChoice::Kind;
    if (!facts.requestedDriver.empty()) {
        return {Kind::Requested, "SDL_RENDER_DRIVER names it"};
    }
    if (facts.alwaysSoftware || IsSoftwareGlName(facts.forcedGlDriver)) {
        return {Kind::Software, "the environment puts GL on the processor"};
    }
    if (facts.renderNodes.empty()) {
        return {Kind::Software, "no render node: GL could only run on the processor"};
    }
    // Both must match exactly. If a second device turns "renderD128" into "renderD128,renderD129",
    // the old verdict is ignored and GL is checked again.
    if (facts.verdict && facts.verdict->renderNodes == facts.renderNodes &&
        facts.verdict->display == facts.display) {
        return facts.verdict->softwareGl
                   ? RendererChoice{Kind::Software, "an earlier run found GL on the processor"}
                   : RendererChoice{Kind::Accelerated, "an earlier run found GL on the hardware"};
    }
    return {Kind::AcceleratedChecked, "a render node not looked at yet"};
}

bool IsSoftwareGlName(std::string_view name) {
    constexpr std::array<std::string_view, 5> kSoftware = {"llvmpipe", "softpipe", "swrast",
                                                           "Software Rasterizer", "lavapipe"};
    // Matches a part of the name, since drivers add details such as versions; case matters, and an
    // empty name matches nothing.
    return std::any_of(kSoftware.begin(), kSoftware.end(), [&](std::string_view software) {
        return name.find(software) != std::string_view::npos;
    });
}

std::optional<RendererVerdict> ParseRendererVerdict(std::string_view text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    const size_t first = text.find('|');
    // Without a first bar npos is passed on, because npos + 1 would wrap to 0 and search from the
    // start again.
    const size_t second = first == std::string_view::npos ? first : text.find('|', first + 1);
    if (second == std::string_view::npos || text.find('|', second + 1) != std::string_view::npos ||
        text.find('\n') != std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view word = text.substr(0, first);
    if (word != "software" && word != "accelerated") {
        return std::nullopt;
    }
    // In "software|renderD128|:0" the bars are at 8 and 19, so the nodes are the 10 characters
    // from 9 and the display is the rest.
    return RendererVerdict{word == "software", std::string(text.substr(first + 1, second - first - 1)),
                           std::string(text.substr(second + 1))};
}

// The line end is trimmed again by ParseRendererVerdict. Neither field may contain a bar, or the
// line will not parse back.
std::string FormatRendererVerdict(const RendererVerdict& verdict) {
    return (verdict.softwareGl ? "software|" : "accelerated|") + verdict.renderNodes + "|" +
           verdict.display + "\n";
}

RendererFacts GatherRendererFacts(const std::filesystem::path& verdictFile) {
    RendererFacts facts;
    facts.renderNodes = RenderNodes();
    facts.display = Env("WAYLAND_DISPLAY");
    if (facts.display.empty()) {
        facts.display = Env("DISPLAY");
    }
    facts.forcedGlDriver = Env("GALLIUM_DRIVER");
    if (facts.forcedGlDriver.empty()) {
        facts.forcedGlDriver = Env("MESA_LOADER_DRIVER_OVERRIDE");
    }
    const std::string always = Env("LIBGL_ALWAYS_SOFTWARE");
    // Only an empty value, "0" and "false" count as off; anything else, even "no", turns it on.
    facts.alwaysSoftware = !always.empty() && always != "0" && always != "false";
    facts.requestedDriver = Env("SDL_RENDER_DRIVER");
    if (verdictFile.empty()) {
        return facts;
    }
    // A FIFO or a device in its place is no verdict of ours (and must not block the start).
    const auto text = ReadRegularFile(verdictFile, kMaxVerdictBytes);
    if (!text) {
        // No file yet is the usual first run and is not logged. The test is on the error's text,
        // so it must keep matching what ReadRegularFile returns.
        if (text.error() != "not found") {
            spdlog::warn("The renderer verdict {} {}; GL is looked at again", verdictFile.string(),
                         text.error());
        }
        return facts;
    }
    // A malformed line leaves the verdict empty, which ChooseRenderer treats like having none.
    facts.verdict = ParseRendererVerdict(*text);
    if (!facts.verdict) {
        spdlog::warn("The renderer verdict in {} is not one we wrote; GL is looked at again",
                     verdictFile.string());
    }
    return facts;
}

bool SaveRendererVerdict(const std::filesystem::path& file, const RendererVerdict& verdict) {
    const auto saved = ReplaceFile(file, FormatRendererVerdict(verdict));
    if (!saved) {
        spdlog::info("The renderer verdict cannot be kept: {}", saved.error());
        return false;
    }
    return true;
}

}  // namespace engine::sdl
