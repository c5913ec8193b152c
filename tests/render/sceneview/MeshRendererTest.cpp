#include "SceneViewFixture.h"
