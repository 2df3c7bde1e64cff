#include "core/Power.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>
