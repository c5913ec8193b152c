/*
 * Stores the scene's lights in a preset folder and later swaps the scene's lights for the stored
 * ones. The folder holds an index stream, a count followed by class name and light name per
 * record, and template files for each light and its transformation, named with the light's index.
 * The constructor may run Capture, which writes all this; Activate reads the index through
 * ReadLights, adds the new lights and only then deletes the old ones. Both directions share the
 * file name helpers and the record order, so changing either makes presets already on disk
 * unreadable.
 */
#include "gui/widgets/LightingItem.h"

#include "ApplicationResources.h"
#include "ClassDesc.h"
#include "Kernel.h"
#include "Light.h"
#include "Scene.h"
#include "foundation/Interactivity.h"
#include "foundation/XTransformation.h"
#include "gui/widgets/PresetFolder.h"
#include "interaction/GUIInterface.h"
#include "objectmodel/ApplicationServices.h"
#include "objectmodel/DialogServices.h"
#include "objectmodel/LayerPanelServices.h"
#include "objectmodel/LoadTimeObjects.h"
#include "objectmodel/XStream.h"
#include "render/XLight.h"
#include "scene/XScene.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QImage>
#include <QtWidgets/QMessageBox>

#include <utility>
#include <vector>

namespace GUI {

namespace {

QString InfoFile(const QString &sFolder)
{
    return QStringLiteral("%1/%2.md").arg(sFolder, QStringLiteral("LightInfo"));
}

// The folder's last part goes in front of the light's name: folder ".../lights/Sunset", light
// "Key" and index 2 give ".../lights/Sunset/SunsetKey2.xml". The index keeps lights of equal name
// apart.
QString LightFile(const QString &sFolder, const QString &sLightName, int i)
{
    return QStringLiteral("%1/%2%3.xml").arg(sFolder, detail::LastPathPart(sFolder) + sLightName).arg(i);
}

QString LightTransformFile(const QString &sFolder, const QString &sLightName, int i)
{
    return QStringLiteral("%1/%2-transform%3.xml").arg(sFolder, detail::LastPathPart(sFolder) + sLightName).arg(i);
}

bool AskToReplaceLights()
{
    const kalvex::detail::ApplicationServices &cApplication = kalvex::detail::ApplicationServices::Current();
    // In these run modes the question counts as answered with yes, since a box would hold the run
    // until someone clicked.
    if (cApplication.IsModeOn(kalvex::detail::RunMode::Benchmark) ||
        cApplication.IsModeOn(kalvex::detail::RunMode::SaveBenchmark) ||
        cApplication.IsModeOn(kalvex::detail::RunMode::SaveTest))
        return true;
    const int iAnswer = kalvex::Kernel()->OneTimeMessageBox(
        kalvex::Kernel::mtWarning, QCoreApplication::translate("GUI::LightingItem", "Alert"),
        QCoreApplication::translate("GUI::LightingItem", "This action will remove all existing lights. It cannot be "
                                                         "undone. Are you sure you want to continue?"),
        QMessageBox::Ok | QMessageBox::Cancel);
    // Only Cancel refuses; any other answer the box returns counts as consent.
    return iAnswer != QMessageBox::Cancel;
}

/// The preset's lights with the index of their files, made and named but not yet in the scene; reading stops at the end of
/// the index or at its first record that cannot be read, whatever count it claims.
std::vector<std::pair<kalvex::Light *, int>> ReadLights(const QString &sFolder)
{
    std::vector<std::pair<kalvex::Light *, int>> aLights;
    kalvex::XStream cStream;
    if (!detail::OpenStream(cStream, InfoFile(sFolder), false))
        return aLights;
    int32_t iCount = 0;
    // A stream too short for the count gives an empty list, which Activate reports as an
    // unreadable preset.
    if (cStream.Read(&iCount, sizeof iCount) != sizeof iCount)
        return aLights;
    for (int i = 0; i < iCount; ++i)
    {
        QString sClassName;
        QString sLightName;
        // After a failed read the start of the next record is unknown, so the loop ends here. A
        // class that is unknown or no light, below, costs just its own record, because both texts
        // have been read by then.
        if (!detail::ReadText(cStream, sClassName) || !detail::ReadText(cStream, sLightName))
            break;
        const kalvex::ClassDesc *pClass = sClassName.isEmpty() ? nullptr : kalvex::ClassDesc::ByName(sClassName);
        kalvex::Node *pNode = pClass ? pClass->CreateInstances(1) : nullptr;
        auto *pLight = dynamic_cast<kalvex::Light *>(pNode);
        if (!pLight)
        {
            // pNode is null for an unknown class, where delete does nothing, and set for a class
            // that is no light, which has to be freed here.
            delete pNode;
            continue;
        }
        pLight->SetName(sLightName);
        // The file index travels with the light because skipped records shift the list: with
        // record 1 of 3 skipped, the two entries hold indices 0 and 2.
        aLights.emplace_back(pLight, i);
    }
    return aLights;
}

} // namespace

// Bound to a position in the shared kind table, so reordering that table changes this kind.
const QString &LightingItem::s_sType = kalvex::detail::s_aTrayItemKinds[3];

LightingItem::LightingItem(const QString &sName, const QString &sImagePath)
    : TrayItem(sName, sImagePath, nullptr, QString(), QString(), false)
{
    m_sKind = s_sType;
    m_sLabel.clear();
    const Interface *pInterface = Interface::Current();
    if (pInterface && pInterface->ActiveGeometry() && !sName.contains(QLatin1Char('/')))
        Capture(sName);
    // Built after Capture, which may change m_sName and write the picture.
    m_sToolTip = detail::PictureCard(m_sImagePath, detail::LastPathPart(m_sName));
}

void LightingItem::Capture(const QString &sName)
{
    const QString sFolder = detail::CapturePresetFolder(
        QStringLiteral("lights"), sName,
        QCoreApplication::translate("GUI::LightingItem", "A preset named \"%1\" already exists. Replace it?").arg(sName));
    // Without a folder nothing is written and the item keeps its bare name.
    if (sFolder.isEmpty())
        return;
    m_sName = sFolder;
    kalvex::Scene *pScene = kalvex::Kernel()->Scene();
    kalvex::XStream cStream;
    if (pScene && detail::OpenStream(cStream, InfoFile(sFolder), true))
    {
        // The count is written as 32 bits, the width ReadLights takes off the stream.
        const int32_t iCount = int32_t(pScene->LightCount());
        cStream.Write(&iCount, sizeof iCount);
        for (int i = 0; i < iCount; ++i)
        {
            kalvex::Light *pLight = pScene->Light(unsigned(i));
            if (!pLight)
                continue;
            const QString sLightName = pLight->Name();
            // Class name first, then light name: ReadLights reads them in this order and needs the
            // class to make the light.
            cStream << pLight->RuntimeClass()->Name() << sLightName;
            pLight->SaveTemplate(LightFile(sFolder, sLightName, i), true);
            // A light locked to the camera takes its placement from the camera anew.
            if (pLight->IsLockedToCamera())
            {
                pLight->SetLockedToCamera(false);
                pLight->SetLockedToCamera(true);
            }
            if (kalvex::XTransformation *pTransformation = pLight->TransformationImpl())
            {
                // The template stores attributes, so they are set from the matrix before it is
                // written.
                pTransformation->SetAttributesFromMatrix();
                pTransformation->SaveTemplate(LightTransformFile(sFolder, sLightName, i), false);
            }
        }
    }
    QImage cThumbnail;
    if (pScene)
        pScene->MakeThumbnail(cThumbnail, 256);
    if (!cThumbnail.isNull())
        cThumbnail.save(m_sImagePath);
}

void LightingItem::Activate()
{
    if (!AskToReplaceLights())
        return;
    auto *pScene = dynamic_cast<kalvex::XScene *>(kalvex::Kernel()->Scene());
    if (!pScene)
        return;
    // Collected before any new light joins the scene, so that the deletion below reaches only the
    // lights that were there before.
    std::vector<kalvex::Light *> aOld;
    for (unsigned i = 0; i < pScene->LightCount(); ++i)
        if (kalvex::Light *pLight = pScene->Light(i))
            aOld.push_back(pLight);
    // The lights made here are still outside the scene, so returning on an empty list leaves the
    // scene untouched.
    const std::vector<std::pair<kalvex::Light *, int>> aNew = ReadLights(m_sName);
    if (aNew.empty())
    {
        kalvex::detail::ShowMessageBox(
            kalvex::detail::MessageBoxType::Critical, kalvex::ApplicationTitle(),
            QCoreApplication::translate("GUI::LightingItem",
                                        "The lighting preset \"%1\" could not be read. The scene's lights were left as they were.")
                .arg(detail::LastPathPart(m_sName)));
        return;
    }
    std::vector<QString> aNames;
    for (const auto &cNew : aNew)
        aNames.push_back(cNew.first->Name());
    for (const auto &[pLight, i] : aNew)
    {
        // Read before AddLight, which may rename the light: the template files are found by the
        // stored name.
        const QString sLightName = pLight->Name();
        pScene->AddLight(pLight);
        pLight->LoadTemplate(LightFile(m_sName, sLightName, i), false);
        if (kalvex::XTransformation *pTransformation = pLight->TransformationImpl())
        {
            pTransformation->LoadTemplate(LightTransformFile(m_sName, sLightName, i), false);
            pTransformation->Update(true, true, true);
            pTransformation->ContentChanged();
        }
    }
    for (kalvex::Light *pLight : aOld)
        pScene->DeleteNode(pLight);
    // While the old lights were there the scene gave the new ones unique names: the stored
    // names come back once they are gone.
    for (size_t k = 0; k < aNew.size(); ++k)
        aNew[k].first->SetName(aNames[k]);
    // The active light may have been among those deleted, so the first light takes its place; the
    // cast yields null if there is none or it is no XLight.
    pScene->SetActiveLight(dynamic_cast<kalvex::XLight *>(pScene->Light(0)));
    kalvex::detail::DialogServices::Current().RefreshSceneInfo();
    kalvex::detail::LayerPanelServices::Current().RefreshLayerLists(false);
    detail::RedrawActiveCamera();
    kalvex::Kernel()->Redraw();
}

} // namespace GUI
