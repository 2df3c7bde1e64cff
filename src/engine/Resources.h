// Loads data assets by their path under the content folder ("LevelDatas/Level_5" is the file
// content/LevelDatas/Level_5.json). A missing or malformed asset is an error value, never a crash;
// only regular files are read, and at most kMaxAssetBytes of them.
#pragma once

#include "engine/Result.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Resources {
public:
    // Far above any shipped file (the largest is some tens of KB): a bigger one is not content.
    static constexpr std::uintmax_t kMaxAssetBytes = 4u * 1024u * 1024u;

    explicit Resources(std::filesystem::path contentRoot);

    const std::filesystem::path& Root() const { return m_Root; }

    // A copy that reads the assets under `prefix` ("LevelDatas") from `folder` instead of the
    // content folder's own: "LevelDatas/Level_5" is then `folder`/Level_5.json. The same checks
    // hold for the paths under it.
    Resources WithFolder(std::string prefix, std::filesystem::path folder) const;

    // The parsed JSON of the asset, or an error naming the asset and the fault. Paths are
    // relative, use "/" and may not climb out of the content folder. A FIFO, a device or a
    // folder is refused rather than read, and so is a file above kMaxAssetBytes.
    Result<nlohmann::json> LoadJson(std::string_view assetPath) const;

    // The file an asset path names, or an error when the path is not a safe relative path.
    Result<std::filesystem::path> Resolve(std::string_view assetPath,
                                          std::string_view extension = ".json") const;

private:
    struct Mount {
        std::string prefix;
        std::filesystem::path folder;
    };

    std::filesystem::path m_Root;
    std::vector<Mount> m_Mounts;
};

}  // namespace engine
