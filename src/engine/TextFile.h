// The game's files on disk, opened so that none can hang or crash the game. Outside data
// (content, remote settings, scripts, kept schedules) is read whole, only from a regular file (a
// FIFO would block for ever, a device such as /dev/zero never ends) and never past a bound the
// caller gives. The files the game writes (logs, analytics, schedules, locks) are opened without
// blocking and only when they are regular files or are made new.
#pragma once

#include "engine/Result.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace engine {

// The file's bytes, or an error that says what is wrong with it, to follow the file's name in a
// message: "not found", "is not a regular file", "cannot be opened", "cannot be read", "is larger
// than N bytes".
Result<std::string> ReadRegularFile(const std::filesystem::path& file, std::uintmax_t maxBytes);

// An open file descriptor, closed when it goes.
class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : m_Fd(fd) {}
    ~UniqueFd();
    UniqueFd(UniqueFd&& other) noexcept : m_Fd(other.release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept;
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;

    int get() const { return m_Fd; }
    explicit operator bool() const { return m_Fd >= 0; }
    int release() {
        const int fd = m_Fd;
        m_Fd = -1;
        return fd;
    }

private:
    int m_Fd = -1;
};

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using UniqueFile = std::unique_ptr<std::FILE, FileCloser>;

enum class WriteMode {
    // Writes go to the end; the file can also be read (to look at its last byte).
    Append,
    // The file is emptied once it is known to be a regular file.
    Replace,
    // What the file holds stays (a lock file).
    Keep,
};

// Opens (creating it when missing) a file the game writes. Never blocks: a FIFO, a device, a
// socket or a folder at the path is refused, left as it is, and the error says so ("is not a
// regular file"), or why the open failed otherwise.
Result<UniqueFd> OpenForWriting(const std::filesystem::path& file, WriteMode mode);
// The same, as a stdio stream.
Result<UniqueFile> OpenFileForWriting(const std::filesystem::path& file, WriteMode mode);

// Writes `text` as the whole of `file`, through `file` + ".tmp" renamed over it, so that a reader
// never sees half of it. A special file at either path is left as it is, and the error names the
// file and the fault.
Result<bool> ReplaceFile(const std::filesystem::path& file, std::string_view text);

}  // namespace engine
