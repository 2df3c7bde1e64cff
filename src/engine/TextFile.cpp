#include "engine/TextFile.h"

#include <fmt/format.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace engine {

namespace {

constexpr const char* kNotRegular = "is not a regular file";

}  // namespace

UniqueFd::~UniqueFd() {
    if (m_Fd >= 0) {
        ::close(m_Fd);
    }
}

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
    if (this != &other) {
        if (m_Fd >= 0) {
            ::close(m_Fd);
        }
        m_Fd = other.release();
    }
    return *this;
}

Result<std::string> ReadRegularFile(const std::filesystem::path& file, std::uintmax_t maxBytes) {
    // Opened without blocking and looked at through the open file itself, so that a FIFO put
    // in place between a look at the path and the open cannot hang the game.
    UniqueFd fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!fd) {
        return Error{errno == ENOENT || errno == ENOTDIR ? "not found" : "cannot be opened"};
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) {
        return Error{"cannot be read"};
    }
    if (!S_ISREG(info.st_mode)) {
        return Error{kNotRegular};
    }
    // Read with a bound rather than trusting the size the folder reports: it may change, and
    // files such as /proc/self/mem report none.
    std::string text;
    char chunk[64 * 1024];
    while (text.size() <= maxBytes) {
        const ssize_t got = ::read(fd.get(), chunk, sizeof chunk);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return Error{"cannot be read"};
        }
        if (got == 0) {
            break;
        }
        text.append(chunk, static_cast<std::size_t>(got));
    }
    if (text.size() > maxBytes) {
        return Error{fmt::format("is larger than {} bytes", maxBytes)};
    }
    return text;
}

Result<UniqueFd> OpenForWriting(const std::filesystem::path& file, WriteMode mode) {
    int flags = O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    flags |= mode == WriteMode::Append ? O_RDWR | O_APPEND : O_WRONLY;
    // O_NONBLOCK: a FIFO with no reader fails at once (ENXIO) instead of waiting for one, and
    // one with a reader opens and is refused below. Nothing is emptied before the check.
    UniqueFd fd(::open(file.c_str(), flags, 0644));
    if (!fd) {
        if (errno == ENXIO || errno == EISDIR) {
            return Error{kNotRegular};
        }
        return Error{fmt::format("cannot be opened ({})", std::strerror(errno))};
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) {
        return Error{fmt::format("cannot be opened ({})", std::strerror(errno))};
    }
    if (!S_ISREG(info.st_mode)) {
        return Error{kNotRegular};
    }
    const int status = ::fcntl(fd.get(), F_GETFL);
    if (status < 0 || ::fcntl(fd.get(), F_SETFL, status & ~O_NONBLOCK) != 0 ||
        (mode == WriteMode::Replace && ::ftruncate(fd.get(), 0) != 0)) {
        return Error{fmt::format("cannot be written ({})", std::strerror(errno))};
    }
    return fd;
}

Result<UniqueFile> OpenFileForWriting(const std::filesystem::path& file, WriteMode mode) {
    auto fd = OpenForWriting(file, mode);
    if (!fd) {
        return Error{fd.error()};
    }
    UniqueFile stream(::fdopen(fd->get(), mode == WriteMode::Append ? "a+" : "w"));
    if (!stream) {
        return Error{fmt::format("cannot be opened ({})", std::strerror(errno))};
    }
    fd->release();
    return stream;
}

Result<bool> ReplaceFile(const std::filesystem::path& file, std::string_view text) {
    // A special file in the file's place is left as it is rather than renamed over.
    std::error_code error;
    if (std::filesystem::exists(std::filesystem::symlink_status(file, error)) &&
        !std::filesystem::is_regular_file(std::filesystem::status(file, error))) {
        return Error{fmt::format("{} {}", file.string(), kNotRegular)};
    }
    std::filesystem::path temporary = file;
    temporary += ".tmp";
    auto out = OpenFileForWriting(temporary, WriteMode::Replace);
    if (!out) {
        return Error{fmt::format("{} {}", temporary.string(), out.error())};
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), out->get()) == text.size() &&
                         std::fflush(out->get()) == 0;
    const bool closed = std::fclose(out->release()) == 0;
    if (written && closed) {
        std::filesystem::rename(temporary, file, error);
        if (!error) {
            return true;
        }
    }
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    return Error{fmt::format("{} cannot be written{}", file.string(),
                             error ? " (" + error.message() + ")" : std::string())};
}

}  // namespace engine
