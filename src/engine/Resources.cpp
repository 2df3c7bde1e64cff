/*
 * Maps an asset path to a file under the content root and reads that file into JSON within a size
 * limit. LoadJson goes through Resolve first, so a rejected path never reaches the disk. Each
 * later step returns its own error, and parsing starts once the whole text is in memory.
 */
#include "engine/Resources.h"

#include "engine/JsonReader.h"

#include <fmt/format.h>

#include <fstream>
#include <system_error>

namespace engine {

Resources::Resources(std::filesystem::path contentRoot) : m_Root(std::move(contentRoot)) {}

Result<std::filesystem::path> Resources::Resolve(std::string_view assetPath,
                                                 std::string_view extension) const {
    if (assetPath.empty()) {
        return Error{"asset path is empty"};
    }
    std::filesystem::path relative{std::string(assetPath)};
    // Joining a rooted path to m_Root with "/" can replace the root instead of extending it.
    if (relative.is_absolute() || relative.has_root_name()) {
        return Error{"asset path \"" + std::string(assetPath) + "\" is not relative"};
    }
    // Compares whole components, so a name such as "a..b" passes while "a/../b" is refused.
    for (const auto& part : relative) {
        if (part == "..") {
            return Error{"asset path \"" + std::string(assetPath) + "\" leaves the content folder"};
        }
    }
    auto file = m_Root / relative;
    // Appends rather than replaces an extension: "v1.2" becomes "v1.2.json", not "v1.json".
    file += std::string(extension);
    return file;
}

Result<nlohmann::json> Resources::LoadJson(std::string_view assetPath) const {
    auto file = Resolve(assetPath);
    if (!file) {
        return Error{file.error()};
    }
    const std::string name(assetPath);
    std::error_code error;
    // The error_code overload does not throw; a failed query counts as not existing below.
    const auto status = std::filesystem::status(*file, error);
    if (!std::filesystem::exists(status)) {
        return Error{"asset \"" + name + "\" not found (" + file->string() + ")"};
    }
    if (!std::filesystem::is_regular_file(status)) {
        return Error{"asset \"" + name + "\" is not a regular file (" + file->string() + ")"};
    }
    std::ifstream in(*file, std::ios::binary);
    if (!in) {
        return Error{"asset \"" + name + "\" cannot be opened (" + file->string() + ")"};
    }
    // Read with a bound rather than trusting the size the folder reports: it may change.
    std::string text;
    char chunk[64 * 1024];
    // The last short read sets the fail state but still has bytes to append. A 100 KB file gives
    // 65536, then 36864, then 0, which ends the loop. An oversized file stops it at most one chunk
    // past the limit.
    while (text.size() <= kMaxAssetBytes && in.read(chunk, sizeof chunk).gcount() > 0) {
        text.append(chunk, static_cast<std::size_t>(in.gcount()));
    }
    // Tests bad() alone, since reaching the end of the file also sets the fail bit.
    if (in.bad()) {
        return Error{"asset \"" + name + "\" cannot be read (" + file->string() + ")"};
    }
    if (text.size() > kMaxAssetBytes) {
        return Error{fmt::format("asset \"{}\" is larger than {} bytes ({})", name,
                                 kMaxAssetBytes, file->string())};
    }
    auto parsed = ParseJson(text);
    if (!parsed) {
        return Error{"asset \"" + name + "\" " + parsed.error()};
    }
    return parsed;
}

}  // namespace engine
