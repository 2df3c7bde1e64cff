#include "app/views/Views.h"
#include "services/PanelRating.h"

namespace mightmaze::views {

PanelRating* BuildPanelRating(ViewContext& context, engine::GameObject* parent) {
    engine::GameObject* root = context.ui.Stretched("PanelRating", parent);
    auto* rating = root->AddComponent<PanelRating>();
    context.HideAtStart(root);
    return rating;
}

}  // namespace mightmaze::views
