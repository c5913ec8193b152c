/*
 * Holds the setup of a map extraction: target and source levels, a layout that visits target
 * points, a locator that finds source points, and components with their utilizers. The constructor
 * builds a usable set of these parts, and the type setters exchange them later, deleting what they
 * replace. Two routes lead from events to Execute: the start gate, and a replayed command line
 * that names this node. A newly chosen locate method takes a deferred route to SetLocatorType.
 * Most setters write their attributes silently, so they do not come back as change events.
 */
#include "Mapper.h"
#include "AttributeText.h"

#include "Component.h"
#include "ImageLayout.h"
#include "ImageUtilizer.h"
#include "RayCaster.h"
#include "SubdivisionLocator.h"
#include "Utilizer.h"

#include "Error.h"
#include "Geometry.h"
#include "Kernel.h"
#include "Scene.h"
#include "SubdivisionLevel.h"
#include "TangentGenerator.h"

#include <QtCore/QCoreApplication>


namespace kalvex {

namespace {


// The text is translated in the "Mapper" context. The error is thrown as a pointer, so handlers
// have to catch it as one.
[[noreturn]] void RaiseMapperError(const char *pText, const char *pFunction, uint32_t iLine)
{
    throw new Error(QCoreApplication::translate("Mapper", pText), Error::ecGeneral, pFunction,
                    "plugins/Bakeworks/Mapper", iLine);
}

/// The largest map side the layouts accept.
constexpr int s_iMaxMapSize = 16384;

} // namespace

Mapper::Mapper()
{
    // The locator has to be in place before FillLocateMethods, which reads its class to preselect
    // the matching item.
    InstallLayout(new ImageLayout());
    InstallLocator(new RayCaster());
    m_iTargetMode.SetValue(0, Attribute::tfSilent);
    LoadTemplate(QString(), false);
    FillLocateMethods();

    m_sNextCommand.SetVisible(false);
    // Connecting hands over the kernel's last line, which is no new command for us.
    m_bConnectingCommand = true;
    m_sNextCommand.Connect(Kernel()->m_sNextCommand);
    m_bConnectingCommand = false;

    // Components are found through the class registry, so a newly registered Component class joins
    // the list without being named here.
    for (const ClassDesc *pClass = ClassDesc::First(); pClass; pClass = pClass->Next())
    {
        if (pClass == Component::StaticClass() || !pClass->IsDerivedFrom(Component::StaticClass()))
            continue;
        Node *pNode = pClass->CreateInstances(1);
        auto *pComponent = dynamic_cast<Component *>(pNode);
        if (!pComponent)
        {
            // An instance that is no Component is freed and its class skipped; deleting a null
            // result does nothing.
            delete pNode;
            continue;
        }
        pComponent->m_pMapper = this;
        pComponent->m_pExtraction = this;
        auto *pUtilizer = new ImageUtilizer();
        // Component and utilizer point at each other, and SetUtilizerType has to restore both
        // links when it swaps the utilizer.
        pUtilizer->m_pComponent = pComponent;
        pComponent->m_pUtilizer = pUtilizer;
        m_aComponents.push_back(pComponent);
    }

    // This locator is held beside the chosen one in m_pLocator. If the instance has the wrong type
    // it is deleted and the member stays null.
    Node *pSubdivision = Kernel()->CreateClassInstance(SubdivisionLocator::StaticClass());
    m_pSubdivisionLocator = dynamic_cast<SubdivisionLocator *>(pSubdivision);
    if (!m_pSubdivisionLocator)
        delete pSubdivision;
    else
        m_pSubdivisionLocator->m_pOwner = this;

    const kalvex::Scene *pScene = Kernel()->Scene();
    // With exactly one geometry in the scene the operation starts prefilled: level 0 becomes the
    // target and the active level the source.
    if (pScene && pScene->GeometryCount() == 1)
        if (const Geometry *pGeometry = pScene->Geometry(0))
        {
            SetTargetCount(1);
            SetTarget(0, pGeometry->Level(0));
            m_iTargetMode.SetValue(0, Attribute::tfSilent);
            SubdivisionLevel *pSource = pGeometry->ActiveLevel();
            SetSourceCount(1);
            SetSource(0, pSource);
            if (pSource && m_pLocator)
                m_pLocator->SetAttributeValue(QStringLiteral("rayrange"),
                                              ShortestFloatText(0.1f * pSource->BoundingBox().Size()));
        }
}

Mapper::~Mapper()
{
    FreeContainerCopies();
    for (Component *pComponent : m_aComponents)
        FreeComponent(pComponent);
    m_aComponents.clear();
    kalvex::Layout *pLayout = m_pLayout.Value();
    // The attribute is cleared before the layout is deleted, so it does not refer to a node under
    // destruction. The locator below is handled the same way.
    m_pLayout.SetValue(nullptr, Attribute::tfSilent);
    delete pLayout;
    Locator *pLocator = m_pLocator.Value();
    m_pLocator.SetValue(nullptr, Attribute::tfSilent);
    delete pLocator;
    delete m_pSubdivisionLocator;
    m_pSubdivisionLocator = nullptr;
}

void Mapper::FreeComponent(Component *pComponent)
{
    if (!pComponent)
        return;
    Utilizer *pUtilizer = pComponent->m_pUtilizer;
    // The link is cut first, so the component never holds a pointer to a deleted utilizer.
    pComponent->m_pUtilizer = nullptr;
    delete pUtilizer;
    delete pComponent;
}

// Takes the layout over without deleting the one it replaces; a caller that swaps layouts must
// fetch the old pointer beforehand and delete it afterwards.
void Mapper::InstallLayout(kalvex::Layout *pLayout)
{
    if (pLayout)
        pLayout->m_pOwner = this;
    m_pLayout.SetValue(pLayout, Attribute::tfSilent);
}

// As with InstallLayout, the previous locator is left for the caller to delete.
void Mapper::InstallLocator(Locator *pLocator)
{
    if (pLocator)
        pLocator->m_pOwner = this;
    m_pLocator.SetValue(pLocator, Attribute::tfSilent);
}

// Rebuilds the choices from the registered Locator classes, leaving out the base. The item of the
// current locator's class is selected, or item 0 when there is no match.
void Mapper::FillLocateMethods()
{
    m_iLocateMethod.Clear();
    int iCurrent = 0;
    const ClassDesc *pCurrent = m_pLocator ? m_pLocator->RuntimeClass() : nullptr;
    for (const ClassDesc *pClass = ClassDesc::First(); pClass; pClass = pClass->Next())
    {
        if (pClass == Locator::StaticClass() || !pClass->IsDerivedFrom(Locator::StaticClass()))
            continue;
        const unsigned iItem = m_iLocateMethod.AddItem(pClass->DisplayName());
        if (pClass == pCurrent)
            iCurrent = int(iItem);
    }
    m_iLocateMethod.SetValue(iCurrent, Attribute::tfSilent);
}

int Mapper::TargetContainerCount() const
{
    const int iCount = int(m_aTargets.Count());
    if (iCount == 0)
        return 0;
    // Three targets make three containers of one mesh in MapPerTarget mode, and one container of
    // three meshes otherwise.
    return m_iTargetMode.Value() == MapPerTarget ? iCount : 1;
}

int Mapper::TargetMeshCountInContainer(int) const
{
    return m_iTargetMode.Value() == MapPerTarget ? 1 : int(m_aTargets.Count());
}

SubdivisionLevel *Mapper::TargetMesh(int iContainer, int iIndex) const
{
    // One sum serves both modes, because either the index or the container is 0 for valid
    // arguments: container 2 with index 0 and container 0 with index 2 both give target 2.
    const int i = iContainer + iIndex;
    return i >= 0 ? m_aTargets.Level(uint32_t(i)) : nullptr;
}

int Mapper::CurrentContainer() const
{
    return m_iCurrentContainer;
}

unsigned Mapper::SourceCount() const
{
    return m_aSources.Count();
}

SubdivisionLevel *Mapper::Source(unsigned iIndex) const
{
    return m_aSources.Level(iIndex);
}

void Mapper::SetSourceCount(unsigned iCount)
{
    m_aSources.Resize(iCount);
}

void Mapper::SetSource(unsigned iIndex, SubdivisionLevel *pLevel)
{
    m_aSources.Set(iIndex, pLevel);
}

int Mapper::ComponentCount() const
{
    return int(m_aComponents.size());
}

Component *Mapper::ComponentByIndex(int iIndex) const
{
    // The sign is tested before the conversion to size_t, which would turn -1 into a huge index.
    return iIndex >= 0 && size_t(iIndex) < m_aComponents.size() ? m_aComponents[size_t(iIndex)] : nullptr;
}

Component *Mapper::ComponentByName(const QString &sName) const
{
    for (Component *pComponent : m_aComponents)
        if (pComponent && pComponent->Name() == sName)
            return pComponent;
    return nullptr;
}

// Compares the name of the runtime class, whereas ComponentByName compares the name of the node.
Component *Mapper::ComponentByClassName(const QString &sName) const
{
    for (Component *pComponent : m_aComponents)
        if (pComponent && pComponent->RuntimeClass()->Name() == sName)
            return pComponent;
    return nullptr;
}

void Mapper::SetSmoothing(bool bTargets, bool bSources)
{
    m_bLowLimitSurface.SetValue(bTargets, Attribute::tfSilent);
    m_bHighLimitSurface.SetValue(bSources, Attribute::tfSilent);
}

// Stores one side of the map and then brings the layout's resolution choice into line with it. The
// range is checked before the layout, so a bad size raises even when no layout is installed.
// Function name and line come from the public setter, so the error points there.
void Mapper::SetMapSize(const QString &sID, int iSize, const char *pFunction, uint32_t iLine)
{
    if (iSize < 1 || iSize > s_iMaxMapSize)
        RaiseMapperError("Map size must be between 1 and 16384", pFunction, iLine);
    kalvex::Layout *pLayout = m_pLayout.Value();
    if (!pLayout)
        return;
    pLayout->SetAttributeValue(sID, QString::number(iSize));
    bool bWidth = false, bHeight = false;
    const int iWidth = pLayout->AttributeValue(QStringLiteral("width")).toInt(&bWidth);
    const int iHeight = pLayout->AttributeValue(QStringLiteral("height")).toInt(&bHeight);
    // Both sides are read back from the layout as text. If either is not a number, or the map is
    // not square, the resolution choice stays as it was.
    if (!bWidth || !bHeight || iWidth != iHeight)
        return;
    // Choices 0 to 5 stand for squares of 256 to 8192: a side of 1024 equals 256 << 2 and selects
    // 2. Sides such as 1000 or 16384 match nothing and leave the choice unchanged.
    for (int i = 0; i < 6; ++i)
        if (iWidth == 256 << i)
            pLayout->SetAttributeValue(QStringLiteral("resolution"), QString::number(i));
}

void Mapper::SetMapWidth(int iWidth)
{
    SetMapSize(QStringLiteral("width"), iWidth, "Mapper::SetMapWidth", __LINE__);
}

void Mapper::SetMapHeight(int iHeight)
{
    SetMapSize(QStringLiteral("height"), iHeight, "Mapper::SetMapHeight", __LINE__);
}

kalvex::Layout *Mapper::Layout()
{
    return m_pLayout.Value();
}

Locator *Mapper::GetLocator()
{
    return m_pLocator.Value();
}

// Takes ownership of the generator and deletes the previous one. Without the early return for an
// unchanged pointer, the generator just stored would be deleted.
void Mapper::SetTangentGenerator(TangentGenerator *pGenerator)
{
    TangentGenerator *pOld = m_pTangentGenerator.Value();
    if (pOld == pGenerator)
        return;
    m_pTangentGenerator.SetValue(pGenerator, Attribute::tfSilent);
    delete pOld;
}

void Mapper::SetUtilizerType(const ClassDesc *pType)
{
    if (!pType || !pType->IsDerivedFrom(Utilizer::StaticClass()))
        RaiseMapperError("Wrong utilizer type specified.", "Mapper::SetUtilizerType", __LINE__);
    // Every new utilizer is made before anything is replaced, so a class whose factory
    // fails leaves all components as they were.
    std::vector<Utilizer *> aNew;
    for (size_t i = 0; i < m_aComponents.size(); ++i)
    {
        Node *pNode = pType->CreateInstances(1);
        auto *pUtilizer = dynamic_cast<Utilizer *>(pNode);
        if (!pUtilizer)
        {
            // The utilizers made so far belong to no component yet, so they are freed here before
            // the error is raised.
            delete pNode;
            for (Utilizer *pMade : aNew)
                delete pMade;
            RaiseMapperError("Wrong utilizer type specified.", "Mapper::SetUtilizerType", __LINE__);
        }
        aNew.push_back(pUtilizer);
    }
    for (size_t i = 0; i < m_aComponents.size(); ++i)
    {
        Component *pComponent = m_aComponents[i];
        delete pComponent->m_pUtilizer;
        pComponent->m_pUtilizer = aNew[i];
        aNew[i]->m_pComponent = pComponent;
    }
    if (aNew.empty())
        return;
    // The last new utilizer supplies the layout. If it returns null, the present layout stays;
    // otherwise the new one is installed before the old one is deleted.
    if (kalvex::Layout *pNewLayout = aNew.back()->CreateLayout())
    {
        kalvex::Layout *pOld = m_pLayout.Value();
        InstallLayout(pNewLayout);
        delete pOld;
    }
}

void Mapper::SetLocatorType(const ClassDesc *pType)
{
    // Asking for the class already in use keeps the existing locator along with its settings.
    if (!pType || !m_pLocator || m_pLocator->RuntimeClass() == pType)
        return;
    Node *pNode = pType->CreateInstances(1);
    auto *pLocator = dynamic_cast<Locator *>(pNode);
    if (!pLocator)
    {
        delete pNode;
        RaiseMapperError("Wrong locator type specified.", "Mapper::SetLocatorType", __LINE__);
    }
    Locator *pOld = m_pLocator.Value();
    InstallLocator(pLocator);
    delete pOld;
    // The displayed choice follows the new locator. It is set silently, so the change does not
    // start another switch through OnNodeEvent.
    for (unsigned i = 0; i < m_iLocateMethod.ItemCount(); ++i)
        if (m_iLocateMethod.Item(i) == pType->DisplayName())
        {
            m_iLocateMethod.SetValue(int(i), Attribute::tfSilent);
            break;
        }
}

bool Mapper::SilentMode() const
{
    return m_bReplay || !m_bInteractive;
}

void Mapper::OnEvent(const EventGate &cGate)
{
    if (&cGate == &m_eStart)
        Execute(true);
    Info::OnEvent(cGate);
}

void Mapper::ReplayCommand(const QString &sCommandWord)
{
    if (m_bConnectingCommand)
        return;
    const QString sLine = m_sNextCommand.Value();
    // The first word must be the command, and the text between the first two double quotes must be
    // this node's name. A line such as mapextraction "Bake" therefore runs just the operation
    // named Bake.
    if (sLine.section(QLatin1Char(' '), 0, 0) != sCommandWord || sLine.section(QLatin1Char('"'), 1, 1) != Name())
        return;
    // The flag lasts for this run only: later interactive runs show their messages again.
    struct ReplayScope
    {
        bool &m_bFlag;
        explicit ReplayScope(bool &bFlag) : m_bFlag(bFlag) { m_bFlag = true; }
        ~ReplayScope() { m_bFlag = false; }
    } cScope(m_bReplay);
    // Should Execute throw, the scope's destructor still clears the flag while the stack unwinds.
    Execute(true);
}

void Mapper::OnNodeEvent(const Attribute &cAttribute, NodeEventType eType)
{
    if (&cAttribute == &m_sNextCommand && eType == etValueChanged)
        ReplayCommand(QStringLiteral("mapextraction"));
    else if (&cAttribute == &m_iLocateMethod)
    {
        // The switch waits for the deferred event, so the locator is not replaced while the
        // attribute is still reporting its change.
        if (eType == etValueChanged)
            RequestDeferredEvent(m_iLocateMethod);
        else if (eType == etDeferred && m_iLocateMethod.Value() >= 0 &&
                 unsigned(m_iLocateMethod.Value()) < m_iLocateMethod.ItemCount())
        {
            const QString sChosen = m_iLocateMethod.Item(unsigned(m_iLocateMethod.Value()));
            // The chosen text is matched against the classes' display names, the same names
            // FillLocateMethods put into the list.
            for (const ClassDesc *pClass = ClassDesc::First(); pClass; pClass = pClass->Next())
                if (pClass->DisplayName() == sChosen && pClass->IsDerivedFrom(Locator::StaticClass()))
                    SetLocatorType(pClass);
        }
    }
    Info::OnNodeEvent(cAttribute, eType);
}

} // namespace kalvex
