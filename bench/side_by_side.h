// For the window benchmarks that set the game beside a bare SDL program: the game's frame
// written as the bare programs read it (bench/bare/BareFrame.h), and a program run as a process
// of its own, timed to its first line of output, with its peak memory.
#pragma once

#include "backend/sdl/SdlPainter.h"
#include "backend/sdl/TextCache.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace mightmaze::bench {

// Writes what the painter drew: every copy and fill it made onto the screen (its strings'
// excepted), blended or not, with the pixels it laid there when they were recorded (a file of
// ARGB8888 rows beside the frame's, `path` with the copy's number and ".argb"), and every string
// at the size it was rendered at with the ring of ink the game drew around it, so that the bare
// side copies as many pictures of the same areas, and of the same pixels where it has them.
inline bool WriteFrameFile(const engine::sdl::PaintedFrame& frame,
                           const std::filesystem::path& path) {
    std::ofstream out(path, std::ios::trunc);
    for (size_t i = 0; i < frame.copies.size(); ++i) {
        const engine::sdl::PaintedCopy& copy = frame.copies[i];
        const SDL_Rect rect = engine::sdl::PixelArea(copy.area);
        out << "copy " << rect.x << ' ' << rect.y << ' ' << rect.w << ' ' << rect.h << ' '
            << (copy.blended ? 1 : 0);
        if (!copy.pixels.empty()) {
            const std::filesystem::path pixels =
                path.parent_path() / (path.filename().string() + '.' + std::to_string(i) + ".argb");
            std::ofstream picture(pixels, std::ios::binary | std::ios::trunc);
            picture.write(reinterpret_cast<const char*>(copy.pixels.data()),
                          static_cast<std::streamsize>(copy.pixels.size() * sizeof(uint32_t)));
            out << ' ' << pixels.string();
        }
        out << '\n';
    }
    for (size_t i = 0; i < frame.strings.size(); ++i) {
        const auto& [text, size] = frame.strings[i];
        std::string line = text;
        std::replace(line.begin(), line.end(), '\n', ' ');
        out << "text " << engine::sdl::TextCache::RoundedSize(size) << ' '
            << frame.stringOutlines[i] << ' ' << line << '\n';
    }
    return static_cast<bool>(out);
}

struct ChildRun {
    std::string output;
    // From the start of the process to its first line of output; 0 when it wrote none.
    double firstLineMs = 0.0;
    double peakMb = 0.0;
    bool ok = false;
};

// Runs `args` (the program first) with SDL_RENDER_DRIVER set to `renderDriver` (unless empty)
// and standard error silenced, and reads all it writes. A run is good when the program exits
// with 0, having written a line unless `needsLine` is false.
inline ChildRun RunChild(const std::vector<std::string>& args, const std::string& renderDriver,
                         bool needsLine = true) {
    ChildRun run;
    int ends[2];
    if (pipe(ends) != 0) {
        return run;
    }
    const auto started = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(ends[1], STDOUT_FILENO);
        close(ends[0]);
        close(ends[1]);
        if (std::FILE* quiet = std::fopen("/dev/null", "w")) {
            dup2(fileno(quiet), STDERR_FILENO);
        }
        if (!renderDriver.empty()) {
            setenv("SDL_RENDER_DRIVER", renderDriver.c_str(), 1);
        }
        std::vector<char*> argv;
        for (const std::string& arg : args) {
            argv.push_back(const_cast<char*>(arg.c_str()));
        }
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(ends[1]);
    char buffer[4096];
    ssize_t got = 0;
    while ((got = read(ends[0], buffer, sizeof buffer)) > 0) {
        const bool hadLine = run.output.find('\n') != std::string::npos;
        run.output.append(buffer, static_cast<size_t>(got));
        if (!hadLine && run.output.find('\n') != std::string::npos) {
            run.firstLineMs = std::chrono::duration<double, std::milli>(
                                  std::chrono::steady_clock::now() - started)
                                  .count();
        }
    }
    close(ends[0]);
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) == pid) {
        run.peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
        run.ok =
            WIFEXITED(status) && WEXITSTATUS(status) == 0 && (run.firstLineMs > 0.0 || !needsLine);
    }
    return run;
}

// Least, middle and greatest of a few runs.
struct Spread {
    double min = 0.0;
    double median = 0.0;
    double max = 0.0;
};

inline Spread SpreadOf(std::vector<double> values) {
    if (values.empty()) {
        return {};
    }
    std::sort(values.begin(), values.end());
    return {values.front(), values[values.size() / 2], values.back()};
}

}  // namespace mightmaze::bench
