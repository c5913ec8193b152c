#pragma once
// The help button is part of the plug-in interface: its header lives with the SDK.
#include "../../sdk/HelpButton.h"
