/*
 * Describes one selectable brush: the operation class behind it, its id, texts and category, and
 * the action that selects it by name. The constructor for predefined categories turns its value
 * into a category text and a translation, then hands over to the general one. The brush registry
 * finds configurations by Name, and stored brush states begin with the record that Serialize
 * writes, so a loaded configuration learns its class before the brush itself is made.
 */
#include "BrushConfiguration.h"

#include "BrushAction.h"
#include "ClassDesc.h"
#include "Stream.h"

namespace kalvex {

namespace {

/// The category of a predefined value; empty for values outside the table.
QString PredefinedCategoryName(BrushConfiguration::PredefinedCategory eCategory)
{
    switch (eCategory)
    {
    case BrushConfiguration::pcPaintTools:
        return QStringLiteral("Paint Tools");
    case BrushConfiguration::pcSculptTools:
        return QStringLiteral("Sculpt Tools");
    case BrushConfiguration::pcPoseTools:
        return QStringLiteral("Pose Tools");
    case BrushConfiguration::pcSelectTools:
        return QStringLiteral("Select Tools");
    }
    // An empty category is not an error: Category and DisplayCategory turn it into "Other".
    return QString();
}

/// Translated in the main window's context, where the tray names are translated.
QString TranslatedCategory(const QString &sCategory)
{
    // Empty stays empty here, so that DisplayCategory can still put in its own translated "Other".
    return sCategory.isEmpty() ? QString()
                               : QCoreApplication::translate("Kalvex", sCategory.toUtf8().constData());
}

} // namespace

BrushConfiguration::BrushConfiguration() = default;

// The action gets the untranslated category, because BrushAction compares it with "Sculpt Tools"
// and "Paint Tools" to find the tray; a translated text would not match.
BrushConfiguration::BrushConfiguration(const ClassDesc *pOperationClass, unsigned iID, const QString &sName,
                                       const QString &sDisplayName, const QString &sCategory,
                                       const QString &sDisplayCategory, const QString &sToolTip)
    : m_pOperationClass(pOperationClass), m_iID(iID), m_sName(sName), m_sToolTip(sToolTip), m_sCategory(sCategory),
      m_sDisplayName(sDisplayName), m_sDisplayCategory(sDisplayCategory),
      m_pAction(new BrushAction(sCategory, sName))
{
}

BrushConfiguration::BrushConfiguration(const ClassDesc *pOperationClass, unsigned iID, const QString &sName,
                                       const QString &sDisplayName, PredefinedCategory eCategory,
                                       const QString &sToolTip)
    : BrushConfiguration(pOperationClass, iID, sName, sDisplayName, PredefinedCategoryName(eCategory),
                         TranslatedCategory(PredefinedCategoryName(eCategory)), sToolTip)
{
}

BrushConfiguration::~BrushConfiguration()
{
    delete m_pAction;
}

QString BrushConfiguration::Name() const
{
    return StringID();
}

QString BrushConfiguration::StringID() const
{
    return m_sName;
}

QString BrushConfiguration::DisplayName() const
{
    return m_sDisplayName;
}

void BrushConfiguration::SetDisplayName(const QString &sDisplayName)
{
    m_sDisplayName = sDisplayName;
}

QString BrushConfiguration::ToolTip() const
{
    return m_sToolTip;
}

const ClassDesc *BrushConfiguration::OperationClass() const
{
    return m_pOperationClass;
}

QString BrushConfiguration::Category() const
{
    // The fallback exists only in the answer: the member stays empty and is stored empty.
    return m_sCategory.isEmpty() ? QStringLiteral("Other") : m_sCategory;
}

QString BrushConfiguration::DisplayCategory() const
{
    return m_sDisplayCategory.isEmpty() ? QCoreApplication::translate("Kalvex", "Other") : m_sDisplayCategory;
}

void BrushConfiguration::Serialize(Stream &cStream)
{
    // The order of the fields is the file format. The reader of brush states also derives its
    // least record size from this id and the five texts, so both must change together.
    cStream == m_iID;
    for (QString *pText : {&m_sName, &m_sDisplayName, &m_sToolTip, &m_sCategory})
        cStream == *pText;
    if (cStream.IsStoring())
    {
        cStream << (m_pOperationClass ? m_pOperationClass->Name() : QString());
        return;
    }
    QString sClassName;
    cStream >> sClassName;
    m_pOperationClass = ClassDesc::ByName(sClassName);
    // Kept so that the reader of brush states can name the missing class in the log.
    m_sUnknownClassName = m_pOperationClass ? QString() : sClassName;
}

} // namespace kalvex
