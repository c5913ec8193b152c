// The cameras of a new scene, and the redraw of the current scene's active camera.
#include "scene/XScene.h"

#include "Error.h"
#include "foundation/XTransformation.h"
#include "render/XCamera.h"
#include "scene/SceneViewHooks.h"
#include "scene/XSceneServices.h"

namespace kalvex {
namespace {

// A new camera of the scene, named and moved from the origin by the offset.
XCamera *AddPlacedCamera(XScene &cScene, const QString &sName, const Vector &cOffset)
{
    auto *pCamera = new XCamera();
    cScene.AddCamera(pCamera);
    pCamera->SetName(sName);
    if (XTransformation *pTransformation = pCamera->TransformationImpl())
        pTransformation->MoveBy(cOffset);
    return pCamera;
}

} // namespace

void XScene::CreateDefaultCameras()
{
    Vector cAim(0.0f, 0.0f, 0.0f);
    try
    {
        XCamera *pPerspective = AddPlacedCamera(*this, QStringLiteral("Perspective"), Vector(0.0f, 200.0f, 500.0f));
        m_pActiveCamera.SetValue(pPerspective, Attribute::tfSilent);
        pPerspective->SetTarget(pPerspective->Aim(), Vector(0.0f, 1.0f, 0.0f));
        pPerspective->SetReferenceOrientation(Vector(pPerspective->Yaw(), pPerspective->Pitch(), pPerspective->Roll()));
        pPerspective->SetOrthographic(false);
        cAim = pPerspective->Aim();
        if (detail::s_cSceneViewHooks.m_pViewCamera && detail::s_cSceneViewHooks.m_pSetViewCamera)
            detail::s_cSceneViewHooks.m_pSetViewCamera(pPerspective);
    }
    catch (Error *pError)
    {
        pError->Report(QString());
    }

    struct OrthographicView
    {
        const char *m_pName;
        Vector m_cOffset;
        Vector m_cUp;
    };
    const OrthographicView aViews[] = {{"Top", Vector(0.01f, 500.0f, 0.0f), Vector(0.0f, 0.0f, -1.0f)},
                                       {"Side", Vector(500.0f, 0.0f, 0.0f), Vector(0.0f, 1.0f, 0.0f)},
                                       {"Front", Vector(0.0f, 0.0f, 500.0f), Vector(0.0f, 1.0f, 0.0f)}};
    for (const OrthographicView &cView : aViews)
    {
        try
        {
            XCamera *pCamera = AddPlacedCamera(*this, QString::fromLatin1(cView.m_pName), cView.m_cOffset);
            pCamera->SetTarget(cAim, cView.m_cUp);
            pCamera->SetOrthographic(true);
            pCamera->m_bLockRotate.SetValue(true, Attribute::tfSilent);
        }
        catch (Error *pError)
        {
            // A view that could not be made is left out; the scene works without it.
            pError->Discard();
        }
    }
}

namespace detail {

void RedrawCurrentSceneCamera(int)
{
    if (const XScene *pScene = XScene::Current())
        if (auto *pCamera = dynamic_cast<XCamera *>(pScene->ActiveCamera()))
            pCamera->RequestRedraw();
}

} // namespace detail

} // namespace kalvex
