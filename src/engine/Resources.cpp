#include "engine/Resources.h"

#include <fstream>
#include <sstream>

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
    file += std::string(extension);
    return file;
}

Result<nlohmann::json> Resources::LoadJson(std::string_view assetPath) const {
    auto file = Resolve(assetPath);
    if (!file) {
        return Error{file.error()};
    }
    std::ifstream in(*file, std::ios::binary);
    if (!in) {
        return Error{"asset \"" + std::string(assetPath) + "\" not found (" + file->string() + ")"};
    }
    std::stringstream text;
    text << in.rdbuf();
    try {
        return nlohmann::json::parse(text.str());
    } catch (const nlohmann::json::parse_error& e) {
        return Error{"asset \"" + std::string(assetPath) + "\" does not parse: " + e.what()};
    }
}

}  // namespace engine
