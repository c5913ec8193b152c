#include "app/CreateCommand.h"

#include "ClassDesc.h"
#include "Kernel.h"
#include "Material.h"
#include "Scene.h"
#include "gui/dialogs/FloatingPanel.h"
#include "objectmodel/DialogServices.h"
#include "objectmodel/InterfaceServices.h"
#include "render/DirectionalLight.h"
#include "render/IBLLight.h"
#include "render/PointLight.h"
#include "render/XCamera.h"

#include <QtCore/QCoreApplication>

namespace kalvex::detail {
namespace {

QString CreateText(const char *pText)
{
    return QCoreApplication::translate("Kalvex", pText);
}

// Shows the refusal between an end and a new start of the wait cursor, so that the box gets
// the ordinary pointer.
void RefuseLight(const char *pText)
{
    Kernel()->WaitCursorEnd();
    Kernel()->MessageBox(Kernel::mtWarning, CreateText("Warning"), CreateText(pText));
    Kernel()->WaitCursorStart();
}

void MergeFile(Scene &cScene, const QString &sFile)
{
    if (sFile.endsWith(QLatin1String(".obj")))
        cScene.Import(Scene::LoadData::ByMerge(true), sFile);
    if (sFile.endsWith(QLatin1String(".kvx")))
    {
        Scene::LoadData cData = Scene::LoadData::ByInclude(true, false, false, false, true, false, true);
        cData.Merge() = true;
        cScene.Load(sFile, cData);
    }
    if (cScene.GeometryCount() == 1)
        InterfaceServices::Current().SetActiveGeometry(cScene.Geometry(0));
}

bool HasImageBasedLight(const Scene &cScene)
{
    for (unsigned i = 0; i < cScene.LightCount(); ++i)
        if (const Light *pLight = cScene.Light(i); pLight && pLight->IsKindOf(IBLLight::StaticClass()))
            return true;
    return false;
}

// Adds the light unless the scene is full and names it with the new light count.
template <class LightClass>
void AddLight(Scene &cScene, const char *pPattern)
{
    if (cScene.LightCount() >= s_iMaxLights)
    {
        RefuseLight("You can not have more than eight lights.");
        return;
    }
    auto *pLight = new LightClass();
    cScene.AddLight(pLight);
    pLight->SetName(QString::fromLatin1(pPattern).arg(cScene.LightCount()));
}

// The index-th class derived from the material base (the base itself not counted), in
// registry order; null past the last.
const ClassDesc *MaterialClass(int iIndex)
{
    int iCount = 0;
    for (const ClassDesc *pClass = ClassDesc::First(); pClass; pClass = pClass->Next())
    {
        if (pClass == Material::StaticClass() || !pClass->IsDerivedFrom(Material::StaticClass()))
            continue;
        if (iCount++ == iIndex)
            return pClass;
    }
    return nullptr;
}

void CreateMaterial(Scene &cScene, const QString &sData, QWidget *pMainWindow)
{
    const int iIndex = QString(sData).remove(QStringLiteral("Material")).toInt();
    const ClassDesc *pClass = MaterialClass(iIndex);
    if (!pClass)
        return;
    Node *pNode = pClass->CreateInstances(1);
    if (!pNode)
        return;
    pNode->SetName(InterfaceServices::Current().UniqueName(Material::StaticClass(), QString()));
    new GUI::FloatingPanel(pMainWindow, pNode, false);
    if (auto *pChild = dynamic_cast<TreeNode *>(pNode))
        cScene.AddChild(pChild, false);
}

void RunBranches(Scene &cScene, const QString &sData, QWidget *pMainWindow)
{
    if (sData.endsWith(QLatin1String(".obj")) || sData.endsWith(QLatin1String(".kvx")))
        MergeFile(cScene, sData);
    if (sData == QLatin1String("Camera"))
    {
        auto *pCamera = new XCamera();
        // Three of the scene's cameras are the default views; user cameras count from 1.
        pCamera->SetName(QStringLiteral("Camera 0%1").arg(int(cScene.CameraCount()) - 3));
        cScene.AddCamera(pCamera);
    }
    if (sData == QLatin1String("Point Light"))
        AddLight<PointLight>(cScene, "Light 0%1 - Point");
    if (sData == QLatin1String("Directional Light"))
        AddLight<DirectionalLight>(cScene, "Light 0%1 - Directional");
    if (sData == QLatin1String("Image Based Light"))
    {
        if (cScene.LightCount() < s_iMaxLights && HasImageBasedLight(cScene))
            RefuseLight("You can only have one image based light.");
        else
            AddLight<IBLLight>(cScene, "Light 0%1 - Image Based");
    }
    if (sData.startsWith(QLatin1String("Material")))
        CreateMaterial(cScene, sData, pMainWindow);
    if (sData == QLatin1String("SelectionSet"))
    {
        Kernel()->WaitCursorEnd();
        InterfaceServices::Current().ExecuteFunction(QStringLiteral("Create selection set"));
        Kernel()->WaitCursorStart();
    }
}

} // namespace

void RunCreateCommand(const QString &sData, QWidget *pMainWindow, void (*fUpdateMenuChecks)())
{
    Kernel()->WaitCursorStart();
    if (Scene *pScene = Kernel()->Scene())
        RunBranches(*pScene, sData, pMainWindow);
    // A merge may have replaced nothing but the scene's content: ask the kernel again.
    if (Scene *pScene = Kernel()->Scene())
        if (auto *pCamera = dynamic_cast<XCamera *>(pScene->ActiveCamera()))
        {
            pCamera->RequestRedraw();
            // The same whole view asked for again while pending is drawn once more.
            pCamera->RequestRedraw();
        }
    DialogServices::Current().RefreshSceneInfo();
    if (fUpdateMenuChecks)
        fUpdateMenuChecks();
    Kernel()->WaitCursorEnd();
}

} // namespace kalvex::detail
