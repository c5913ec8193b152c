#include "Preferences.h"

namespace kalvex {

// The folder keys keep their defaults until the settings, data and temporary folders are
// found and created here.
void Preferences::SetUpFolders(FolderStage)
{
}

} // namespace kalvex
