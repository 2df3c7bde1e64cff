/*
 * Maps a relative asset path to a file and reads that file as JSON. The path's form is checked
 * first, then it is joined to the content root or to a folder mounted over its first component,
 * and the resulting file is read and parsed. Failures come back as Error values, passed up from
 * whichever step met them.
 */
#include "engine/Resources.h"

#include "engine/JsonReader.h"
#include "engine/TextFile.h"

namespace engine {

Resources::Resources(std::filesystem::path contentRoot) : m_Root(std::move(contentRoot)) {}

Result<std::filesystem::path> Resources::Resolve(std::string_view assetPath,
                                                 std::string_view extension) const {
    if (assetPath.empty()) {
        return Error{"asset path is empty"};
    }
    std::filesystem::path relative{std::string(assetPath)};
    if (relative.is_absolute() || relative.has_root_name()) {
        return Error{"asset path \"" + std::string(assetPath) + "\" is not relative"};
    }
    for (const auto& part : relative) {
        if (part == "..") {
            return Error{"asset path \"" + std::string(assetPath) + "\" leaves the content folder"};
        }
    }
    auto file = m_Root / relative;
    const std::filesystem::path first = *relative.begin();
    for (const Mount& mount : m_Mounts) {
        // Only the first component is compared: with "LevelDatas" mounted, "LevelDatas/Level_5"
        // becomes folder/Level_5, while the bare prefix stays under the root. The loop runs on, so
        // the last matching mount wins.
        if (first == mount.prefix && relative != first) {
            file = mount.folder / relative.lexically_relative(first);
        }
    }
    // Appended as text, so a dot in the asset's name survives.
    file += std::string(extension);
    return file;
}

Resources Resources::WithFolder(std::string prefix, std::filesystem::path folder) const {
    Resources copy = *this;
    copy.m_Mounts.push_back({std::move(prefix), std::move(folder)});
    return copy;
}

Result<nlohmann::json> Resources::LoadJson(std::string_view assetPath) const {
    auto file = Resolve(assetPath);
    if (!file) {
        return Error{file.error()};
    }
    const std::string name(assetPath);
    auto text = ReadRegularFile(*file, kMaxAssetBytes);
    if (!text) {
        return Error{"asset \"" + name + "\" " + text.error() + " (" + file->string() + ")"};
    }
    auto parsed = ParseJson(*text);
    if (!parsed) {
        return Error{"asset \"" + name + "\" " + parsed.error()};
    }
    return parsed;
}

}  // namespace engine
