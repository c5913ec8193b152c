/*
 * Implements the base attribute: its place in an owner node's singly linked list, its connections
 * to other attributes, and its description as numbered text parameters. A connection is held at
 * both ends, in the source's m_aTargets and the target's m_pSource, and AddTarget, ClearSource and
 * ClearTargets keep the two in step. Changes travel as events through StartEvent, first to
 * connected watch attributes and then to the owner node. The value methods here are neutral
 * defaults that do nothing or return empty results, for derived types to replace.
 */
#include "Attribute.h"

#include "Error.h"
#include "LogFile.h"
#include "Node.h"
#include "objectmodel/AttributeEditorHook.h"

namespace kalvex {
namespace {

// Null until SetGenericAttributeEditor runs. constinit fixes the null before dynamic
// initialisation starts, so a factory installed while static objects are being built is not
// overwritten later.
constinit detail::AttributeEditorFactory s_pGenericEditor = nullptr;

// The position is the parameter index, so the order must match the switch in ParameterValue: index
// 5 is "labelwidth" here and m_fLabelWidth there.
const char *const s_aParameterNames[] = {"name", "value", "category", "separator", "tooltip",
                                         "labelwidth", "const", "index", "visible"};
// Must equal the number of names above. Derived types number their own parameters from this count
// upwards, so their first one has index 9.
constexpr unsigned s_iParameterCount = 9;

// Uses the exact spelling that SetParameterValue compares with, so a flag survives being written
// out and read back.
QString BoolText(bool bValue)
{
    return bValue ? QStringLiteral("true") : QStringLiteral("false");
}

// Pads to at least eight hex digits and does not cut longer addresses: 0x1a2b becomes 00001a2b.
QString HexAddress(const void *pAddress)
{
    return QStringLiteral("%1").arg(quintptr(pAddress), 8, 16, QLatin1Char('0'));
}

// Both names go into one arg call, so a percent sign in the class name is not mistaken for a
// placeholder.
QString OwnerText(const Attribute *pAttribute)
{
    const Node *pOwner = pAttribute->Owner();
    if (!pOwner)
        return QStringLiteral("no owner");
    return QStringLiteral("owner: %1-%2").arg(pOwner->RuntimeClass()->Name(), pOwner->Name());
}

// Takes the line from the caller so that the error points at the failed check and not at this
// helper. The error is thrown as a pointer, so handlers must catch Error *.
[[noreturn]] void ThrowConnectionError(const char *pMessage, int iLine)
{
    throw new Error(QString::fromLatin1(pMessage), Error::ecGeneral, "kalvex::Attribute::AddTarget", "Node", uint32_t(iLine));
}

} // namespace

template class Array<Attribute *>;
template class Store<Attribute *>;

// The ID doubles as the first name; SetParameterValue can change the name later but leaves the ID
// alone.
Attribute::Attribute(Node *pOwner, const QString &sID) : m_sName(sID), m_sID(sID)
{
    if (pOwner)
    {
        // Must be read before SetOwner, which makes this attribute the list head. The head is the
        // latest one installed, so three attributes get 0, 1 and 2 while the list runs 2, 1, 0.
        m_iIndex = pOwner->m_pFirstAttribute ? pOwner->m_pFirstAttribute->m_iIndex + 1 : 0;
        SetOwner(pOwner);
    }
}

// Without Install the attribute stays outside the owner's list and keeps its default index, even
// when an owner is passed.
Attribute::Attribute(Node *pOwner, Installation eInstallation)
{
    if (pOwner && eInstallation == Installation::Install)
    {
        m_iIndex = pOwner->m_pFirstAttribute ? pOwner->m_pFirstAttribute->m_iIndex + 1 : 0;
        SetOwner(pOwner);
    }
}

// Connections are cut while the owner is still set, so the node hears about them; it must
// therefore still be alive. Overrides in derived types no longer run at this point.
Attribute::~Attribute()
{
    ClearTargets();
    ClearSource();
    Uninstall();
}

// With atNone, AddTarget refuses this attribute as a source for anything but a watch.
Attribute::AttributeType Attribute::Type() const
{
    return atNone;
}

void Attribute::Serialize(Stream &)
{
}

QString Attribute::AsString(unsigned) const
{
    return QString();
}

void Attribute::SetFromString(const QString &, unsigned)
{
}

// The checks and the reservation of room come before the first change, so a refused connection
// alters neither side.
void Attribute::AddTarget(Attribute &cTarget)
{
    // Walks from this attribute up through its sources, which also catches connecting it to
    // itself. With A feeding B and B feeding C, C.AddTarget(A) visits C, B and A, then throws.
    for (const Attribute *pAttribute = this; pAttribute; pAttribute = pAttribute->m_pSource)
        if (pAttribute == &cTarget)
            ThrowConnectionError("Connection would result a loop", __LINE__);
    // A target size of 0 accepts a source of whatever size.
    if (cTarget.m_iSize != 0 && cTarget.m_iSize != m_iSize)
        ThrowConnectionError("Size of the attributes do not match", __LINE__);
    if ((Type() == atNone || cTarget.Type() != Type()) && cTarget.Type() != atWatch)
        ThrowConnectionError("Type of the attributes do not match", __LINE__);
    // Room first, so that a failure leaves every connection as it was.
    if (cTarget.m_pSource != this && !m_aTargets.Array<Attribute *>::Extend(m_aTargets.ItemCount()))
        ThrowConnectionError("Out of memory", __LINE__);
    // Drops the previous source, since a target has one at most. If that was this attribute, the
    // old entry goes before the new one is added, so there is no duplicate and no extra room is
    // needed.
    cTarget.ClearSource();
    m_aTargets.Add(&cTarget);
    cTarget.m_pSource = this;
}

void Attribute::UpdateTargets()
{
}

const ClassDesc *Attribute::TargetType() const
{
    return nullptr;
}

// Stores nothing; it just reports a value change.
void Attribute::SetPointerValue(Node *, bool)
{
    StartEvent(etValueChanged);
}

Node *Attribute::PointerValue() const
{
    return nullptr;
}

bool Attribute::ValidatePointerValue(const Node *) const
{
    return false;
}

// Watches hear the event before the owner node does; targets of other types are skipped.
void Attribute::StartEvent(NodeEventType eType)
{
    for (unsigned i = 0; i < TargetCount(); ++i)
    {
        Attribute *pTarget = m_aTargets[i];
        if (pTarget->Type() == atWatch)
            pTarget->StartEvent(eType);
    }
    // The node's own ThisAttribute does not report value or content changes back to its node, but
    // other events pass, such as the etParametersChanged sent by AnnounceParametersChanged.
    if (m_pOwner && !(this == &m_pOwner->ThisAttribute() && (eType == etValueChanged || eType == etContentChanged)))
        m_pOwner->OnNodeEvent(*this, eType);
}

// Returns null while no generic factory is installed. Derived types fall back to this when they
// have no widget of their own.
AttributeWidget *Attribute::CreateEditorWidget(QWidget *pParent, int iWidth)
{
    return s_pGenericEditor ? s_pGenericEditor(pParent, iWidth, *this) : nullptr;
}

unsigned Attribute::ParameterCount() const
{
    return s_iParameterCount;
}

QString Attribute::ParameterName(unsigned iIndex) const
{
    if (iIndex >= s_iParameterCount)
        throw new Error(QStringLiteral("Invalid index for Attribute::ParameterName"), Error::ecGeneral,
                        "kalvex::Attribute::ParameterName", __FILE__, __LINE__);
    return QString::fromLatin1(s_aParameterNames[iIndex]);
}

QString Attribute::ParameterValue(unsigned iIndex) const
{
    switch (iIndex)
    {
    case 0: return m_sName;
    // No flags means unlocalized text, the form SetParameterValue hands back to SetFromString.
    case 1: return AsString(0);
    case 2: return m_sCategory;
    case 3: return BoolText(m_bSeparator);
    case 4: return m_sToolTip;
    case 5: return QString::number(double(m_fLabelWidth), 'f', 6);
    case 6: return BoolText(m_bConst);
    case 7: return QString::number(m_iIndex);
    case 8: return BoolText(m_bVisible);
    default:
        throw new Error(QStringLiteral("Invalid index for Attribute::ParameterValue"), Error::ecGeneral,
                        "kalvex::Attribute::ParameterValue", __FILE__, __LINE__);
    }
}

void Attribute::SetParameterValue(const QString &sName, const QString &sValue)
{
    // Exact match: "True" or "1" count as false.
    const bool bTrue = sValue == QLatin1String("true");
    if (sName == QLatin1String("name"))
        m_sName = sValue;
    else if (sName == QLatin1String("value"))
    {
        // Empty text leaves the current value as it is.
        if (!sValue.isEmpty())
            SetFromString(sValue, tfSilent);
    }
    else if (sName == QLatin1String("category"))
        SetCategory(sValue, false);
    else if (sName == QLatin1String("separator"))
        m_bSeparator = bTrue;
    else if (sName == QLatin1String("tooltip"))
        m_sToolTip = sValue;
    else if (sName == QLatin1String("labelwidth"))
        m_fLabelWidth = sValue.toFloat();
    else if (sName == QLatin1String("const"))
        SetConst(bTrue);
    else if (sName == QLatin1String("index"))
        m_iIndex = sValue.toInt();
    else if (sName == QLatin1String("visible"))
        m_bVisible = bTrue;
    // Sent for unknown names too. Derived types store their own parameters first and then call
    // this method, so the event goes out once their fields have changed.
    AnnounceParametersChanged();
}

// Goes through the node's ThisAttribute, so the node sees that as the sender, not the attribute
// that changed.
void Attribute::AnnounceParametersChanged()
{
    if (m_pOwner)
        m_pOwner->ThisAttribute().StartEvent(etParametersChanged);
}

void Attribute::SetOwner(Node *pOwner)
{
    // Keeps the attribute's position in the list when the owner does not change.
    if (pOwner == m_pOwner)
        return;
    // Must come before linking, because the single m_pNext can serve one list at a time.
    Uninstall();
    if (pOwner)
    {
        m_pNext = pOwner->m_pFirstAttribute;
        pOwner->m_pFirstAttribute = this;
        m_pOwner = pOwner;
    }
}

void Attribute::Uninstall()
{
    if (m_pOwner)
    {
        // Walks the links themselves and not the attributes, so removing the head needs no special
        // case.
        for (Attribute **ppLink = &m_pOwner->m_pFirstAttribute; *ppLink; ppLink = &(*ppLink)->m_pNext)
            if (*ppLink == this)
            {
                *ppLink = m_pNext;
                break;
            }
    }
    // Clearing both pointers makes a second call harmless.
    m_pOwner = nullptr;
    m_pNext = nullptr;
}

// Reports the event even if the flag already had this value.
void Attribute::SetConst(bool bConst)
{
    m_bConst = bConst;
    StartEvent(etConstChanged);
}

void Attribute::ClearSource()
{
    if (!m_pSource)
        return;
    Attribute *pSource = m_pSource;
    pSource->m_aTargets.Remove(this);
    // The source is told once its list no longer holds this attribute; this attribute's own event
    // follows when the link is gone at both ends.
    pSource->StartEvent(etTargetsChanged);
    m_pSource = nullptr;
    StartEvent(etSourceChanged);
}

void Attribute::ClearTargets()
{
    if (m_aTargets.ItemCount() == 0)
        return;
    for (unsigned i = 0; i < m_aTargets.ItemCount(); ++i)
    {
        Attribute *pTarget = m_aTargets[i];
        // Cleared before the event, so a handler that calls ClearSource on this target returns at
        // once and does not shift the array under the loop.
        pTarget->m_pSource = nullptr;
        pTarget->StartEvent(etSourceChanged);
    }
    // Emptied after the loop, which still needs the indices; the source's own event comes last,
    // when no targets remain.
    m_aTargets.Clear();
    StartEvent(etTargetsChanged);
}

void Attribute::LogSource() const
{
    utils::LogFile::Log(QStringLiteral("Attribute source: "));
    if (!m_pSource)
        utils::LogFile::Log(QStringLiteral("none\n"));
    else
        utils::LogFile::Log(QStringLiteral("0x%1, %2\n").arg(HexAddress(m_pSource), OwnerText(m_pSource)));
}

void Attribute::LogTargets() const
{
    utils::LogFile::Log(QStringLiteral("Attribute targets: %1\n").arg(TargetCount()));
    // The index is printed as eight hex digits, so target 10 shows as 0000000a.
    for (unsigned i = 0; i < TargetCount(); ++i)
        utils::LogFile::Log(QStringLiteral("\t%1: 0x%2, %3\n")
                                .arg(i, 8, 16, QLatin1Char('0'))
                                .arg(HexAddress(m_aTargets[i]), OwnerText(m_aTargets[i])));
}

// Passing null withdraws the generic editor again.
void detail::SetGenericAttributeEditor(AttributeEditorFactory pFactory)
{
    s_pGenericEditor = pFactory;
}

} // namespace kalvex
