#include "engine/ui/Button.h"
#include "backend/sdl/SdlBackend.h"

#include <SDL.h>
