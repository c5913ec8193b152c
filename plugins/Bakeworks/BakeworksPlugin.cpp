// What the map-extraction plug-in registers when it loads. The definitions below run in
// this order while the library loads (the registry keeps that order, and the preferred
// descendant of a class is the most recently registered one of equal preference); they are
// destroyed in reverse order when it unloads. Nothing here may throw during the load.
#include "AmbientOcclusionBaker.h"
#include "AttributeTransfer.h"
#include "AttributeTransferOperation.h"
#include "BakeworksPreferences.h"
#include "DisplacementMap.h"
#include "ImageLayout.h"
#include "ImageUtilizer.h"
#include "Info.h"
#include "Mapper.h"
#include "NormalMap.h"
#include "RayCaster.h"
#include "SubdivisionLocator.h"
#include "TopologyImporter.h"
#include "VectorDisplacementMap.h"

#include "Error.h"
#include "Kernel.h"
#include "Plugin.h"

#include <QtCore/QCoreApplication>

#include <type_traits>

namespace kalvex {

namespace {

// Declared ahead because s_cBakeworksPlugin takes its address long before the body appears.
// Unnamed namespaces in one translation unit are the same namespace, so both declarations mean one
// function.
void InitializeBakeworks();

/// A preference handle registered on the preferences node, or none when there is no node
/// (or it refuses the variable): a library load must not throw.
template <class Handle, class... Arguments>
std::optional<Handle> RegisterPreference(const char *pContext, const char *pName, const char *pCategory,
                                         Arguments... aDefault)
{
    if (!Kernel()->Preferences())
        return std::nullopt;
    try
    {
        // The untranslated name goes in first and is the key RegisterAgain later searches for, so
        // the lookup does not depend on the language. The pack is passed on as it stands: one
        // value for a path or a switch, three for the search distance.
        return Handle(QString::fromLatin1(pName), QString::fromLatin1(pCategory),
                      QCoreApplication::translate(pContext, pName), QCoreApplication::translate(pContext, pCategory),
                      aDefault...);
    }
    catch (Error *pError)
    {
        // Error is thrown as a pointer, so catching it leaves an object to dispose of; Discard
        // comes after Report because pError is not to be used once discarded.
        pError->Report(QString());
        pError->Discard();
        return std::nullopt;
    }
}

/// The folder the map folders start from: the texture folder at registration.
QString TexturePath()
{
    // Callers evaluate this as an argument, before RegisterPreference has tested for a node, so a
    // missing node must be handled here as well; the path is then an empty string.
    const kalvex::Preferences *pPreferences = Kernel()->Preferences();
    return pPreferences ? pPreferences->texturepath.Value() : QString();
}

/// Keeps a registered setting out of the preferences window.
template <class Handle>
void Hide(const std::optional<Handle> &cHandle)
{
    // An empty optional holds no variable to hide. For a filled one the variable is dereferenced,
    // which requires its node to be alive; InitializeBakeworks therefore re-registers before it
    // hides.
    if (cHandle)
        cHandle->m_pAttribute->SetVisible(false);
}

/// Registers the setting unless the handle's variable is the current node's: the handle is
/// compared with what the node holds, never read, since the node it came from may be gone.
template <class Handle, class... Arguments>
void RegisterAgain(std::optional<Handle> &cHandle, const char *pContext, const char *pName, const char *pCategory,
                   Arguments... aDefault)
{
    const kalvex::Preferences *pPreferences = Kernel()->Preferences();
    if (!pPreferences)
        return;
    using Variable = std::remove_pointer_t<decltype(cHandle->m_pAttribute)>;
    // The variable found under the ID must also have the handle's type; a missing one, or one of
    // another type, gives null from the cast and so leads to a new registration.
    const auto *pCurrent = dynamic_cast<const Variable *>(pPreferences->AttributeByID(QString::fromLatin1(pName)));
    // Example: a handle from a first window points to variable A. On the second window's node the
    // ID is either unknown or held by another variable B, so the pointers differ and registration
    // follows; a second call on the same node finds equal pointers and changes nothing.
    if (cHandle && pCurrent && pCurrent == cHandle->m_pAttribute)
        return;
    // The old content is replaced even when registration fails: RegisterPreference then returns
    // nullopt, so the handle ends up empty instead of pointing at a variable of another node.
    cHandle = RegisterPreference<Handle>(pContext, pName, pCategory, aDefault...);
}

} // namespace

// Bakeworks::StaticClass() only yields the address of a descriptor that is constructed further
// down. The address is valid already, but the object's contents are not set until its own
// definition has run; the same holds for RayCaster, SubdivisionLocator and TopologyImporter, which
// also stand before their base.
ClassDesc Info::s_cMyClass(Bakeworks::StaticClass(), Bakeworks::StaticClass(), QStringLiteral("Info"),
                           QStringLiteral("Mapper Info"), &Info::CreateInstances, 0, 1);

namespace {
// Only the address of InitializeBakeworks is handed over, so the menu work waits until that
// function is called. __DATE__ and __TIME__ are fixed when this file is compiled, so the string
// does not change when only other files of the plug-in are rebuilt.
const Plugin s_cBakeworksPlugin(QStringLiteral("Glazemill"),
                                QStringLiteral("Texture Baking from a low and high resolution mesh"),
                                QStringLiteral("Orvantis"), QStringLiteral("https://www.orvantis.com"),
                                QStringLiteral(__DATE__ " " __TIME__), &InitializeBakeworks);
} // namespace

ClassDesc Component::s_cMyClass(Node::StaticClass(), Node::StaticClass(), QStringLiteral("Component"),
                                QStringLiteral("Bake Works Component"), &Component::CreateInstances, 0, 1);
ClassDesc Bakeworks::s_cMyClass(TreeNode::StaticClass(), TreeNode::StaticClass(), QStringLiteral("Bakeworks"),
                                QStringLiteral("bakeworks"), &Bakeworks::CreateInstances, 0, 0);
ClassDesc Mapper::s_cMyClass(Info::StaticClass(), Info::StaticClass(), QStringLiteral("Mapper"),
                             QStringLiteral("Mapper"), &Mapper::CreateInstances, 0, 2);
ClassDesc AmbientOcclusionBaker::s_cMyClass(Mapper::StaticClass(), Mapper::StaticClass(),
                                            QStringLiteral("AmbientOcclusionBaker"),
                                            QStringLiteral("Old Ambient Occlusion Baker"),
                                            &AmbientOcclusionBaker::CreateInstances, 0, 0);
ClassDesc NormalMap::s_cMyClass(Component::StaticClass(), Component::StaticClass(), QStringLiteral("NormalMap"),
                                QStringLiteral("Normal Map Generator"), &NormalMap::CreateInstances, 0, 2);

// Name and category must be spelled as in RegisterOnCurrentNode, because the name is the key by
// which an existing variable is recognised there; a differing spelling would register a second
// variable beside this one.
std::optional<Preferences::String> BakeworksPreferences::s_cNormalMapsPath =
    RegisterPreference<Preferences::String>("NormalMap", "Extracted Normal Maps Path", "Paths", TexturePath());
std::optional<Preferences::String> BakeworksPreferences::s_cDisplacementMapsPath =
    RegisterPreference<Preferences::String>("NormalMap", "Extracted Displacement Maps Path", "Paths", TexturePath());

ClassDesc DisplacementMap::s_cMyClass(Component::StaticClass(), Component::StaticClass(),
                                      QStringLiteral("DisplacementMap"), QStringLiteral("Displacement Map Generator"),
                                      &DisplacementMap::CreateInstances, 0, 4);
ClassDesc VectorDisplacementMap::s_cMyClass(DisplacementMap::StaticClass(), DisplacementMap::StaticClass(),
                                            QStringLiteral("VectorDisplacementMap"),
                                            QStringLiteral("Vector Displacement Map Generator"),
                                            &VectorDisplacementMap::CreateInstances, 0, 2);
ClassDesc RayCaster::s_cMyClass(Locator::StaticClass(), Locator::StaticClass(), QStringLiteral("RayCaster"),
                                QStringLiteral("Ray Casting"), &RayCaster::CreateInstances, 0, 1);
// RayCaster and SubdivisionLocator share the base Locator and pass the same last two numbers, so
// their relative order can decide which one counts as Locator's preferred descendant; swapping the
// two definitions is not neutral.
ClassDesc SubdivisionLocator::s_cMyClass(Locator::StaticClass(), Locator::StaticClass(),
                                         QStringLiteral("SubdivisionLocator"), QStringLiteral("Subdivision"),
                                         &SubdivisionLocator::CreateInstances, 0, 1);
ClassDesc Layout::s_cMyClass(Node::StaticClass(), Node::StaticClass(), QStringLiteral("Layout"),
                             QStringLiteral("mapextractionlayout"), &Layout::CreateInstances, 0, 0);
ClassDesc Utilizer::s_cMyClass(Node::StaticClass(), Node::StaticClass(), QStringLiteral("Utilizer"),
                               QStringLiteral("mapextractionUtilizer"), &Utilizer::CreateInstances, 0, 0);
ClassDesc Locator::s_cMyClass(Node::StaticClass(), Node::StaticClass(), QStringLiteral("Locator"),
                              QStringLiteral("locator"), &Locator::CreateInstances, 0, 0);

// The defaults of these five settings appear again in RegisterOnCurrentNode; a change in only one
// place would make the starting value depend on whether a node existed at load.
std::optional<Preferences::Bool> BakeworksPreferences::s_cApplyToSculptLayer =
    RegisterPreference<Preferences::Bool>("TopologyImporter", "Apply to sculpt layer", "VertexExtractor", false);
std::optional<Preferences::Bool> BakeworksPreferences::s_cTransferJointWeights =
    RegisterPreference<Preferences::Bool>("TopologyImporter", "Transfer joint weights", "VertexExtractor", true);
std::optional<Preferences::Bool> BakeworksPreferences::s_cTransferSculptLayers =
    RegisterPreference<Preferences::Bool>("TopologyImporter", "Transfer sculpt layers", "VertexExtractor", true);
std::optional<Preferences::Bool> BakeworksPreferences::s_cSelectDirtyRegions =
    RegisterPreference<Preferences::Bool>("TopologyImporter", "Select dirty regions", "VertexExtractor", false);
std::optional<Preferences::Float> BakeworksPreferences::s_cSearchDistance =
    RegisterPreference<Preferences::Float>("TopologyImporter", "Search distance", "VertexExtractor", 4.0f, 0.0f, 20.0f);

ClassDesc TopologyImporter::s_cMyClass(AttributeTransfer::StaticClass(), AttributeTransfer::StaticClass(),
                                       QStringLiteral("TopologyImporter"), QStringLiteral("TopologyImporter"),
                                       &TopologyImporter::CreateInstances, 0, 0);
ClassDesc AttributeTransfer::s_cMyClass(TreeNode::StaticClass(), TreeNode::StaticClass(),
                                        QStringLiteral("AttributeTransfer"), QStringLiteral("Attribute Transfer"),
                                        &AttributeTransfer::CreateInstances, 0, 1);
ClassDesc ImageUtilizer::s_cMyClass(Utilizer::StaticClass(), Utilizer::StaticClass(), QStringLiteral("ImageUtilizer"),
                                    QStringLiteral("imageutilizer"), &ImageUtilizer::CreateInstances, 0, 0);
ClassDesc ImageLayout::s_cMyClass(Layout::StaticClass(), Layout::StaticClass(), QStringLiteral("ImageLayout"),
                                  QStringLiteral("imagelayout"), &ImageLayout::CreateInstances, 0, 1);
ClassDesc AttributeTransferOperation::s_cMyClass(TransferDetailOperation::StaticClass(),
                                                 TransferDetailOperation::StaticClass(),
                                                 QStringLiteral("AttributeTransferOperation"),
                                                 QStringLiteral("AttributeTransferOperation"),
                                                 &AttributeTransferOperation::CreateInstances, 0, 0);

/// Creating an extraction through this interface gives the concrete extraction.
Node *Bakeworks::CreateInstances(unsigned iCount)
{
    return CreateInstancesOf<Mapper>(iCount);
}

void BakeworksPreferences::RegisterOnCurrentNode()
{
    // The default is worked out on each call, so a path registered anew starts from the texture
    // folder of the present node, not from that of the node used at load.
    RegisterAgain(s_cNormalMapsPath, "NormalMap", "Extracted Normal Maps Path", "Paths", TexturePath());
    RegisterAgain(s_cDisplacementMapsPath, "NormalMap", "Extracted Displacement Maps Path", "Paths", TexturePath());
    RegisterAgain(s_cApplyToSculptLayer, "TopologyImporter", "Apply to sculpt layer", "VertexExtractor", false);
    RegisterAgain(s_cTransferJointWeights, "TopologyImporter", "Transfer joint weights", "VertexExtractor", true);
    RegisterAgain(s_cTransferSculptLayers, "TopologyImporter", "Transfer sculpt layers", "VertexExtractor", true);
    RegisterAgain(s_cSelectDirtyRegions, "TopologyImporter", "Select dirty regions", "VertexExtractor", false);
    RegisterAgain(s_cSearchDistance, "TopologyImporter", "Search distance", "VertexExtractor", 4.0f, 0.0f, 20.0f);
}

// Visibility is set on the variable itself, so a variable registered anew has to be hidden again;
// call this after RegisterOnCurrentNode, not before.
void BakeworksPreferences::HideMapPaths()
{
    Hide(s_cDisplacementMapsPath);
    Hide(s_cNormalMapsPath);
}

void BakeworksPreferences::HideTransferSettings()
{
    Hide(s_cApplyToSculptLayer);
    Hide(s_cTransferJointWeights);
    Hide(s_cTransferSculptLayers);
    Hide(s_cSelectDirtyRegions);
    Hide(s_cSearchDistance);
}

namespace {

/// Called once every plug-in is loaded: the Maps menu entry that creates an extraction
/// operation, the detail transfer's menu set-up, and no setting of this plug-in left in the
/// preferences window.
void InitializeBakeworks()
{
    // Comes first because the handles filled at load may be empty or belong to a node since
    // replaced, while HideMapPaths below dereferences the filled ones.
    BakeworksPreferences::RegisterOnCurrentNode();
    // The menu entry is tied to Mapper, the concrete extraction, and its texts are translated at
    // this call rather than while the library loads.
    Kernel()->AddClassMenuItem(Kernel::menuMaps, QCoreApplication::translate("Mapper", "Extract Texture Maps"),
                               Mapper::StaticClass(), QCoreApplication::translate("Mapper", "New Operation..."), -1,
                               -1, false);
    AttributeTransfer::AddMenuItem();
    BakeworksPreferences::HideMapPaths();
}

} // namespace

} // namespace kalvex
