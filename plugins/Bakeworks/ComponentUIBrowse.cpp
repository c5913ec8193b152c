// The Save-as dialog of a panel's output file: the file types of every utilizer class, the
// extension a vector map's file name needs, and the switch to another output type.
#include "ComponentUI.h"

#include "BakeworksPreferences.h"
#include "Component.h"
#include "ComponentUIAccess.h"
#include "TextureExtractionDialog.h"
#include "Utilizer.h"
#include "VectorDisplacementMap.h"

#include "Bakeworks.h"
#include "ClassDesc.h"
#include "Error.h"
#include "Image.h"
#include "Kernel.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtWidgets/QLineEdit>

#include <memory>
#include <vector>

using namespace kalvex;

namespace {

/// The registered utilizer classes (not the base), in registry order.
std::vector<const ClassDesc *> UtilizerClasses()
{
    std::vector<const ClassDesc *> aClasses;
    for (const ClassDesc *pClass = ClassDesc::First(); pClass; pClass = pClass->Next())
        if (pClass != Utilizer::StaticClass() && pClass->IsDerivedFrom(Utilizer::StaticClass()))
            aClasses.push_back(pClass);
    return aClasses;
}

/// The file-type filters a utilizer of the class offers for the component, from one
/// instance made for the question.
QStringList ClassExtensions(const ClassDesc &cClass, Component *pComponent)
{
    std::unique_ptr<Node> pNode(cClass.CreateInstances(1));
    const auto *pUtilizer = dynamic_cast<const Utilizer *>(pNode.get());
    return pUtilizer ? pUtilizer->SupportedExtensions(pComponent) : QStringList();
}

/// The name with the selected filter's extension in place of (or after) its own suffix,
/// for a file name whose suffix the current utilizer does not write.
QString RepairedName(const QString &sName, const QString &sSelectedFilter)
{
    const QFileInfo cFile(sName);
    const QString sSuffix = cFile.suffix();
    std::unique_ptr<Node> pNode(Kernel()->CreateClassInstance(Image::StaticClass()));
    auto *pImage = dynamic_cast<Image *>(pNode.get());
    const QString sPatterns = pImage ? pImage->SupportedExtensions(false, false, false, true, QStringLiteral(";")) : QString();
    static const QRegularExpression s_cExtension(QStringLiteral("\\.([a-z]|[A-Z]){3,3}"));
    const QRegularExpressionMatch cMatch = s_cExtension.match(sSelectedFilter);
    if (!cMatch.hasMatch())
        throw new Error(ComponentUI::tr("You haven't selected file format in the Save as dialog!"), Error::ecGeneral,
                        "ComponentUI::OnBrowseFileI", "plugins/Bakeworks/ComponentUIBrowse", __LINE__);
    const QString sExtension = cMatch.captured(0);
    if (sPatterns.contains(QStringLiteral("*.") + sSuffix, Qt::CaseInsensitive))
        return cFile.absolutePath() + QLatin1Char('/') + cFile.completeBaseName() + sExtension;
    return sName + sExtension;
}

} // namespace

void ComponentUI::OnBrowseFileI()
{
    Utilizer *pUtilizer = m_pComponent ? m_pComponent->m_pUtilizer : nullptr;
    if (!pUtilizer)
        return;
    const std::optional<Preferences::String> &cFolder = BakeworksPreferences::s_cDisplacementMapsPath;
    QString sSelectedFilter = QStringLiteral("PNG (*.png)");
    const std::vector<const ClassDesc *> aClasses = UtilizerClasses();
    QStringList aFilters;
    for (const ClassDesc *pClass : aClasses)
        aFilters += ClassExtensions(*pClass, m_pComponent);
    QString sName = Kernel()->SaveFileDialog(tr("Save As"), cFolder ? QString(*cFolder) : QString(),
                                             aFilters.join(QLatin1String(";;")), true, &sSelectedFilter);
    if (sName.isEmpty())
    {
        UpdateValues();
        return;
    }

    const QStringList aCurrent = pUtilizer->SupportedExtensions(m_pComponent);
    if (m_pComponent->IsKindOf(VectorDisplacementMap::StaticClass()) && !aCurrent.isEmpty())
    {
        const QString sSuffix = QFileInfo(sName).suffix();
        bool bOffered = false;
        for (const QString &sEntry : aCurrent)
            bOffered = bOffered || sEntry.contains(sSuffix, Qt::CaseInsensitive);
        if (!bOffered)
            sName = RepairedName(sName, sSelectedFilter);
    }

    if (!aCurrent.contains(sSelectedFilter))
        for (const ClassDesc *pClass : aClasses)
            if (ClassExtensions(*pClass, m_pComponent).contains(sSelectedFilter))
            {
                // The switch gives every component a new utilizer and the host replaces every
                // panel, this one too: nothing of this panel is touched after it.
                Component *pComponent = m_pComponent;
                Bakeworks *pOwner = pComponent->m_pExtraction ? pComponent->m_pExtraction : m_pOperation;
                if (!pOwner)
                    break;
                pOwner->SetUtilizerType(pClass);
                if (Utilizer *pNew = pComponent->m_pUtilizer)
                {
                    bakeworks::SetChosenFileMask(*pNew, sName);
                    pNew->m_sSelectedFilter.SetValue(sSelectedFilter, 0);
                }
                return;
            }

    bakeworks::SetChosenFileMask(*pUtilizer, sName);
    if (m_pFileNameEdit)
        m_pFileNameEdit->setText(pUtilizer->m_sFileMask.Value());
    pUtilizer->m_sSelectedFilter.SetValue(sSelectedFilter, 0);
    if (m_pHostDialog)
        m_pHostDialog->UpdateExtractButton();
    if (cFolder)
        cFolder->m_pAttribute->SetValue(sName, 0);
    UpdateValues();
}
