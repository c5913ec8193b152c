// "Create UVs...": the checks, the tile count, the tile size search on a scratch copy and the
// final layout of level 0.
#include "CreateUVsCommand.h"

#include "PtexcanvasPreferences.h"
#include "UVGenerator.h"

#include "Error.h"
#include "Geometry.h"
#include "Kernel.h"
#include "Scene.h"
#include "SubdivisionLevel.h"
#include "Transformation.h"
#include "app/Interactivity.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QApplication>
#include <QtWidgets/QInputDialog>
#include <QtWidgets/QMessageBox>

#include <algorithm>
#include <cmath>
#include <memory>

namespace kalvex {

namespace {

QString Tr(const char *pText)
{
    return QCoreApplication::translate("Ptexcanvas", pText);
}

void Tell(const QString &sText)
{
    Kernel()->HUDMessageShow(sText, Kernel::hmMessage);
}

bool AskWithNumberDialog(int iMaximum, int &outTiles)
{
    if (detail::IsNonInteractive() || !qobject_cast<QApplication *>(QCoreApplication::instance()))
        return false;
    bool bOk = false;
    outTiles = QInputDialog::getInt(Kernel()->MainWindow(), Tr("Create UVs"), Tr("Number of UV tiles to create:"), 1, 1,
                                    iMaximum, 1, &bOk);
    return bOk;
}

ptexcanvas::TileCountQuestion &InstalledQuestion()
{
    static ptexcanvas::TileCountQuestion s_fQuestion;
    return s_fQuestion;
}

/// "The current model already has UVs…": true when the user chose to replace them. A box no
/// user can answer is logged and counts as no.
bool ReplaceExistingUVs()
{
    detail::KernelBox cBox;
    cBox.m_iType = Kernel::mtQuestion;
    cBox.m_sTitle = Tr("Replace UVs?");
    cBox.m_sText = Tr("The current model already has UVs. This operation will replace them with new ones.");
    cBox.m_iButtons = QMessageBox::Ok | QMessageBox::Cancel;
    cBox.m_aButtonTexts.insert(QMessageBox::Ok, Tr("Replace Existing UVs"));
    cBox.m_iAnswerWithoutUser = QMessageBox::Cancel;
    return detail::PresentKernelBox(cBox) == QMessageBox::Ok;
}

/// Gives the face size exponent its value back and redraws, whatever way the command ends.
struct ExponentGuard
{
    int m_iBefore = ptexcanvas::BaseFaceExponent;
    ExponentGuard() { ptexcanvas::BaseFaceExponent = 6; }
    ~ExponentGuard()
    {
        ptexcanvas::BaseFaceExponent = m_iBefore;
        Kernel()->Redraw();
    }
    ExponentGuard(const ExponentGuard &) = delete;
    ExponentGuard &operator=(const ExponentGuard &) = delete;
};

/// A copy of level 0 in a geometry of its own, in the scene while it lives, so that the
/// search never touches the real mesh. Removed from the scene and deleted on every exit.
class ScratchCopy
{
public:
    ScratchCopy(Scene &cScene, const Geometry &cOriginal, const SubdivisionLevel &cLevel) : m_cScene(cScene)
    {
        m_pGeometry.reset(dynamic_cast<Geometry *>(Kernel()->CreateClassInstance(Geometry::StaticClass())));
        if (!m_pGeometry)
            throw new Error(QStringLiteral("Cannot create the scratch geometry"), Error::ecGeneral, "CreateUVsCommand",
                            __FILE__, __LINE__);
        std::unique_ptr<Mesh> pMesh(Kernel()->CreateMesh(cLevel.Type()));
        m_pLevel = dynamic_cast<SubdivisionLevel *>(pMesh.get());
        if (!m_pLevel)
            throw new Error(QStringLiteral("Cannot create the scratch mesh"), Error::ecGeneral, "CreateUVsCommand", __FILE__,
                            __LINE__);
        pMesh.release();
        m_pGeometry->AddLevel(m_pLevel, false);
        cLevel.CopyTo(m_pLevel);
        m_cScene.AddGeometry(m_pGeometry.get(), nullptr);
        m_bInScene = true;
        Transformation *pTarget = m_pGeometry->Transformation();
        const Transformation *pSource = cOriginal.Transformation();
        if (pTarget && pSource)
            pTarget->SetLocalToWorldMatrix(pSource->LocalToWorldMatrix());
    }
    ~ScratchCopy() { Remove(); }
    ScratchCopy(const ScratchCopy &) = delete;
    ScratchCopy &operator=(const ScratchCopy &) = delete;

    void Remove()
    {
        if (m_bInScene)
            m_cScene.RemoveGeometry(m_pGeometry.get());
        m_bInScene = false;
    }
    SubdivisionLevel *Level() const { return m_pLevel; }

private:
    Scene &m_cScene;
    std::unique_ptr<Geometry> m_pGeometry;
    SubdivisionLevel *m_pLevel = nullptr;
    bool m_bInScene = false;
};

/// A generator under the level, deleted (and so unlinked) when it goes.
std::unique_ptr<UVGenerator> NewGenerator(SubdivisionLevel &cLevel)
{
    std::unique_ptr<UVGenerator> pGenerator(
        dynamic_cast<UVGenerator *>(Kernel()->CreateClassInstance(UVGenerator::StaticClass())));
    if (!pGenerator)
        throw new Error(QStringLiteral("Cannot create the UV generator"), Error::ecGeneral, "CreateUVsCommand", __FILE__,
                        __LINE__);
    cLevel.AddChild(pGenerator.get());
    return pGenerator;
}

/// Lays out the scratch level at shrinking tile sizes until the utilisation reaches 0.9 or 20
/// attempts ran; a size that cannot be packed grows by 30 % until one fits. Returns the size
/// of the best layout, 0 when none succeeded.
int SearchTileSize(SubdivisionLevel &cScratch, int iSize, int iTiles)
{
    int iBest = 0;
    float fBest = 0.0f;
    for (int iAttempt = 0; fBest < 0.9f && iAttempt < 20; ++iAttempt)
    {
        std::unique_ptr<UVGenerator> pGenerator = NewGenerator(cScratch);
        try
        {
            pGenerator->SetUVTileSize(unsigned(iSize));
            pGenerator->GenerateUVs(false, Vector(0.0f, 0.0f, 0.0f), iTiles);
        }
        catch (Error *pError)
        {
            pError->Discard();
            if (iBest != 0)
                break;
            iSize = int(float(iSize) * 1.3f);
            continue;
        }
        if (pGenerator->LayoutUtilization() > fBest)
        {
            fBest = pGenerator->LayoutUtilization();
            iBest = iSize;
        }
        iSize = int(float(iSize) - float(iSize) * 0.1f);
        if (iSize == 0)
            break;
    }
    return iBest;
}

} // namespace

namespace ptexcanvas {

TileCountQuestion InstallTileCountQuestion(TileCountQuestion fQuestion)
{
    TileCountQuestion fBefore = std::move(InstalledQuestion());
    InstalledQuestion() = std::move(fQuestion);
    return fBefore;
}

unsigned RealFaceCount(const Mesh &cMesh)
{
    if (cMesh.Type() == Topology::typeQuad)
        return cMesh.FaceCount();
    unsigned n = 0;
    for (unsigned f = 0; f < cMesh.FaceCount(); ++f)
        n += cMesh.IsFakeTriangle(f) ? 0 : 1;
    return n;
}

int FirstTileSize(unsigned iFaces, int iTiles)
{
    const float fFaceTexels = 64.0f * 64.0f;
    const int a = int(float(iFaces) / float(std::max(iTiles, 1)) * fFaceTexels);
    const int b = int(std::sqrt(float(a)));
    return int(float(b) * 1.2f);
}

} // namespace ptexcanvas

void CreateUVsCommand()
{
    Scene *pScene = Kernel()->Scene();
    Geometry *pGeometry = pScene ? pScene->ActiveGeometry() : nullptr;
    if (!pGeometry)
        return Tell(Tr("Please select a model"));
    if (pGeometry->Locked())
        return Tell(Tr("The current model is locked. Please unlock it before creating UVs."));
    SubdivisionLevel *pLevel = pGeometry->Level(0);
    if (!pLevel)
        return;
    const SubdivisionLevel *pActive = pGeometry->ActiveLevel();
    if (!pActive || pActive->ID() != pLevel->ID())
        return Tell(Tr("Please step down to level 0 before creating UVs"));
    if (pLevel->PtexcanvasStatus() != 0)
        return Tell(Tr("The current model is set up for PTEX painting and<br>cannot have automatically generated UVs.<br>"));
    if (pLevel->TCCount() != 0 && !ReplaceExistingUVs())
        return;

    ExponentGuard cExponent;
    const unsigned iFaces = ptexcanvas::RealFaceCount(*pLevel);
    int iTiles = 1;
    const int iMaximum = int(std::min(iFaces, 100u));
    const ptexcanvas::TileCountQuestion &fAsk = InstalledQuestion();
    const bool bConfirmed = fAsk ? fAsk(iMaximum, iTiles) : AskWithNumberDialog(iMaximum, iTiles);
    const QString sFailed =
        Tr("An error occured and UVs were not generated. <br> Please try creating UVs with different parameters");
    try
    {
        int iBest = 0;
        {
            ScratchCopy cScratch(*pScene, *pGeometry, *pLevel);
            if (bConfirmed)
                iBest = SearchTileSize(*cScratch.Level(), ptexcanvas::FirstTileSize(iFaces, iTiles), iTiles);
        }
        if (!bConfirmed)
            return;
        if (iBest == 0)
            return Tell(sFailed);
        std::unique_ptr<UVGenerator> pGenerator = NewGenerator(*pLevel);
        pGenerator->SetUVTileSize(unsigned(iBest));
        pGenerator->GenerateUVs(false, Vector(0.0f, 0.0f, 0.0f), iTiles);
        Tell(Tr("UVs have been created successfully"));
    }
    catch (Error *pError)
    {
        pError->Discard();
        Tell(sFailed);
    }
}

} // namespace kalvex
