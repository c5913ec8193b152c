#pragma once
// The modal-dialog hook is part of the plug-in interface: its header lives with the SDK.
#include "../../sdk/ModalDialogRunner.h"
