#include "engine/GameObject.h"
#include "ui/UIController.h"

#include <vector>
