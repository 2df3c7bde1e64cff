#include "engine/TextFile.h"

#include <fmt/format.h>

#include <fstream>
#include <system_error>

namespace engine {

Result<std::string> ReadRegularFile(const std::filesystem::path& file, std::uintmax_t maxBytes) {
    std::error_code error;
    const auto status = std::filesystem::status(file, error);
    if (!std::filesystem::exists(status)) {
        return Error{"not found"};
    }
    if (!std::filesystem::is_regular_file(status)) {
        return Error{"is not a regular file"};
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return Error{"cannot be opened"};
    }
    // Read with a bound rather than trusting the size the folder reports: it may change.
    std::string text;
    char chunk[64 * 1024];
    while (text.size() <= maxBytes && in.read(chunk, sizeof chunk).gcount() > 0) {
        text.append(chunk, static_cast<std::size_t>(in.gcount()));
    }
    if (in.bad()) {
        return Error{"cannot be read"};
    }
    if (text.size() > maxBytes) {
        return Error{fmt::format("is larger than {} bytes", maxBytes)};
    }
    return text;
}

std::optional<std::string> ReplaceFile(const std::filesystem::path& file, std::string_view text) {
    std::filesystem::path partial = file;
    partial += ".partial";
    std::error_code error;
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        out.close();
        if (!out) {
            std::filesystem::remove(partial, error);
            return std::string("cannot be written");
        }
    }
    std::filesystem::rename(partial, file, error);
    if (error) {
        const std::string why = error.message();
        std::filesystem::remove(partial, error);
        return why;
    }
    return std::nullopt;
}

}  // namespace engine
