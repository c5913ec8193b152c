#pragma once
// The per-face set-up's controller in a test: made for the test, with dialogs that record what
// they were asked and a resolution dialog that prepares the meshes as the real one does.

#include "Ptexcanvas/Ptexcanvas.h"
#include "Ptexcanvas/PtexcanvasDialogs.h"
#include "Ptexcanvas/UVGenerator.h"

#include "Mesh.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>
#include <memory>

namespace kalvex::test {

/// Every call as a line ("open 6", "help force", "action 2" …); the resolution dialog's Done
/// and Cancel run the controller's close handling, as the real dialog's close does.
class RecordingPtexDialogs : public PtexcanvasDialogs
{
public:
    explicit RecordingPtexDialogs(QStringList &aCalls) : m_aCalls(aCalls) {}

    void AskNoTextureCoordinates() override { m_aCalls << QStringLiteral("no-uv"); }
    void AskPaintLayers(Geometry &cGeometry) override { m_aCalls << QStringLiteral("layers ") + cGeometry.Name(); }
    void ShowTransfer() override { m_aCalls << QStringLiteral("transfer"); }
    void ShowHelp(bool bForce) override { m_aCalls << (bForce ? QStringLiteral("help force") : QStringLiteral("help")); }
    void OpenResolutionDialog(int iLevel) override
    {
        m_aCalls << QStringLiteral("open %1").arg(iLevel);
        m_bOpen = true;
        m_bPreview = true;
        Ptexcanvas *pController = Ptexcanvas::Instance();
        for (int i = 0; i < pController->MeshCount(); ++i)
            if (Mesh *pMesh = pController->HandledMesh(i))
            {
                pMesh->SetPtexcanvasStatus(1);
                if (m_bMakeGenerators)
                    pMesh->ChildByClass(UVGenerator::StaticClass(), true);
            }
        ptexcanvas::s_bResolutionDialogActive = true;
        if (m_fWhenOpen)
            m_fWhenOpen();
    }
    bool IsResolutionDialogOpen() const override { return m_bOpen; }
    void RunResolutionAction(ResolutionAction eAction) override
    {
        m_aCalls << QStringLiteral("action %1").arg(int(eAction));
        if (eAction == raDone || eAction == raCancel)
            CloseWith(eAction == raDone);
    }
    void CloseResolutionDialog() override
    {
        if (!m_bOpen)
            return;
        m_aCalls << QStringLiteral("close");
        CloseWith(false);
    }
    bool HasPreview() const override { return m_bPreview; }
    void DrawPreview() override { m_aCalls << QStringLiteral("draw"); }
    void DeletePreview() override { m_bPreview = false; }

    /// Runs right after the dialog opened (a test plays Done or Cancel here).
    std::function<void()> m_fWhenOpen;
    bool m_bPreview = false;
    /// Whether opening gives every handled mesh a generator, as the real dialog does.
    bool m_bMakeGenerators = true;

private:
    void CloseWith(bool bApply)
    {
        m_bOpen = false;
        Ptexcanvas::Instance()->FinishSetup(bApply);
    }

    QStringList &m_aCalls;
    bool m_bOpen = false;
};

/// A controller named "Ptexcanvas", the process's one while it lives, with recording dialogs.
struct TestController
{
    TestController()
    {
        m_cController.SetName(QStringLiteral("Ptexcanvas"));
        Ptexcanvas::SetInstance(&m_cController);
        auto pDialogs = std::make_unique<RecordingPtexDialogs>(m_aCalls);
        m_pDialogs = pDialogs.get();
        m_cController.InstallDialogs(std::move(pDialogs));
        ptexcanvas::s_bResolutionDialogActive = false;
    }
    ~TestController()
    {
        Ptexcanvas::SetInstance(nullptr);
        ptexcanvas::s_bResolutionDialogActive = false;
    }
    TestController(const TestController &) = delete;
    TestController &operator=(const TestController &) = delete;

    Ptexcanvas m_cController;
    QStringList m_aCalls;
    RecordingPtexDialogs *m_pDialogs = nullptr;
};

} // namespace kalvex::test
