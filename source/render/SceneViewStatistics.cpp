/*
 * Builds the view's one-line statistics text and hands it to the label hook. StatisticsText sums
 * the faces over every level of every geometry in the scene, then appends the parts that the
 * preferences switch on; memory use does not depend on a preference. UpdateStatistics builds the
 * text anew on each call.
 */
#include "render/SceneView.h"

#include "Geometry.h"
#include "Kernel.h"
#include "Preferences.h"
#include "Scene.h"
#include "SubdivisionLevel.h"
#include "mesh/XMesh.h"
#include "objectmodel/InterfaceServices.h"
#include "render/StatisticsLabel.h"

#include <QtCore/QCoreApplication>

namespace kalvex {

namespace {

// Divides the byte count as integers, so the text shows whole MiB rounded down: 1572864 bytes read
// as 1.
constexpr long long s_iBytesPerMiB = 1048576;
constexpr int s_iStatisticsLabelWidth = 400;

QString StatisticsTemplate(const char *pText, const char *pDisambiguation = nullptr)
{
    return QCoreApplication::translate("SceneView", pText, pDisambiguation);
}

} // namespace

QString SceneView::StatisticsText() const
{
    uint64_t iVisibleFaces = 0;
    uint64_t iSelectedFaces = 0;
    if (const Scene *pScene = Kernel()->Scene())
        for (unsigned g = 0; g < pScene->GeometryCount(); ++g)
        {
            const Geometry *pGeometry = pScene->Geometry(g);
            if (!pGeometry)
                continue;
            for (unsigned l = 0; l < pGeometry->LevelCount(); ++l)
            {
                SubdivisionLevel *pLevel = pGeometry->Level(l);
                if (!pLevel)
                    continue;
                // Hidden faces are known for an XMesh; another kind of level counts with all its
                // faces.
                const auto *pMesh = dynamic_cast<const XMesh *>(pLevel);
                const unsigned iHidden = pMesh ? pMesh->m_iHiddenFaceCount : 0;
                // The counts are unsigned: without the minimum, 120 hidden of 100 faces would wrap
                // to a huge number instead of giving 0.
                iVisibleFaces += pLevel->FaceCount() - std::min(iHidden, pLevel->FaceCount());
                iSelectedFaces += pLevel->SelectedFaceCount();
            }
        }

    const Preferences *pPreferences = Kernel()->Preferences();
    // Takes a pointer to a preference member, so that one test serves each switch. Without
    // preferences every switch reads as off.
    const auto bOn = [pPreferences](const AttributeInstance<bool> Preferences::*pMember) {
        return pPreferences && (pPreferences->*pMember).Value();
    };
    QString sText;
    if (bOn(&Preferences::hudvisible))
        sText += StatisticsTemplate("Total: %1").arg(iVisibleFaces);
    if (Kernel()->IsTestModeOn() && bOn(&Preferences::hudrender))
        sText += QStringLiteral("  ") + StatisticsTemplate("polys: %1").arg(m_iFramePolygons);
    if (bOn(&Preferences::hudselected))
        sText += QStringLiteral("  ") + StatisticsTemplate("Selected: %1").arg(iSelectedFaces);
    sText += QStringLiteral(" ") + StatisticsTemplate("GPU Mem: %1").arg(Kernel()->VideoMemoryUsage() / s_iBytesPerMiB);
    // The level numbers appear when a geometry is active and has both an active and a highest
    // level.
    if (const Geometry *pActive = detail::InterfaceServices::Current().ActiveGeometry())
    {
        const SubdivisionLevel *pActiveLevel = pActive->ActiveLevel();
        const SubdivisionLevel *pHighest = pActive->HighestLevel();
        if (pActiveLevel && pHighest)
            sText += QStringLiteral("  ") +
                     StatisticsTemplate("Active: %1, Highest: %2").arg(pActiveLevel->Index()).arg(pHighest->Index());
    }
    if (bOn(&Preferences::hudfps))
        sText += QStringLiteral("  ") + StatisticsTemplate("FPS: %1", "Frame per Second").arg(double(m_fFPS));
    return sText;
}

void SceneView::UpdateStatistics()
{
    const QString sText = StatisticsText();
    // The hook may be unset, in which case the text is dropped.
    if (detail::s_fStatisticsLabel)
        detail::s_fStatisticsLabel(sText, s_iStatisticsLabelWidth);
}

} // namespace kalvex
