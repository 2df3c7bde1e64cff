/*
 * Turns the effect list of a JSON asset into object templates in two passes. The first reads the
 * entries into definitions and returns at the first bad one; the second registers a builder for
 * each definition and collects the names.
 */
#include "presentation/EffectTemplates.h"

#include "engine/Engine.h"
#include "engine/ParticleRenderer.h"
#include "presentation/AutoDestroy.h"
#include "presentation/ContentFields.h"

#include <fmt/format.h>

#include <set>
#include <utility>

namespace mightmaze {

namespace {

struct EffectDefinition {
    std::string name;
    float duration = 1.0f;
    engine::ParticleEmitter emitter;
};

}  // namespace

std::string EffectTemplateName(std::string_view effectName) {
    return fmt::format("Effects/{}", effectName);
}

engine::Result<std::vector<std::string>> RegisterEffectTemplates(engine::Engine& engine,
                                                                 const engine::Resources& resources,
                                                                 std::string_view assetPath) {
    auto asset = resources.LoadJson(assetPath);
    if (!asset) {
        return engine::Error{asset.error()};
    }
    // find gives end() on a JSON value that is not an object, so the lookup may stand before the
    // is_object test.
    const auto list = asset->find("effects");
    if (!asset->is_object() || list == asset->end() || !list->is_array()) {
        return engine::Error{fmt::format("{}: \"effects\" must be a list", assetPath)};
    }

    // Everything is read and checked before anything is registered.
    std::vector<EffectDefinition> definitions;
    std::set<std::string> seen;
    for (size_t i = 0; i < list->size(); ++i) {
        engine::JsonReader fields((*list)[i], fmt::format("{}: effects[{}]", assetPath, i));
        EffectDefinition definition;
        definition.name = fields.Name("name");
        definition.duration = fields.Float("duration", definition.duration);
        definition.emitter = ReadEmitter(fields);
        if (!fields.ok()) {
            return engine::Error{fields.error()};
        }
        // Written as a negated comparison so that NaN is refused together with 0 and negative
        // durations.
        if (!(definition.duration > 0.0f)) {
            return engine::Error{fmt::format("{}: effects[{}] \"{}\" needs a duration above 0",
                                             assetPath, i, definition.name)};
        }
        if (!seen.insert(definition.name).second) {
            return engine::Error{fmt::format("{}: effects[{}] \"{}\" is defined twice", assetPath,
                                             i, definition.name)};
        }
        definitions.push_back(std::move(definition));
    }

    std::vector<std::string> names;
    for (const EffectDefinition& definition : definitions) {
        std::string name = EffectTemplateName(definition.name);
        // The builder holds its own copy of the definition, because the local list is gone once
        // this function returns.
        engine.templates().Register(name, [definition](engine::GameObject& root) {
            root.SetTag(std::string(kVfxTag));
            auto* particles = root.AddComponent<engine::ParticleRenderer>();
            // The emitter's duration and the one given to AutoDestroy come from the same
            // "duration" field. When an entry leaves it out, AutoDestroy gets 1 second and the
            // emitter keeps its own default.
            particles->emitter = definition.emitter;
            particles->SetSortingLayerName(std::string(kVfxLayer));
            root.AddComponent<AutoDestroy>(definition.duration);
        });
        names.push_back(std::move(name));
    }
    return names;
}

}  // namespace mightmaze
