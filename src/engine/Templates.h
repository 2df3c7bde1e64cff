// Named templates: recipes that build a configured object, like prefabs. Instantiating one builds
// the object and then runs Awake on what it built, so Awake sees the configured values.
#pragma once

#include "engine/Math.h"

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Engine;
class GameObject;

struct Template {
    std::string name;
    // Adds components and children to the new root object and sets their values.
    std::function<void(GameObject& root)> build;
    // What the recipe was made from, when content described it (a maze's layout, a room
    // object's definition), so that readers of the content need not read the file again.
    std::any definition;
};

// A reference to a template that may be empty (a missing or unset template).
class TemplateRef {
public:
    TemplateRef() = default;
    explicit TemplateRef(std::shared_ptr<const Template> source) : m_Template(std::move(source)) {}

    explicit operator bool() const { return m_Template != nullptr; }
    bool empty() const { return m_Template == nullptr; }
    const Template* get() const { return m_Template.get(); }
    // Empty text for an empty reference.
    const std::string& name() const;
    // The definition the template was made from, or nullptr (none, or not a T).
    template <class T>
    const T* definition() const {
        return m_Template != nullptr ? std::any_cast<T>(&m_Template->definition) : nullptr;
    }
    bool operator==(const TemplateRef& other) const { return m_Template == other.m_Template; }

private:
    std::shared_ptr<const Template> m_Template;
};

// A template that is not registered under a name, for values set directly on components.
TemplateRef MakeTemplate(std::string name, std::function<void(GameObject& root)> build);

class TemplateRegistry {
public:
    explicit TemplateRegistry(Engine& engine) : m_Engine(engine) {}

    // Registers a template; a name that is already taken is refused with an error log and the
    // template registered first is returned.
    TemplateRef Register(std::string name, std::function<void(GameObject& root)> build,
                         std::any definition = {});
    // The template of that name, or an empty reference.
    TemplateRef Find(std::string_view name) const;
    bool Contains(std::string_view name) const { return static_cast<bool>(Find(name)); }
    std::vector<std::string> names() const;

    // Builds a copy under `parent` (null: at the root) and runs Awake on it before returning;
    // with a position, the copy is placed there in world space. An empty template gives null
    // and an error log.
    GameObject* Instantiate(const TemplateRef& source, GameObject* parent = nullptr);
    GameObject* Instantiate(const TemplateRef& source, Vec3 position, GameObject* parent = nullptr);
    GameObject* Instantiate(std::string_view name, Vec3 position, GameObject* parent = nullptr);

private:
    GameObject* Build(const TemplateRef& source, const Vec3* position, GameObject* parent);

    Engine& m_Engine;
    std::map<std::string, TemplateRef, std::less<>> m_Templates;
};

}  // namespace engine
