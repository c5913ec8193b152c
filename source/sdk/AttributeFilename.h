#pragma once
/// \file AttributeFilename.h
/// Text attributes that hold a file name, with the file dialog's settings.

#include "AttributeInstance.h"

namespace kalvex {

/// A file name; the must-exist flag picks an open or a save dialog, the filter is the
/// dialog's file-type filter and the folder is where it starts. The hidden parameter "path"
/// sets the folder after expanding "${…}" references.
class AttributeFilename : public AttributeInstance<QString>
{
public:
    AttributeFilename(Node *pOwner, const QString &sID, bool bMustExist)
        : AttributeInstance<QString>(pOwner, sID), m_bMustExist(bMustExist)
    {
    }

    bool MustExist() const { return m_bMustExist; }
    const QString &Filter() const { return m_sFilter; }
    void SetFilter(const QString &sFilter) { m_sFilter = sFilter; }
    const QString &Folder() const { return m_sFolder; }
    void SetFolder(const QString &sFolder) { m_sFolder = sFolder; }

    AttributeWidget *CreateEditorWidget(QWidget *pParent, int iWidth) override;
    unsigned ParameterCount() const override;
    QString ParameterName(unsigned iIndex) const override;
    QString ParameterValue(unsigned iIndex) const override;
    void SetParameterValue(const QString &sName, const QString &sValue) override;

    using AttributeInstance<QString>::operator=;
    AttributeFilename &operator=(const AttributeFilename &cOther);

private:
    bool m_bMustExist;
    QString m_sFilter;
    QString m_sFolder;
};

/// A file name of a texture image; differs only in its editor.
class AttributeTextureFilename : public AttributeFilename
{
public:
    AttributeTextureFilename(Node *pOwner, const QString &sID, bool bMustExist) : AttributeFilename(pOwner, sID, bMustExist) {}
    AttributeWidget *CreateEditorWidget(QWidget *pParent, int iWidth) override;
    using AttributeFilename::operator=;
};

} // namespace kalvex
