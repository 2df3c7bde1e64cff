/*
 * Wraps build recipes in shared, immutable templates and turns them into game objects. The
 * registry keeps named templates in a map. The Instantiate overloads differ in how they find the
 * template and whether they pass a position, and then meet in Build. Build creates the root, runs
 * the recipe on it and applies the position last.
 */
#include "engine/Templates.h"

#include "engine/Engine.h"
#include "engine/Log.h"

namespace engine {

const std::string& TemplateRef::name() const {
    static const std::string kNone;
    // kNone is static because the caller gets a reference, which must outlive this call.
    return m_Template != nullptr ? m_Template->name : kNone;
}

TemplateRef MakeTemplate(std::string name, std::function<void(GameObject& root)> build) {
    return TemplateRef(
        std::make_shared<const Template>(Template{std::move(name), std::move(build), {}}));
}

TemplateRef TemplateRegistry::Register(std::string name,
                                       std::function<void(GameObject& root)> build,
                                       std::any definition) {
    // The lookup comes before anything is built, so a refused registration leaves the map as it
    // was and its recipe and definition are dropped.
    if (auto existing = m_Templates.find(name); existing != m_Templates.end()) {
        spdlog::error("Template \"{}\" is registered twice; the first one is kept", name);
        return existing->second;
    }
    // The name is copied here because the map key still needs it; it is moved only in the emplace
    // below.
    TemplateRef source(std::make_shared<const Template>(
        Template{name, std::move(build), std::move(definition)}));
    m_Templates.emplace(std::move(name), source);
    return source;
}

TemplateRef TemplateRegistry::Find(std::string_view name) const {
    auto found = m_Templates.find(name);
    return found != m_Templates.end() ? found->second : TemplateRef();
}

// Names come out in ascending order, the order of the map.
std::vector<std::string> TemplateRegistry::names() const {
    std::vector<std::string> result;
    result.reserve(m_Templates.size());
    for (const auto& [name, source] : m_Templates) {
        result.push_back(name);
    }
    return result;
}

GameObject* TemplateRegistry::Instantiate(const TemplateRef& source, GameObject* parent) {
    return Build(source, nullptr, parent);
}

GameObject* TemplateRegistry::Instantiate(const TemplateRef& source, Vec3 position,
                                          GameObject* parent) {
    return Build(source, &position, parent);
}

GameObject* TemplateRegistry::Instantiate(std::string_view name, Vec3 position,
                                          GameObject* parent) {
    TemplateRef source = Find(name);
    if (!source) {
        spdlog::error("Instantiate: no template named \"{}\"", name);
        return nullptr;
    }
    return Build(source, &position, parent);
}

GameObject* TemplateRegistry::Build(const TemplateRef& source, const Vec3* position,
                                    GameObject* parent) {
    if (!source) {
        spdlog::error("Instantiate: the template is not set");
        return nullptr;
    }
    // Keeps the template alive while it builds, even if its last reference goes meanwhile.
    const TemplateRef keep = source;
    // Opened before the root exists and closed on return, after the recipe and the position. Being
    // declared after `keep`, it is destroyed first, so the template outlives it.
    AwakeBatch batch(m_Engine);
    GameObject* root = m_Engine.CreateGameObject(keep.name(), parent);
    // A template without a recipe gives a bare root with the template's name.
    if (keep.get()->build) {
        keep.get()->build(*root);
    }
    // Placed after the recipe has run, so the caller's position wins over one the recipe set on
    // the root.
    if (position != nullptr) {
        root->transform()->SetPosition(*position);
    }
    return root;
}

}  // namespace engine
