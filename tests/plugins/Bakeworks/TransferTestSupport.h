#pragma once
// What the detail-transfer tests share: the picking plug-in loaded once, message boxes answered
// from a script, a scene with a target and a source geometry, and the brute-force nearest face.

#include "PickingPlugin.h"

#include "Bakeworks/AttributeTransfer.h"

#include "Error.h"
#include "Mesh.h"
#include "Transformation.h"
#include "app/Interactivity.h"
#include "gui/GuiApplication.h"
#include "interaction/UndoSteps.h"
#include "mesh/XGeometry.h"
#include "objectmodel/InterfaceServices.h"
#include "objectmodel/OperationBuffer.h"
#include "scene/SceneTestSupport.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

#include <deque>
#include <limits>
#include <string>
#include <vector>

namespace kalvex::test {

/// Answers the kernel's boxes from a script (the box's default button once the script is used
/// up) and records each box's title, text and relabelled buttons.
class ScriptedBoxes : public detail::MessageBoxPresenter
{
public:
    explicit ScriptedBoxes(std::deque<int> aAnswers = {})
        : m_aAnswers(std::move(aAnswers)), m_pPrevious(detail::InstallMessageBoxPresenter(this))
    {
        GuiApplication();
    }
    ~ScriptedBoxes() override { detail::InstallMessageBoxPresenter(m_pPrevious); }
    int Present(QMessageBox &cBox) override
    {
        // Appended piece by piece: the Release compiler misreads a literal plus a temporary
        // string as an overlapping copy.
        std::string sLine = cBox.windowTitle().toStdString();
        sLine.append(" / ").append(cBox.text().toStdString()).append(" / ");
        for (QAbstractButton *pButton : cBox.buttons())
            sLine.append("[").append(pButton->text().toStdString()).append("]");
        m_aBoxes.push_back(sLine);
        if (m_aAnswers.empty())
            return cBox.defaultButton() ? int(cBox.standardButton(cBox.defaultButton())) : int(QMessageBox::Ok);
        const int iAnswer = m_aAnswers.front();
        m_aAnswers.pop_front();
        return iAnswer;
    }
    std::deque<int> m_aAnswers;
    std::vector<std::string> m_aBoxes;
    detail::MessageBoxPresenter *m_pPrevious;
};

/// The grid with every vertex off its border raised by 0.5: a box with depth, so that two of
/// them in one place overlap.
inline PlainMesh Dome(unsigned n)
{
    PlainMesh m = Grid(n, n);
    for (Vector &p : m.m_aPositions)
        if (p.x > 0.0f && p.y > 0.0f && p.x < float(n) && p.y < float(n))
            p.z = 0.5f;
    return m;
}

/// A scene with a target and a source geometry and a transfer node between them, set to
/// values that run (ray casting, search distance 1, the middle sample). One at a time: each
/// holds the current scene and the services.
struct TransferScene
{
    TransferScene(const PlainMesh &cTarget, unsigned iTargetLevels, const PlainMesh &cSource, unsigned iSourceLevels)
    {
        LoadPickingPlugin();
        m_pTarget = m_cScene.AddGeometry(cTarget, iTargetLevels);
        m_pSource = m_cScene.AddGeometry(cSource, iSourceLevels);
        m_pNode = std::make_unique<AttributeTransfer>();
        m_pNode->m_pTarget.SetValue(m_pTarget, Attribute::tfSilent);
        m_pNode->m_pSource.SetValue(m_pSource, Attribute::tfSilent);
        m_pNode->m_iMethod.SetValue(1, Attribute::tfSilent);
        m_pNode->m_fSearchDistance.SetValue(1.0f, Attribute::tfSilent);
        m_pNode->m_iChooseSamples.SetValue(2, Attribute::tfSilent);
    }
    static void Place(Geometry &cGeometry, const Matrix &cMatrix) { cGeometry.Transformation()->SetLocalToWorldMatrix(cMatrix); }

    SceneFixture m_cScene;
    XGeometry *m_pTarget;
    XGeometry *m_pSource;
    std::unique_ptr<AttributeTransfer> m_pNode;
};

/// Plays back the last step of the scene's undo history (or of its redo history).
inline void ReplayHistory(SceneFixture &cScene, bool bUndo = true)
{
    detail::InterfaceServices &cHistory = cScene.m_cServices.m_cInterface;
    detail::UndoBuffers cBuffers{cHistory.UndoBuffer(), cHistory.RedoBuffer()};
    detail::ReplayOperations(cBuffers, bUndo ? *cBuffers.m_pUndo : *cBuffers.m_pRedo);
}

/// Whether the scene's undo history holds no step.
inline bool UndoHistoryEmpty(SceneFixture &cScene)
{
    OperationBuffer *pUndo = cScene.m_cServices.m_cInterface.UndoBuffer();
    return !pUndo || pUndo->IsEmpty();
}

/// The message of the error the call raises, or "" when it raises none.
template <class F>
std::string RaisedMessage(F &&fCall)
{
    try
    {
        fCall();
    }
    catch (Error *pError)
    {
        const std::string sMessage = pError->Message().toStdString();
        pError->Discard();
        return sMessage;
    }
    return {};
}

/// The nearest face of a quad mesh by scanning every face: each quad as the triangles 0-1-2 and
/// 2-3-0 (the second only when strictly nearer), the lower face on equal distance; the
/// weights turned into the quad's coordinates.
struct BruteNearest
{
    bool m_bFound = false;
    unsigned m_iFace = 0;
    float m_fDistanceSquared = std::numeric_limits<float>::max();
    float m_fU = 0.0f, m_fV = 0.0f;
};

inline BruteNearest ScanNearest(const Mesh &cMesh, const Vector &p)
{
    BruteNearest r;
    for (unsigned f = 0; f < cMesh.FaceCount(); ++f)
    {
        float a[3], b[3];
        const float d0 = p.DistanceFromTriangleSquared(cMesh.QuadVertexPosition(f, 0), cMesh.QuadVertexPosition(f, 1),
                                                       cMesh.QuadVertexPosition(f, 2), a);
        const float d1 = p.DistanceFromTriangleSquared(cMesh.QuadVertexPosition(f, 2), cMesh.QuadVertexPosition(f, 3),
                                                       cMesh.QuadVertexPosition(f, 0), b);
        const float d = d1 < d0 ? d1 : d0;
        if (r.m_bFound && !(d < r.m_fDistanceSquared))
            continue;
        r.m_bFound = true;
        r.m_iFace = f;
        r.m_fDistanceSquared = d;
        r.m_fU = d1 < d0 ? b[0] : a[1] + a[2];
        r.m_fV = d1 < d0 ? b[0] + b[1] : a[2];
    }
    return r;
}

} // namespace kalvex::test
