#pragma once
// The light tests' set-up: the recording services, one current scene with an active camera
// placed on the +z axis, a view that counts redraws, and transformations that note which
// attribute changes reach them.

#include "app/RecordingSceneView.h"
#include "foundation/XTransformation.h"
#include "scene/XSceneServices.h"
#include "render/XCamera.h"
#include "render/XLight.h"
#include "scene/XScene.h"
#include "support/ServiceFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace kalvex::test {

/// A transformation that notes the attributes whose changes are passed on to it.
class NotingTransformation : public XTransformation
{
public:
    void OnNodeEvent(const Attribute &cAttribute, NodeEventType eType) override
    {
        if (eType == etValueChanged)
            m_aHeard.push_back(&cAttribute);
        XTransformation::OnNodeEvent(cAttribute, eType);
    }
    std::vector<const Attribute *> m_aHeard;
};

/// Services, a current scene whose active camera stands at (0, 0, 500) looking at the
/// origin, and a 3D view that counts redraws. The scene goes first, with its lights.
struct LightScene
{
    LightScene() : m_pScene(new XScene()), m_pCamera(new XCamera())
    {
        detail::MakeSceneCurrent(m_pScene);
        m_pScene->AddCamera(m_pCamera);
        m_pScene->SetActiveCamera(m_pCamera);
        m_pCamera->SetPosition(Vector(0.0f, 0.0f, 500.0f));
        m_pCamera->SetTarget(Vector(0.0f, 0.0f, 0.0f), Vector(0.0f, 1.0f, 0.0f));
    }
    ~LightScene()
    {
        delete m_pScene;
        detail::MakeSceneCurrent(nullptr);
    }
    LightScene(const LightScene &) = delete;
    LightScene &operator=(const LightScene &) = delete;

    /// A new light of the kind under its own noting transformation in the scene.
    template <class T>
    T *Add()
    {
        auto *pLight = new T();
        m_pScene->AddLight(pLight, new NotingTransformation());
        return pLight;
    }
    static NotingTransformation &TransformationOf(XLight &cLight)
    {
        return *dynamic_cast<NotingTransformation *>(cLight.Transformation());
    }
    XTransformation &CameraTransformation() const { return *m_pCamera->TransformationImpl(); }

    ServiceFixture m_cServices;
    RecordingSceneView m_cView;
    XScene *m_pScene;
    XCamera *m_pCamera;
};

/// Elementwise comparison of two matrices.
inline void ExpectMatrixNear(const Matrix &cActual, const Matrix &cExpected, float fTolerance)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(static_cast<const float *>(cActual)[i], static_cast<const float *>(cExpected)[i], fTolerance)
            << "element " << i;
}

} // namespace kalvex::test
