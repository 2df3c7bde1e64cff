/*
 * Resolves slash-separated paths to objects under a view and collects a line of text for each part
 * that cannot be bound. A path is walked one part at a time, each step starting from the object
 * the last one found. Locate adds the checks that a plain path search lacks, and its null result
 * lets the templates in the header leave the member empty while the fault is kept. The binder
 * holds the view by reference, so the view must outlive it.
 */
#include "engine/ui/PartBinder.h"

#include <fmt/format.h>

#include <cxxabi.h>
#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <memory>

namespace engine {

namespace {

// A child by name; else a child by index when the part is a number; else the first descendant
// by that name.
Transform* ChildByPart(const Transform& parent, std::string_view part) {
    // Names go first, so a child named "3" wins over the child at index 3.
    for (size_t i = 0; i < parent.childCount(); ++i) {
        Transform* child = parent.GetChild(i);
        if (child->gameObject()->name() == part) {
            return child;
        }
    }
    size_t index = 0;
    const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), index);
    // The whole part must be digits: "3a" stops short of the end and is searched as a name. An
    // index past the last child gives null, with no search further down.
    if (error == std::errc{} && end == part.data() + part.size()) {
        return index < parent.childCount() ? parent.GetChild(index) : nullptr;
    }
    // Each child's subtree is searched to the bottom before the next child, so a deep match under
    // the first beats a shallow one under the second.
    for (size_t i = 0; i < parent.childCount(); ++i) {
        if (GameObject* found = FindNamed(*parent.GetChild(i)->gameObject(), part)) {
            return found->transform();
        }
    }
    return nullptr;
}

size_t CountNamed(const GameObject& at, std::string_view name) {
    size_t count = at.name() == name ? 1 : 0;
    const Transform* transform = at.transform();
    for (size_t i = 0; i < transform->childCount(); ++i) {
        count += CountNamed(*transform->GetChild(i)->gameObject(), name);
    }
    return count;
}

}  // namespace

GameObject* FindNamed(const GameObject& at, std::string_view name) {
    if (at.name() == name) {
        // The way through the transform yields the non-const pointer that `at` itself cannot give.
        return at.transform()->gameObject();
    }
    const Transform* transform = at.transform();
    for (size_t i = 0; i < transform->childCount(); ++i) {
        if (GameObject* found = FindNamed(*transform->GetChild(i)->gameObject(), name)) {
            return found;
        }
    }
    return nullptr;
}

GameObject* FindPart(const GameObject& from, std::string_view path) {
    const Transform* at = from.transform();
    // An empty path runs no step and returns `from` itself.
    while (at != nullptr && !path.empty()) {
        const size_t slash = path.find('/');
        // With no slash left, `slash` is npos and substr takes the whole rest as the last part.
        at = ChildByPart(*at, path.substr(0, slash));
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return at != nullptr ? at->gameObject() : nullptr;
}

GameObject* PartBinder::Locate(std::string_view path) {
    GameObject* object = FindPart(m_View, path);
    if (object == nullptr) {
        Fault(path, "is missing");
        return nullptr;
    }
    const bool bareName = path.find('/') == std::string_view::npos;
    // A direct child of the view needs no count, because ChildByPart prefers it to anything
    // deeper; a path with a slash is taken as already precise.
    if (bareName && object->transform()->parent() != m_View.transform()) {
        if (const size_t count = CountNamed(m_View, path); count > 1) {
            Fault(path, fmt::format("names {} objects: give the path to the one meant", count));
            return nullptr;
        }
    }
    return object;
}

void PartBinder::Fault(std::string_view path, const std::string& what) {
    m_Faults.push_back(fmt::format("{}: the part {} {}", ViewName(), path, what));
}

std::string PartBinder::ViewName() const {
    // A cell of a grid (a shop icon, a lucky box) is named by its place alone: its holder's
    // name says which grid it is.
    const std::string& name = m_View.name();
    // The empty test is needed because all_of holds for an empty name. A cell "3" under "Shop" is
    // reported as "Shop/3"; without a parent the number stands alone.
    const bool numbered = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return c >= '0' && c <= '9';
    });
    const Transform* parent = m_View.transform()->parent();
    return numbered && parent != nullptr ? fmt::format("{}/{}", parent->gameObject()->name(), name)
                                         : name;
}

std::string PartBinder::EachPath(std::string_view path, size_t index, std::string_view below) {
    // The index goes in as text, so the slot is found like any written path and a fault shows
    // which slot it was.
    return below.empty() ? fmt::format("{}/{}", path, index)
                         : fmt::format("{}/{}/{}", path, index, below);
}

std::string PartBinder::KindName(const std::type_info& type) {
    int status = 0;
    // The demangled name is a malloc'd buffer the caller owns, hence free as the deleter.
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    // The text is copied into the returned string before the buffer is freed; if demangling fails,
    // the raw type name is used.
    return status == 0 && name != nullptr ? name.get() : type.name();
}

}  // namespace engine
