#include "app/usage/UlgDisplayOptInDialogLogic.h"

#include "app/usage/UlgFolders.h"
#include "app/usage/UlgLockRegistry.h"
#include "app/usage/UlgProductPaths.h"
#include "app/usage/UlgWStringFormater.h"

#include <QtXml/QDomDocument>

#include <functional>

namespace kalvex::detail {
namespace {

const QString &NextDisplayDateAttribute()
{
    static const QString s_sName = QStringLiteral("nextDisplayDate");
    return s_sName;
}

} // namespace

UlgDisplayOptInDialogLogic::UlgDisplayOptInDialogLogic()
    : m_sFolder(UlgUsageFolder()), m_sProductPathsFile(m_sFolder + QStringLiteral("ProductPaths.usagelog")),
      m_sProductPathsLock(QStringLiteral("ProductPaths_Mutex"))
{
}

UlgDisplayOptInDialogLogic::~UlgDisplayOptInDialogLogic() = default;

int64_t UlgDisplayOptInDialogLogic::ReadNextDisplayDate(const QString &sProductPath) const
{
    if (sProductPath.isEmpty())
        return s_iNotListed;
    QDomDocument cDocument;
    if (!UlgLoadProductPaths(m_sProductPathsFile, m_sProductPathsLock, cDocument))
        return s_iUnreadable;
    const QDomElement cProduct = UlgFindProduct(cDocument, sProductPath);
    if (cProduct.isNull())
        return s_iNotListed;
    if (!cProduct.hasAttribute(NextDisplayDateAttribute()))
        return s_iNoDate;
    const int64_t iTime = UlgWStringFormater::Number(cProduct.attribute(NextDisplayDateAttribute())).value_or(0);
    return iTime < 0 ? 0 : iTime;
}

namespace {

/// The document the file holds, or a new one with an empty root when the file is missing,
/// unreadable or has another root (it is then replaced whole), with the client's folder
/// made; false when the folder can't be made.
bool LoadOrStartProductPaths(const UlgDisplayOptInDialogLogic &cLogic, QDomDocument &outDocument)
{
    if (UlgLoadProductPaths(cLogic.ProductPathsFile(), cLogic.ProductPathsLock(), outDocument)
        && outDocument.documentElement().tagName() == QLatin1String("ProductPaths"))
        return true;
    if (!UlgCreateDirectories(cLogic.Folder()))
        return false;
    outDocument = QDomDocument();
    outDocument.appendChild(outDocument.createElement(QStringLiteral("ProductPaths")));
    return true;
}

/// Loads (or starts) the document, edits it and saves it, all under one hold of the lock, so
/// that no other program's change falls between the load and the save; false when the lock is
/// not held, the document can't be had, the edit declines or the save fails.
bool EditProductPaths(const UlgDisplayOptInDialogLogic &cLogic, const std::function<bool(QDomDocument &)> &fEdit)
{
    const UlgLockRegistry::Guard cGuard(cLogic.ProductPathsLock());
    if (!cGuard.Holds())
        return false;
    QDomDocument cDocument;
    if (!LoadOrStartProductPaths(cLogic, cDocument) || !fEdit(cDocument))
        return false;
    return UlgSaveProductPaths(cLogic.ProductPathsFile(), cLogic.ProductPathsLock(), cDocument);
}

} // namespace

bool UlgDisplayOptInDialogLogic::WriteNextDisplayDate(const QString &sProductPath, int64_t iTime) const
{
    if (sProductPath.isEmpty() || iTime < 0 || !UlgIsStorableText(sProductPath))
        return false;
    return EditProductPaths(*this, [&](QDomDocument &cDocument) {
        const QString sTime = UlgWStringFormater::Text(iTime);
        QDomElement cProduct = UlgFindProduct(cDocument, sProductPath);
        if (cProduct.isNull())
        {
            cProduct = cDocument.createElement(QStringLiteral("Product"));
            cProduct.setAttribute(QStringLiteral("path"), sProductPath);
            cProduct.setAttribute(NextDisplayDateAttribute(), sTime);
            cDocument.documentElement().appendChild(cProduct);
        }
        else
            cProduct.setAttribute(NextDisplayDateAttribute(), sTime);
        return true;
    });
}

bool UlgDisplayOptInDialogLogic::ClearNextDisplayDate(const QString &sProductPath) const
{
    if (sProductPath.isEmpty())
        return false;
    return EditProductPaths(*this, [&](QDomDocument &cDocument) {
        QDomElement cProduct = UlgFindProduct(cDocument, sProductPath);
        if (cProduct.isNull())
            return false;
        cProduct.removeAttribute(NextDisplayDateAttribute());
        return true;
    });
}

} // namespace kalvex::detail
