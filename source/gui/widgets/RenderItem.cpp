/*
 * Stores the active geometry's look in a preset folder and loads it back from there. Constructing
 * an item with a bare name runs the capture, which turns the item's name into the folder's path;
 * activation then uses that name as the root of all it reads. The material takes two files, a
 * ".md" with its class and name and a ".xml" with its attributes, and the first is read first
 * because it decides which material receives the second. Saving and loading build the file names
 * separately, so both sides must change together.
 */
#include "gui/widgets/RenderItem.h"

#include "ClassDesc.h"
#include "Geometry.h"
#include "Kernel.h"
#include "LogFile.h"
#include "Material.h"
#include "Preferences.h"
#include "Scene.h"
#include "ViewPort.h"
#include "ViewPortFilter.h"
#include "gui/widgets/PresetFolder.h"
#include "interaction/GUIInterface.h"
#include "objectmodel/DialogServices.h"
#include "objectmodel/LayerPanelServices.h"
#include "objectmodel/LoadTimeObjects.h"
#include "objectmodel/XStream.h"
#include "scene/XScene.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>
#include <QtGui/QImage>

namespace GUI {

namespace {

kalvex::Geometry *ActiveGeometry()
{
    const Interface *pInterface = Interface::Current();
    return pInterface ? pInterface->ActiveGeometry() : nullptr;
}

// The folder "/p/Clay" gives "/p/Clay/ClayMaterial", to which the callers append ".md" or ".xml".
QString MaterialBase(const QString &sFolder)
{
    return QStringLiteral("%1/%2").arg(sFolder, detail::LastPathPart(sFolder) + QStringLiteral("Material"));
}

/// The scene's material of the class with the name, or null.
kalvex::Material *SceneMaterial(const QString &sClassName, const QString &sName)
{
    // The cast also yields null for a missing scene or one of another type, so the count is then 0
    // and the search finds nothing.
    auto *pScene = dynamic_cast<kalvex::XScene *>(kalvex::Kernel()->Scene());
    const unsigned iCount = pScene ? pScene->MaterialCount() : 0;
    for (unsigned i = 0; i < iCount; ++i)
    {
        kalvex::Material *pMaterial = pScene->Material(int(i));
        if (pMaterial && pMaterial->RuntimeClass()->Name() == sClassName && pMaterial->Name() == sName)
            return pMaterial;
    }
    return nullptr;
}

/// A new material of the registered class, named, taken by the geometry and added to the
/// scene; null (and the geometry's material kept) when the class is unknown or no material.
kalvex::Material *NewPresetMaterial(kalvex::Geometry &cGeometry, const QString &sClassName, const QString &sName)
{
    const kalvex::ClassDesc *pClass = kalvex::ClassDesc::ByName(sClassName);
    kalvex::Node *pNode = pClass ? pClass->CreateInstances(1) : nullptr;
    auto *pMaterial = dynamic_cast<kalvex::Material *>(pNode);
    // An instance that is no material has no owner yet and is deleted here; deleting null does
    // nothing.
    if (!pMaterial)
    {
        delete pNode;
        return nullptr;
    }
    pMaterial->SetName(sName);
    cGeometry.SetMaterial(pMaterial);
    if (kalvex::Scene *pScene = kalvex::Kernel()->Scene())
        pScene->AddChild(pMaterial);
    detail::RedrawActiveCamera();
    kalvex::detail::DialogServices::Current().RefreshSceneInfo();
    kalvex::detail::LayerPanelServices::Current().RefreshLayerLists(false);
    return pMaterial;
}

} // namespace

// Bound to entry 2 of the shared kinds table, so reordering that table changes the kind of these
// items.
const QString &RenderItem::s_sType = kalvex::detail::s_aTrayItemKinds[2];

RenderItem::RenderItem(const QString &sName, const QString &sImagePath, const QString &sLabel)
    : TrayItem(sName, sImagePath, nullptr, sLabel, QString(), false)
{
    m_sKind = s_sType;
    m_sLabel.clear();
    // The slash tells a stored preset's path from a new name; only the latter may write files.
    if (ActiveGeometry() && !sName.contains(QLatin1Char('/')))
        Capture(sName);
    // Built last, because a capture replaces the name and may write the image that the card shows.
    m_sToolTip = detail::PictureCard(m_sImagePath, detail::LastPathPart(m_sName));
}

// Needs an active geometry, which the constructor has checked.
void RenderItem::Capture(const QString &sName)
{
    const QString sFolder = detail::CapturePresetFolder(
        QStringLiteral("materials"), sName, QCoreApplication::translate("GUI::RenderItem", "A preset named \"%1\" already exists. Replace it?").arg(sName));
    // Without a folder nothing is written and the item keeps its bare name.
    if (sFolder.isEmpty())
        return;
    m_sName = sFolder;
    kalvex::Geometry *pGeometry = ActiveGeometry();
    const QString sBase = MaterialBase(sFolder);
    if (kalvex::Material *pMaterial = pGeometry->Material())
    {
        kalvex::XStream cStream;
        if (detail::OpenStream(cStream, sBase + QStringLiteral(".md"), true))
        {
            kalvex::utils::LogFile::Log(QStringLiteral("Saving to preset %1.\n").arg(sBase + QStringLiteral(".md")));
            // Class first, then material name: activation reads the two texts in this order.
            cStream << pMaterial->RuntimeClass()->Name() << pMaterial->Name();
            pMaterial->SaveTemplate(sBase + QStringLiteral(".xml"), true);
        }
    }
    // Each filter gets a file under its own name, by which activation finds it again; renaming a
    // filter cuts it off from the files already stored.
    if (kalvex::ViewPort *pView = kalvex::Kernel()->ViewPort())
        for (unsigned i = 0; i < pView->FilterCount(); ++i)
            if (kalvex::ViewPortFilter *pFilter = pView->Filter(i))
                pFilter->SaveTemplate(QStringLiteral("%1/%2.xml").arg(sFolder, pFilter->Name()), false);
    RenderPreferences cPreferences;
    if (const kalvex::Preferences *pPreferences = kalvex::Kernel()->Preferences())
        cPreferences.flatlighting.SetValue(pPreferences->m_bFlatLighting, 0);
    cPreferences.SaveTemplate(sFolder + QStringLiteral("/RenderPreferences.xml"), false);
    QImage cThumbnail;
    if (kalvex::Scene *pScene = kalvex::Kernel()->Scene())
        pScene->MakeThumbnail(cThumbnail, 256);
    // The image stays null without a scene, and the file at the image path is then left alone.
    if (!cThumbnail.isNull())
        cThumbnail.save(m_sImagePath);
}

void RenderItem::Activate()
{
    kalvex::Geometry *pGeometry = ActiveGeometry();
    if (!pGeometry)
        return;
    const QString sFolder = m_sName;
    const QString sBase = MaterialBase(sFolder);
    // A geometry without a material skips only this block; filters and lighting are still loaded.
    if (kalvex::Material *pMaterial = pGeometry->Material())
    {
        kalvex::XStream cStream;
        QString sClassName;
        QString sMaterialName;
        if (detail::OpenStream(cStream, sBase + QStringLiteral(".md"), false) && detail::ReadText(cStream, sClassName))
        {
            // Streams older than 504 hold four more bytes between the two texts; unless they are
            // skipped, the name would be read from the wrong position.
            if (cStream.IsOlderThan(504))
            {
                char aSkipped[4];
                cStream.Read(aSkipped, sizeof aSkipped);
            }
            // Without a name no preset material can be looked up, so the cleared class sends the
            // template to the present material.
            if (!detail::ReadText(cStream, sMaterialName))
                sClassName.clear();
        }
        if (!sClassName.isEmpty() && sClassName != pMaterial->RuntimeClass()->Name())
        {
            // A stored "Clay" becomes "Clay(Preset)". Looking for it in the scene first reuses the
            // material that an earlier activation added, instead of adding another each time.
            const QString sWanted = sMaterialName + QStringLiteral("(Preset)");
            if (kalvex::Material *pFound = SceneMaterial(sClassName, sWanted))
            {
                pGeometry->SetMaterial(pFound);
                // Must follow the geometry's new material, since the template is loaded through
                // this pointer.
                pMaterial = pFound;
            }
            else if (kalvex::Material *pMade = NewPresetMaterial(*pGeometry, sClassName, sWanted))
                pMaterial = pMade;
        }
        pMaterial->LoadTemplate(sBase + QStringLiteral(".xml"), true);
        pMaterial->ContentChanged();
    }
    if (kalvex::ViewPort *pView = kalvex::Kernel()->ViewPort())
        for (unsigned i = 0; i < pView->FilterCount(); ++i)
            if (kalvex::ViewPortFilter *pFilter = pView->Filter(i))
                pFilter->LoadTemplate(QStringLiteral("%1/%2.xml").arg(sFolder, pFilter->Name()), false);
    RenderPreferences cPreferences;
    // Lets a preset without this file leave the switch as it is, instead of setting it to the
    // fresh node's default.
    const bool bHadPreferences = QFileInfo::exists(sFolder + QStringLiteral("/RenderPreferences.xml"));
    cPreferences.LoadTemplate(sFolder + QStringLiteral("/RenderPreferences.xml"), false);
    if (kalvex::Preferences *pPreferences = kalvex::Kernel()->Preferences(); pPreferences && bHadPreferences)
        pPreferences->m_bFlatLighting = cPreferences.flatlighting.Value();
    pGeometry->ContentChanged();
}

} // namespace GUI
