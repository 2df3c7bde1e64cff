#include "automation/Bot.h"
