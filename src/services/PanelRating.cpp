#include "services/PanelRating.h"

namespace mightmaze {

bool PanelRating::ShowIfSatisfiedCondition(bool /*isShowPanel*/) {
    return false;
}

}  // namespace mightmaze
