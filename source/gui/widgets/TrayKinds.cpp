#include "gui/widgets/TrayKinds.h"

#include <QtCore/QtGlobal>

namespace GUI {
namespace {

const TrayKind s_aTrayKinds[] = {{"Camera Bookmark", QT_TRANSLATE_NOOP("GUI::MTray", "Camera Bookmarks")},
                                 {"Falloff", QT_TRANSLATE_NOOP("GUI::MTray", "Falloff")},
                                 {"Stamp", QT_TRANSLATE_NOOP("GUI::MTray", "Stamp")},
                                 {"Stencil", QT_TRANSLATE_NOOP("GUI::MTray", "Stencil")},
                                 {"Tool", QT_TRANSLATE_NOOP("GUI::MTray", "Tool")},
                                 {"Material Preset", QT_TRANSLATE_NOOP("GUI::MTray", "Material Preset")},
                                 {"Lighting Preset", QT_TRANSLATE_NOOP("GUI::MTray", "Lighting Preset")}};

} // namespace

std::span<const TrayKind> TrayKinds()
{
    return s_aTrayKinds;
}

} // namespace GUI
