/*
 * Reads typed fields out of one JSON object and remembers the first thing wrong with it. The typed
 * readers look a key up through Field; on a bad value they report to Fail and return a fallback or
 * something empty, so reading can go on past a fault.
 */
#include "presentation/ContentFields.h"

#include <fmt/format.h>

#include <string>
#include <utility>

namespace mightmaze {

FieldReader::FieldReader(const nlohmann::json& object, std::string where)
    : m_Object(object), m_Where(std::move(where)) {
    // For a value that is no object the error is set here and Field then answers null for every
    // key. A later complaint from String about a missing name cannot replace it.
    if (!m_Object.is_object()) {
        m_Error = fmt::format("{}: must be an object", m_Where);
    }
}

const nlohmann::json* FieldReader::Field(std::string_view key) {
    if (!m_Object.is_object()) {
        return nullptr;
    }
    const auto found = m_Object.find(key);
    return found != m_Object.end() ? &*found : nullptr;
}

void FieldReader::Fail(std::string_view key, std::string_view what) {
    // Keeps the first fault only, so the message names the field where reading first went wrong.
    if (m_Error.empty()) {
        m_Error = fmt::format("{}: \"{}\" {}", m_Where, key, what);
    }
}

float FieldReader::Float(std::string_view key, float fallback) {
    const nlohmann::json* field = Field(key);
    if (field == nullptr) {
        return fallback;
    }
    if (!field->is_number()) {
        Fail(key, "must be a number");
        return fallback;
    }
    return field->get<float>();
}

std::string FieldReader::String(std::string_view key) {
    const nlohmann::json* field = Field(key);
    // Missing, of the wrong type and empty are all faults here, while OptionalString accepts a
    // missing or empty text.
    if (field == nullptr || !field->is_string() || field->get<std::string>().empty()) {
        Fail(key, "must be a name");
        return {};
    }
    return field->get<std::string>();
}

std::string FieldReader::OptionalString(std::string_view key) {
    const nlohmann::json* field = Field(key);
    if (field == nullptr) {
        return {};
    }
    if (!field->is_string()) {
        Fail(key, "must be a name");
        return {};
    }
    return field->get<std::string>();
}

engine::Vec2 FieldReader::Vec2(std::string_view key, engine::Vec2 fallback) {
    const nlohmann::json* field = Field(key);
    if (field == nullptr) {
        return fallback;
    }
    if (!field->is_array() || field->size() != 2 || !(*field)[0].is_number() ||
        !(*field)[1].is_number()) {
        Fail(key, "must be a pair of numbers [x, y]");
        return fallback;
    }
    return engine::Vec2{(*field)[0].get<float>(), (*field)[1].get<float>()};
}

engine::Color FieldReader::Color(std::string_view key, engine::Color fallback) {
    const nlohmann::json* field = Field(key);
    if (field == nullptr) {
        return fallback;
    }
    bool valid = field->is_array() && field->size() == 4;
    // The loop runs only once the list is known to hold four entries, and it stops at the first
    // that is no number.
    for (size_t i = 0; valid && i < 4; ++i) {
        valid = (*field)[i].is_number();
    }
    if (!valid) {
        Fail(key, "must be a colour [r, g, b, a]");
        return fallback;
    }
    return engine::Color{(*field)[0].get<float>(), (*field)[1].get<float>(),
                         (*field)[2].get<float>(), (*field)[3].get<float>()};
}

std::vector<std::string> FieldReader::Strings(std::string_view key) {
    const nlohmann::json* field = Field(key);
    if (field == nullptr) {
        return {};
    }
    std::vector<std::string> names;
    if (!field->is_array()) {
        Fail(key, "must be a list of names");
        return names;
    }
    for (const nlohmann::json& entry : *field) {
        if (!entry.is_string() || entry.get<std::string>().empty()) {
            Fail(key, "must be a list of names");
            // One bad entry drops the names read before it: ["a", 3] gives an empty list and an
            // error.
            return {};
        }
        names.push_back(entry.get<std::string>());
    }
    return names;
}

// Each default is taken from a fresh emitter, so an absent field leaves the engine's own value in
// place.
engine::ParticleEmitter FieldReader::Emitter() {
    engine::ParticleEmitter emitter;
    emitter.texture = OptionalString("texture");
    emitter.startColor = Color("color", emitter.startColor);
    emitter.rate = Float("rate", emitter.rate);
    emitter.lifetime = Float("lifetime", emitter.lifetime);
    emitter.startSize = Float("size", emitter.startSize);
    emitter.startSpeed = Float("speed", emitter.startSpeed);
    emitter.duration = Float("duration", emitter.duration);
    return emitter;
}

}  // namespace mightmaze
