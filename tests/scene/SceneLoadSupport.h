#pragma once
// The set-up of the tests of new scenes, loading, merging and importing: the recording
// services with a current scene made the way the application makes one, which loads may
// replace; scene files written through the container; and the view's camera through the
// scene's view hooks.

#include "ClassDesc.h"
#include "Kernel.h"
#include "mesh/XGeometry.h"
#include "subdivision/XSubdivisionLevel.h"
#include "support/TestLevels.h"
#include "support/TestMeshes.h"
#include "Stream.h"
#include "objectmodel/KernelState.h"
#include "objectmodel/XStream.h"
#include "scene/SceneViewHooks.h"
#include "scene/XScene.h"
#include "scene/XSceneServices.h"
#include "support/ServiceFixture.h"
#include "support/TemporaryFolder.h"

#include <QtCore/QBuffer>
#include <QtCore/QDir>
#include <QtCore/QTextStream>

#include <gtest/gtest.h>

namespace kalvex::test {

/// The view's camera while the object lives.
struct ViewCamera
{
    ViewCamera()
    {
        s_pCamera = nullptr;
        detail::s_cSceneViewHooks.m_pViewCamera = [] { return s_pCamera; };
        detail::s_cSceneViewHooks.m_pSetViewCamera = [](Camera *pCamera) { s_pCamera = pCamera; };
    }
    ~ViewCamera()
    {
        detail::s_cSceneViewHooks.m_pViewCamera = nullptr;
        detail::s_cSceneViewHooks.m_pSetViewCamera = nullptr;
    }
    ViewCamera(const ViewCamera &) = delete;
    ViewCamera &operator=(const ViewCamera &) = delete;

    static inline Camera *s_pCamera = nullptr;
};

/// Script lines recorded while the object lives.
struct ScriptRecorder
{
    ScriptRecorder() : m_cStream(&m_sText)
    {
        detail::SetCommandRecording(true);
        detail::SetScriptStream(&m_cStream);
    }
    ~ScriptRecorder()
    {
        detail::SetScriptStream(nullptr);
        detail::SetCommandRecording(false);
    }
    ScriptRecorder(const ScriptRecorder &) = delete;
    ScriptRecorder &operator=(const ScriptRecorder &) = delete;

    QString m_sText;
    QTextStream m_cStream;
};

/// Scenes made through the class registry are framework scenes, whatever other scene
/// classes the test program registers.
inline void PreferFrameworkScenes()
{
    static const ClassDesc *s_pChoice = new ClassDesc(Scene::StaticClass(), Scene::StaticClass(), "TestSceneChoice",
                                                      "Scene", &XScene::CreateInstances, 1, 0);
    Q_UNUSED(s_pChoice);
}

/// A temporary folder, the recording services and a current empty scene, which a test may
/// replace; whatever scene is current at the end goes.
struct CurrentSceneFixture
{
    CurrentSceneFixture()
    {
        PreferFrameworkScenes();
        XScene::CreateScene(false);
    }
    ~CurrentSceneFixture()
    {
        delete Kernel()->Scene();
        detail::MakeSceneCurrent(nullptr);
    }
    CurrentSceneFixture(const CurrentSceneFixture &) = delete;
    CurrentSceneFixture &operator=(const CurrentSceneFixture &) = delete;

    static XScene &Scene() { return *XScene::Current(); }
    QString Path(const QString &sName) const { return QDir(m_cTemp.path()).filePath(sName); }

    TemporaryFolder m_cTemp;
    ServiceFixture m_cServices;
};

/// A geometry of one level made from the mesh (and iLevels − 1 subdivisions), geometry and
/// level named alike, added to the scene.
inline XGeometry *AddNamedGeometry(XScene &cScene, const PlainMesh &cMesh, const QString &sName, unsigned iLevels = 1)
{
    auto *pGeometry = new XGeometry();
    pGeometry->AddLevel(MakeLevel(cMesh, sName).release(), false);
    for (unsigned i = 1; i < iLevels; ++i)
        EXPECT_TRUE(pGeometry->GetHighestLevel()->MapNextLevel(true));
    pGeometry->SetName(sName);
    cScene.AddGeometry(pGeometry, nullptr);
    return pGeometry;
}

/// Writes the scene through the file container as its first node.
inline void WriteSceneFile(XScene &cScene, const QString &sFileName)
{
    XStream cStream;
    cStream.Open(sFileName, true);
    cStream.WritePointer(&cScene);
    ASSERT_TRUE(cStream.Close());
}

} // namespace kalvex::test
