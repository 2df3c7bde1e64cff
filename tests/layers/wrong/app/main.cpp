#include "automation/Bot.h"
#include "backend/sdl/SdlBackend.h"
