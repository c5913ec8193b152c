#pragma once
// What fills the main window's trays when their own files leave them empty (and what is
// put back into saved ones): the "OFF" item and the images of the stamp and stencil
// folders, the falloff curves, the material and lighting preset folders, the tool entries
// of the tool trays, the custom trays of the settings folder and one tray per further tool
// category. Folders are found through the kernel's file references, latest folder first;
// missing folders, previews and entries simply give fewer items.
// Thread-safety: GUI thread only.

#include <QtCore/QStringList>

#include <functional>

class QWidget;

namespace GUI {
class MTray;
}

namespace kalvex::detail {

/// The image trays: "Stamp" trays take `GUI::StampItem`s from the "Stamps" folders,
/// "Stencil" trays `GUI::StencilItem`s from the "Stencils" folders.
enum class ImageTrayKind
{
    Stamp,
    Stencil
};

/// An empty tray gets the "OFF" item first, then one item per file of every folder, each
/// showing "<folder>/thumbnails/<file name>"; an available community browser may add files
/// to the list first. A tray with items only gets "OFF" back first when it lacks one.
void FillImageTray(GUI::MTray &cTray, ImageTrayKind eKind);
/// A tray holding fewer items than there are curves gets an item for each curve index whose
/// decimal name it lacks; any other tray is left alone.
void FillFalloffTray(GUI::MTray &cTray, int iCurveCount);
/// An empty tray gets one item per folder of every "Presets/materials/" folder (material
/// presets) or "Presets/lights" folder (lighting presets), named by its absolute path and
/// showing its "Preview.png", or "Icons/tool_render.png" without one.
void FillPresetTray(GUI::MTray &cTray, bool bLighting);
/// Appends the tool entries of the sculpt categories that the tray lacks, by name.
void FillSculptToolsTray(GUI::MTray &cTray);
/// An empty tray gets every tool entry of the category "texturing".
void FillPaintToolsTray(GUI::MTray &cTray);
/// A tray opened from the Windows menu that its own file left empty gets what the main
/// window's tray of its kind starts with: images, curves, presets or the sculpt tools.
/// Camera bookmarks and trays without a kind stay empty.
void FillOpenedTray(GUI::MTray &cTray);
/// The base names (up to the first ".") of the files of "<settings folder>/Trays/" that
/// name no tray of the window's own, in listing order.
QStringList CustomTrayNames(const QString &sSettingsFolder);

/// The tabs of the frame that category trays go to: the widget registered under a tab name
/// (null: none), and adding a widget under a tab name with a title.
struct TrayTabs
{
    std::function<QWidget *(const QString &sName)> m_fFind;
    std::function<void(QWidget *pWidget, const QString &sName, const QString &sTitle)> m_fAdd;
};
/// Gives each brush-class tool entry whose category is not "Sculpt Tools" a place in the tab
/// of its category, made (a tool tray named by the category, titled with the entry's display
/// category) when no tab has that name; an entry whose name the tray holds is skipped.
void AddCategoryTrays(QWidget *pParent, const TrayTabs &cTabs);

} // namespace kalvex::detail
