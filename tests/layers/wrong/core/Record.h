#include "engine/save/SaveStore.h"

#include <sqlite3.h>
