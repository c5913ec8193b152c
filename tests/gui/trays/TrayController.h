#pragma once
// The interaction controller as the tray items see it: what picking an item asked for,
// with the current tool and brush operation a test sets.

#include "BrushOperation.h"
#include "brush/Brush.h"
#include "interaction/GUIInterface.h"
#include "support/ServiceFixture.h"

#include "GuiApplication.h"

#include <QtCore/QStringList>

namespace kalvex::test {

class RecordingController : public GUI::Interface
{
public:
    using GUI::Interface::SelectBrush;

    void SelectStamp(const QString &sName) override { m_aLog << QStringLiteral("stamp %1").arg(sName); }
    void SelectStencil(const QString &sName) override { m_aLog << QStringLiteral("stencil %1").arg(sName); }
    void SelectBrush(::Brush *pBrush, bool bUpdate) override
    {
        m_aLog << QStringLiteral("tool %1 %2").arg(pBrush ? pBrush->StringID() : QStringLiteral("none")).arg(int(bUpdate));
    }
    BrushOperation *ActiveBrushOperation() const override { return m_pOperation; }

    BrushOperation *m_pOperation = nullptr;
    QStringList m_aLog;
};

/// The recording services below, then the controller on top of them.
struct TrayControllerFixture
{
    TrayControllerFixture() { GuiApplication(); }

    ServiceFixture m_cServices;
    RecordingController m_cController;
};

} // namespace kalvex::test
