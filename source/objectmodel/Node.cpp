#include "Node.h"

#include "AttributeEnumeration.h"
#include "AttributeWatch.h"
#include "Error.h"
#include "LogFile.h"
#include "Stream.h"
#include "Template.h"
#include "objectmodel/DeferredEvents.h"
#include "objectmodel/DialogServices.h"
#include "objectmodel/NodeListLock.h"
#include "objectmodel/XStream.h"

namespace kalvex {

constinit Node *Node::s_pFirstNode = nullptr;
constinit int Node::s_iNextID = 0;

namespace detail {

namespace {
constinit std::mutex s_cNodeListLock;
constinit thread_local bool s_bUnlisted = false;
} // namespace

std::mutex &NodeListLock()
{
    return s_cNodeListLock;
}

UnlistedNodes::UnlistedNodes() : m_bPrevious(s_bUnlisted)
{
    s_bUnlisted = true;
}

UnlistedNodes::~UnlistedNodes()
{
    s_bUnlisted = m_bPrevious;
}

} // namespace detail

Node::Node()
{
    Construct();
}

Node::Node(const QString &sStringID, const QString &sDisplayName) : m_sStringID(sStringID), m_sDisplayName(sDisplayName)
{
    Construct();
}

void Node::Construct()
{
    {
        std::lock_guard cLock(detail::NodeListLock());
        // A node left out is never reached by a walk of the list while it is built or
        // destroyed on its own thread; unlinking it later finds nothing to do.
        if (!detail::s_bUnlisted)
        {
            m_pNextNode = s_pFirstNode;
            if (m_pNextNode)
                m_pNextNode->m_pPreviousNode = this;
            s_pFirstNode = this;
        }
        m_iID = s_iNextID++;
    }
    m_cThis.SetOwner(this);
    m_cThis.Hold(this);
    m_cThis.SetConst(true);
}

Node::~Node()
{
    m_cThis.StartEvent(etNodeDestroyed);
    m_cThis.SetPointerValue(nullptr, false);

    {
        std::lock_guard cLock(detail::NodeListLock());
        if (m_pPreviousNode)
            m_pPreviousNode->m_pNextNode = m_pNextNode;
        else if (s_pFirstNode == this)
            s_pFirstNode = m_pNextNode;
        if (m_pNextNode)
            m_pNextNode->m_pPreviousNode = m_pPreviousNode;
        m_pNextNode = m_pPreviousNode = nullptr;
        detail::ForgetDeferredEventsOf(this);
    }

    while (Attribute *pAttribute = m_pFirstAttribute)
    {
        if (pAttribute->m_pOwner != this)
            utils::LogFile::Log(QStringLiteral("Error deleting attribute %1").arg(pAttribute->m_sName));
        m_pFirstAttribute = pAttribute->m_pNext;
        pAttribute->m_pOwner = nullptr;
        pAttribute->m_pNext = nullptr;
    }
    for (Attribute *pAttribute : std::as_const(m_aAddedAttributes))
        delete pAttribute;
    m_aAddedAttributes.clear();
}

void Node::Initialize()
{
}

void Node::OnNodeEvent(const Attribute &, NodeEventType)
{
}

void Node::OnEvent(const EventGate &)
{
}

QString Node::Name(const ClassDesc *pClass) const
{
    return StringID(pClass);
}

void Node::SetName(const QString &sName)
{
    SetStringID(sName);
}

QString Node::StringID(const ClassDesc *) const
{
    return m_sStringID;
}

void Node::SetStringID(const QString &sStringID)
{
    m_sStringID = sStringID;
}

QString Node::DisplayName() const
{
    return m_sDisplayName;
}

void Node::SetDisplayName(const QString &sDisplayName)
{
    m_sDisplayName = sDisplayName;
}

QString Node::HelpID() const
{
    return m_sHelpID;
}

void Node::SetHelpID(const QString &sHelpID)
{
    m_sHelpID = sHelpID;
}

QWidget *Node::CreatePropertiesWindow(QWidget *pParent)
{
    return detail::DialogServices::Current().CreatePropertiesWindow(this, pParent);
}

void Node::Serialize(Stream &cStream)
{
    // Files older than 503 refer to nodes by the order in which they began reading.
    if (cStream.IsOlderThan(503))
        if (XStream *pFile = dynamic_cast<XStream *>(&cStream))
            pFile->RegisterNode(this);

    cStream == m_sStringID;
    const int iFileVersion = cStream.ClassVersion(&s_cMyClass);
    if (iFileVersion > 0)
        cStream == m_sDisplayName;
    if (iFileVersion <= 1)
        return;

    if (cStream.IsStoring())
    {
        const int32_t iCount = int32_t(m_aAddedAttributes.size());
        cStream << iCount;
        for (Attribute *pAttribute : std::as_const(m_aAddedAttributes))
        {
            cStream << int32_t(pAttribute->Type()) << pAttribute->ID();
            pAttribute->Serialize(cStream);
        }
        return;
    }
    const int iCount = cStream.ReadInt();
    if (iCount < 0)
        cStream.ReportCorruption();
    // Each entry holds at least its type code and the count of its identifier.
    cStream.RequireBytes(uint64_t(iCount) * 8);
    QString sID;
    for (int i = 0; i < iCount; ++i)
    {
        const int iType = cStream.ReadInt();
        cStream >> sID;
        // A code that names no attribute kind leaves nothing to read the data into.
        Attribute *pAttribute =
            iType >= Attribute::atNone && iType <= Attribute::atWatch ? AddAttribute(Attribute::AttributeType(iType), sID) : nullptr;
        if (!pAttribute)
        {
            cStream.ReportCorruption();
            return;
        }
        pAttribute->Serialize(cStream);
    }
}

void Node::CheckValidity(DiagnosticLevel) const
{
    auto Fail = [](const char *pMessage, int iLine) {
        throw new Error(QString::fromLatin1(pMessage), Error::ecGeneral, "kalvex::Node::CheckValidity", "Node", uint32_t(iLine));
    };
    for (const Attribute *pAttribute = m_pFirstAttribute; pAttribute; pAttribute = pAttribute->m_pNext)
    {
        if (!pAttribute->m_pOwner || pAttribute->m_pOwner->m_iID != m_iID)
            Fail("Bad attribute ownership", __LINE__);
        if (const Attribute *pSource = pAttribute->m_pSource)
        {
            bool bFound = false;
            for (unsigned i = 0; i < pSource->TargetCount() && !bFound; ++i)
                bFound = pSource->Target(i) == pAttribute;
            if (!bFound)
                Fail("Bad attribute source connection", __LINE__);
        }
        for (unsigned i = 0; i < pAttribute->TargetCount(); ++i)
            if (pAttribute->Target(i)->m_pSource != pAttribute)
                Fail("Bad attribute target connection", __LINE__);
    }
}

const ClassDesc *Node::RuntimeClass() const
{
    return &s_cMyClass;
}

Node *Node::ByID(int iID)
{
    for (Node *pNode = s_pFirstNode; pNode; pNode = pNode->m_pNextNode)
        if (pNode->m_iID == iID)
            return pNode;
    return nullptr;
}

Node *Node::ByName(const QString &sClassName, const QString &sName)
{
    const ClassDesc *pClass = ClassDesc::ByName(sClassName);
    if (!pClass)
        return nullptr;
    for (Node *pNode = s_pFirstNode; pNode; pNode = pNode->m_pNextNode)
        if (pNode->IsKindOf(pClass) && pNode->Name(pClass) == sName)
            return pNode;
    return nullptr;
}

void Node::ContentChanged()
{
    ++m_iVersion;
    m_cThis.StartEvent(etContentChanged);
}

unsigned Node::AttributeCount() const
{
    unsigned iCount = 0;
    for (const Attribute *pAttribute = m_pFirstAttribute; pAttribute; pAttribute = pAttribute->m_pNext)
        ++iCount;
    return iCount;
}

Attribute *Node::AttributeByIndex(int iIndex) const
{
    Attribute *pAttribute = m_pFirstAttribute;
    for (int i = 0; pAttribute && i < iIndex; ++i)
        pAttribute = pAttribute->m_pNext;
    return iIndex < 0 ? nullptr : pAttribute;
}

Attribute *Node::AttributeByName(const QString &sName) const
{
    for (Attribute *pAttribute = m_pFirstAttribute; pAttribute; pAttribute = pAttribute->m_pNext)
        if (pAttribute->Name() == sName)
            return pAttribute;
    return nullptr;
}

Attribute *Node::AttributeByID(const QString &sID) const
{
    for (Attribute *pAttribute = m_pFirstAttribute; pAttribute; pAttribute = pAttribute->m_pNext)
        if (pAttribute->ID() == sID)
            return pAttribute;
    return nullptr;
}

void Node::SetAttributeValue(const QString &sID, const QString &sText)
{
    if (Attribute *pAttribute = AttributeByID(sID))
        pAttribute->SetFromString(sText, 0);
}

QString Node::AttributeValue(const QString &sID) const
{
    const Attribute *pAttribute = AttributeByID(sID);
    return pAttribute ? pAttribute->AsString(0) : QString();
}

Attribute *Node::AddAttribute(Attribute::AttributeType eType, const QString &sName)
{
    Attribute *pAttribute = nullptr;
    switch (eType)
    {
    case Attribute::atInteger: pAttribute = new AttributeInstance<int>(this, sName); break;
    case Attribute::atFloat: pAttribute = new AttributeInstance<float>(this, sName); break;
    case Attribute::atBool: pAttribute = new AttributeInstance<bool>(this, sName); break;
    case Attribute::atString: pAttribute = new AttributeInstance<QString>(this, sName); break;
    case Attribute::atColor: pAttribute = new AttributeInstance<Color>(this, sName); break;
    case Attribute::atVector: pAttribute = new AttributeInstance<Vector>(this, sName); break;
    case Attribute::atEnumeration: pAttribute = new AttributeEnumeration(this, sName); break;
    case Attribute::atWatch: pAttribute = new AttributeWatch(this, sName); break;
    default: return nullptr;
    }
    pAttribute->SetVisible(false);
    m_aAddedAttributes.append(pAttribute);
    return pAttribute;
}

void Node::Annex(Node &cOther, const QString &sCategory)
{
    while (Attribute *pAttribute = cOther.m_pFirstAttribute)
    {
        if (!sCategory.isEmpty())
            pAttribute->SetCategory(sCategory, false);
        pAttribute->SetOwner(this);
    }
}

void Node::LogAttributes() const
{
    for (const Attribute *pAttribute = m_pFirstAttribute; pAttribute; pAttribute = pAttribute->m_pNext)
        utils::LogFile::Log(QStringLiteral("%1: %2\n").arg(pAttribute->Name(), pAttribute->AsString(0)));
}

void Node::RequestDeferredEvent(const Attribute &cAttribute)
{
    detail::QueueDeferredEvent(this, cAttribute);
}

namespace {

// A class template belongs to a registered class: a node built while the library loads may
// run before its own descriptor is linked in.
bool IsRegistered(const ClassDesc *pClass)
{
    for (const ClassDesc *pEach = ClassDesc::First(); pEach; pEach = pEach->Next())
        if (pEach == pClass)
            return true;
    return false;
}

} // namespace

void Node::LoadTemplate(const QString &sFileName, bool bNotify)
{
    if (!Template::FolderSettled())
        return;
    if (sFileName.isEmpty())
    {
        const ClassDesc *pClass = RuntimeClass();
        if (!IsRegistered(pClass))
            return;
        Template &cTemplate = *pClass->ClassTemplate();
        if (cTemplate.ItemCount() > 0 || cTemplate.LoadClassFile())
            cTemplate.Apply(*this, true);
        else
        {
            // The first node of a class without template file lays the class out for the
            // rest of the process and for the next runs.
            cTemplate.Collect(*this, false);
            cTemplate.SaveClassFile();
        }
        return;
    }
    Template cTemplate(QString(), bNotify);
    cTemplate.Load(sFileName);
    if (cTemplate.ItemCount() > 0)
        cTemplate.Apply(*this, false);
    else if (!cTemplate.Load(cTemplate.FileName()))
    {
        // Falls back as a class template would; its own file name is empty, so nothing is written.
        cTemplate.Collect(*this, false);
        cTemplate.Save(cTemplate.FileName());
    }
}

void Node::SaveTemplate(const QString &sFileName, bool bIncludeHidden)
{
    if (sFileName.isEmpty())
    {
        Template &cTemplate = *RuntimeClass()->ClassTemplate();
        cTemplate.Collect(*this, false);
        cTemplate.SaveClassFile();
        return;
    }
    Template cTemplate(QString(), false);
    cTemplate.Collect(*this, !bIncludeHidden);
    cTemplate.Save(sFileName);
}

void Node::ThrowNotOverridden(const char *pOperation) const
{
    throw Error::NotOverridden(QString::fromLatin1(pOperation), RuntimeClass()->Name());
}

AttributeThisPointer::AttributeThisPointer() : AttributePointer<Node>(nullptr, QStringLiteral("THIS"), Installation::DoNotInstall)
{
}

const ClassDesc *AttributeThisPointer::TargetType() const
{
    return Owner() ? Owner()->RuntimeClass() : Node::StaticClass();
}

template class AttributePointer<Node>;

} // namespace kalvex
