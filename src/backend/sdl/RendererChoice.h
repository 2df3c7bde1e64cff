// Which renderer the window is drawn with, decided before any GL context is made: a GL that can
// only run on the processor (Mesa's llvmpipe or softpipe) draws slower than SDL's own software
// renderer, and loading it maps Mesa and LLVM for the whole run. A machine where the question
// stays open gets a GL context once; the answer is kept beside the save for the next runs.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine::sdl {

// The verdict's file name in the save folder.
inline constexpr std::string_view kRendererVerdictFileName = "renderer.txt";

// What an earlier run found out by making a GL context on this machine.
struct RendererVerdict {
    bool softwareGl = false;
    // The render nodes and the display of that run: a verdict about other devices, or about
    // another display (a virtual X server on the same machine), says nothing about these.
    std::string renderNodes;
    std::string display;
    bool operator==(const RendererVerdict&) const = default;
};

// Everything the choice is made from, gathered without touching GL.
struct RendererFacts {
    // The render nodes under /dev/dri, sorted and joined by commas; empty when there is none.
    std::string renderNodes;
    // WAYLAND_DISPLAY, else DISPLAY.
    std::string display;
    // The GL driver the environment forces (GALLIUM_DRIVER, MESA_LOADER_DRIVER_OVERRIDE), or
    // empty.
    std::string forcedGlDriver;
    // LIBGL_ALWAYS_SOFTWARE is set to something other than 0 or false.
    bool alwaysSoftware = false;
    // SDL_RENDER_DRIVER: the person running the game chose the renderer.
    std::string requestedDriver;
    std::optional<RendererVerdict> verdict;
};

struct RendererChoice {
    enum class Kind {
        // SDL's software renderer, no GL at all.
        Software,
        // The accelerated renderer, trusted without a look at the GL driver.
        Accelerated,
        // The accelerated renderer, whose GL driver is looked at once; a processor GL is
        // dropped for the software renderer and the verdict kept.
        AcceleratedChecked,
        // What SDL_RENDER_DRIVER names, as asked.
        Requested,
    };
    Kind kind = Kind::Software;
    // For the log: why.
    std::string_view reason;
};

RendererChoice ChooseRenderer(const RendererFacts& facts);

// A GL driver or GL renderer name of a GL that runs on the processor ("llvmpipe (LLVM 15.0.6,
// 256 bits)", "softpipe", "swrast", "Software Rasterizer").
bool IsSoftwareGlName(std::string_view name);

// The facts of this machine and process, with the verdict read from `verdictFile` (none when
// the path is empty, the file is missing, or it cannot be read, which is logged).
RendererFacts GatherRendererFacts(const std::filesystem::path& verdictFile);

// "software|renderD128|:0" or "accelerated|renderD128|:0", one line; nullopt when malformed.
std::optional<RendererVerdict> ParseRendererVerdict(std::string_view text);
std::string FormatRendererVerdict(const RendererVerdict& verdict);
// Keeps the verdict in `file`; false (and a log line) when it cannot be written.
bool SaveRendererVerdict(const std::filesystem::path& file, const RendererVerdict& verdict);

}  // namespace engine::sdl
