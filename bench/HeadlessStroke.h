#pragma once
// What a stroke through the controller reaches outside it, answered without a window: a
// stroke environment whose view-side calls (redraws, stencil, cursors, trays, the brush page)
// do nothing, and interface widgets that show no message and no panel. A benchmark derives
// its view, camera and picks from the environment.

#include "interaction/InterfaceWidgets.h"
#include "interaction/StrokeEnvironment.h"

#include <QtCore/QString>

namespace kalvex::bench {

class HeadlessStrokeEnvironment : public GUI::StrokeEnvironment
{
public:
    void RedrawBox(const AxisAlignedBoundingBox &) override {}
    void RedrawActiveCamera() override {}
    void SetStencilForTool(bool) override {}
    void SetStencilStroke(bool) override {}
    void SetStampDrag(bool) override {}
    void SetCursors(const QString &, const QString &) override {}
    bool ShowBrushPage(Node *) override { return true; }
    void SelectTrayItem(const QString &, const QString &) override {}
};

class SilentInterfaceWidgets : public GUI::InterfaceWidgets
{
public:
    void AddHUDMessage(int, bool, int, const QString &) override {}
    void HideHUDMessages(int, bool) override {}
    int LayerDialogSystem() const override { return -1; }
    bool ShowPropertiesInPanel(Node *) override { return false; }
};

} // namespace kalvex::bench
