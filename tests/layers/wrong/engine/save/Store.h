#include <sqlite3.h>
#include "engine/Log.h"
