/*
 * Keeps the tray kinds in one shared list, which TrayKinds makes sure is filled before it returns
 * a view of it.
 */
#include "gui/widgets/TrayKinds.h"

#include <QtCore/QtGlobal>

#include <vector>

namespace GUI {
namespace {

std::vector<TrayKind> &RegisteredKinds()
{
    // Built on the first call, so it is ready even for code that runs during static
    // initialisation.
    static std::vector<TrayKind> s_aKinds;
    return s_aKinds;
}

} // namespace

void RegisterTrayKinds()
{
    // QT_TRANSLATE_NOOP only marks the titles for translation; whoever shows them has to translate
    // them.
    static const TrayKind s_aTrayKinds[] = {{"Camera Bookmark", QT_TRANSLATE_NOOP("GUI::TrayItem", "Camera Bookmarks")},
                                            {"Falloff", QT_TRANSLATE_NOOP("GUI::TrayItem", "Falloff")},
                                            {"Stamp", QT_TRANSLATE_NOOP("GUI::TrayItem", "Stamp")},
                                            {"Stencil", QT_TRANSLATE_NOOP("GUI::TrayItem", "Stencil")},
                                            {"Tool", QT_TRANSLATE_NOOP("GUI::TrayItem", "Tool")},
                                            {"Material Preset", QT_TRANSLATE_NOOP("GUI::TrayItem", "Material Preset")},
                                            {"Lighting Preset", QT_TRANSLATE_NOOP("GUI::TrayItem", "Lighting Preset")}};
    std::vector<TrayKind> &aKinds = RegisteredKinds();
    // A filled list is left alone, so spans handed out earlier stay valid.
    if (aKinds.empty())
        aKinds.assign(std::begin(s_aTrayKinds), std::end(s_aTrayKinds));
}

std::span<const TrayKind> TrayKinds()
{
    RegisterTrayKinds();
    return RegisteredKinds();
}

} // namespace GUI
