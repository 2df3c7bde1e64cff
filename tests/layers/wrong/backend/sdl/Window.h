#include "engine/skeleton/SkeletonData.h"
#include "ui/MenuUI.h"

#include <SDL_ttf.h>
