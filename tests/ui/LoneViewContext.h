// What a view's builder is given, for a test that builds one view on its own: the widgets, the
// shipped content and the lists the builder fills (the views that start hidden, the parts it
// could not find).
#pragma once

#include "app/views/ViewKit.h"
#include "engine/Resources.h"

#include <string>
#include <vector>

namespace mightmaze {

struct LoneViewContext {
    explicit LoneViewContext(engine::Engine& engine) : widgets(engine) {}

    views::Widgets widgets;
    const engine::Resources resources{MM_CONTENT_DIR};
    const UISceneInputs inputs;
    const UIEconomy economy;
    std::vector<engine::GameObject*> hidden;
    std::vector<std::string> faults;
    views::ViewContext context{widgets, resources, inputs, economy, hidden, faults};
};

}  // namespace mightmaze
