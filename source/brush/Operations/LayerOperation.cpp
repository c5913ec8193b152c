/*
 * Holds the streamed fields common to layer records and turns a kind into its log line. Executing
 * here changes nothing, so the effect has to come from a derived record.
 */
#include "brush/Operations/LayerOperation.h"

#include "Stream.h"

namespace Operations {

LayerOperation::LayerOperation() = default;

LayerOperation::~LayerOperation() = default;

bool LayerOperation::ExecuteAndInvert()
{
    return true;
}

// There is no branch on direction: the same four statements store and read. Their order is the
// stream format, so moving one makes records already stored unreadable.
void LayerOperation::Serialize(kalvex::Stream &cStream)
{
    cStream == m_iKind;
    cStream == m_fTransparency;
    cStream == m_bVisible;
    cStream == m_sName;
}

// Each text carries its own line break. An unlisted kind, such as 0 or 14, gives an empty string
// rather than an error.
QString LayerOperation::LogText(int iKind)
{
    switch (iKind)
    {
    case kindDelete:
        return QStringLiteral("Delete layer\n");
    case kindInsert:
        return QStringLiteral("Insert new layer\n");
    case kindFlatten:
        return QStringLiteral("Flatten layer\n");
    case kindUnflatten:
        return QStringLiteral("Unflatten layer\n");
    case kindMerge:
        return QStringLiteral("Merge layer\n");
    case kindUnmerge:
        return QStringLiteral("Unmerge layer\n");
    case kindDuplicate:
        return QStringLiteral("Duplicate layer\n");
    case kindSelect:
        return QStringLiteral("Select layer\n");
    case kindSetTransparency:
        return QStringLiteral("Set layer transparency\n");
    case kindSetVisibility:
        return QStringLiteral("Set layer visibility\n");
    case kindRename:
        return QStringLiteral("Rename layer\n");
    case kindResetTransparency:
        return QStringLiteral("Reset layer transparency\n");
    case kindRestoreTransparency:
        return QStringLiteral("Restore layer transparency\n");
    default:
        return QString();
    }
}

} // namespace Operations
