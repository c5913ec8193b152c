/*
 * Extends a text attribute holding a file name with a filter, a must-exist flag and a folder. The
 * filter and the flag are listed as parameters after the base ones, while the folder can be set by
 * name but is not listed. Editors come straight from the widget factories, with no fallback to the
 * generic one.
 */
#include "AttributeFilename.h"

#include "AttributeWidgetFactories.h"
#include "Error.h"
#include "TextVariables.h"

namespace kalvex {

AttributeWidget *AttributeFilename::CreateEditorWidget(QWidget *pParent, int iWidth)
{
    return CreateNewFilenameWidget(pParent, iWidth, this);
}

// The texture variant differs here just in the widget it creates.
AttributeWidget *AttributeTextureFilename::CreateEditorWidget(QWidget *pParent, int iWidth)
{
    return CreateNewTextureFilenameWidget(pParent, iWidth, this);
}

// The filter has index 9 and the must-exist flag index 10, directly after the nine base
// parameters.
unsigned AttributeFilename::ParameterCount() const
{
    return Attribute::ParameterCount() + 2;
}

QString AttributeFilename::ParameterName(unsigned iIndex) const
{
    const unsigned iBase = Attribute::ParameterCount();
    if (iIndex < iBase)
        return Attribute::ParameterName(iIndex);
    if (iIndex == iBase)
        return QStringLiteral("filter");
    if (iIndex == iBase + 1)
        return QStringLiteral("mustexists");
    throw new Error(QStringLiteral("Invalid index for afilename::ParameterName"), Error::ecGeneral,
                    "kalvex::AttributeFilename::ParameterName", __FILE__, __LINE__);
}

QString AttributeFilename::ParameterValue(unsigned iIndex) const
{
    const unsigned iBase = Attribute::ParameterCount();
    if (iIndex < iBase)
        return Attribute::ParameterValue(iIndex);
    if (iIndex == iBase)
        return m_sFilter;
    // Writes the same words that SetParameterValue compares with; there, text other than "true"
    // means false.
    if (iIndex == iBase + 1)
        return m_bMustExist ? QStringLiteral("true") : QStringLiteral("false");
    throw new Error(QStringLiteral("Invalid index for afilename::ParameterValue"), Error::ecGeneral,
                    "kalvex::AttributeFilename::ParameterValue", __FILE__, __LINE__);
}

void AttributeFilename::SetParameterValue(const QString &sName, const QString &sValue)
{
    if (sName == QLatin1String("filter"))
        m_sFilter = sValue;
    else if (sName == QLatin1String("mustexists"))
        m_bMustExist = sValue == QLatin1String("true");
    else if (sName == QLatin1String("path"))
    {
        // Works on a copy, because the expansion changes its argument in place and sValue is still
        // passed to the base below.
        QString sFolder = sValue;
        ExpandTextVariables(sFolder);
        // Keeps the expanded folder, so a later change of a text variable does not move it.
        m_sFolder = sFolder;
    }
    // Sends the parameter event for the names handled here as well, after their fields are set.
    Attribute::SetParameterValue(sName, sValue);
}

// The folder is copied as already expanded text; the owner, the connections and the attribute's
// name are left alone.
AttributeFilename &AttributeFilename::operator=(const AttributeFilename &cOther)
{
    SetValue(cOther.m_tValue, tfSilent);
    m_bMustExist = cOther.m_bMustExist;
    m_sFilter = cOther.m_sFilter;
    m_sFolder = cOther.m_sFolder;
    return *this;
}

} // namespace kalvex
