// Reads the fields of one object of a content file (numbers, names, pairs, colours) and keeps
// the first fault with where it was found, so a loader can check once and report it.
#pragma once

#include "engine/Math.h"
#include "engine/ParticleRenderer.h"
#include "engine/Rendering.h"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace mightmaze {

class FieldReader {
public:
    // `where` names the file and the entry in messages ("Characters/Characters: enemies[2]").
    FieldReader(const nlohmann::json& object, std::string where);

    // A missing optional field gives the fallback; a field of the wrong kind is a fault.
    float Float(std::string_view key, float fallback);
    std::string String(std::string_view key);
    std::string OptionalString(std::string_view key);
    // [x, y]
    engine::Vec2 Vec2(std::string_view key, engine::Vec2 fallback);
    // [r, g, b, a], each 0 to 1
    engine::Color Color(std::string_view key, engine::Color fallback);
    std::vector<std::string> Strings(std::string_view key);
    engine::ParticleEmitter Emitter();

    bool ok() const { return m_Error.empty(); }
    // The first fault, naming the place and the field; empty when ok().
    const std::string& error() const { return m_Error; }

private:
    const nlohmann::json* Field(std::string_view key);
    void Fail(std::string_view key, std::string_view what);

    const nlohmann::json& m_Object;
    std::string m_Where;
    std::string m_Error;
};

}  // namespace mightmaze
