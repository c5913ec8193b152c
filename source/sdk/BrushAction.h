#pragma once
/// \file BrushAction.h
/// The tool action that selects one brush configuration and shows its tray.

#include "Action.h"

#include <QtCore/QString>

namespace kalvex {

/// The action of one `BrushConfiguration`, named "Tools - " + the configuration's name:
/// triggered from a hotkey or a menu it selects the tool and brings its tray to the front;
/// held as a hotkey and released, it goes back to the previous tool. Owned by its
/// configuration. It has no class descriptor of its own.
/// Thread-safety: GUI thread only.
class BrushAction : public Action
{
public:
    /// sTrayName: the configuration's category; sBrushName: its name.
    BrushAction(const QString &sTrayName, const QString &sBrushName);
    ~BrushAction() override;

    /// 0: no default hotkey.
    int DefaultHotkey() const override;
    bool IsHide() const override;
    /// A repeat only asks the interface to return to the previous brush on release. Otherwise
    /// brings the tray tab of the tool's category to the front ("Sculpt Tools" and "Paint
    /// Tools" are the tabs "SculptTools" and "PaintTools") and selects the tool entry of the
    /// brush name.
    void OnActivate(bool bRepeat) override;
    /// Selects no tool: the interface goes back to the previous brush when asked to.
    void OnDeactivate() override;

    const QString &TrayName() const { return m_sTrayName; }
    const QString &BrushName() const { return m_sBrushName; }

private:
    QString m_sTrayName;
    QString m_sBrushName;
};

} // namespace kalvex
