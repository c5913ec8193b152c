#pragma once
/// \file AttributeLocale.h
/// A text attribute that holds a language choice.

#include "AttributeInstance.h"

namespace kalvex {

/// A language code, or "<detect>" for the language of the system. Its editor offers the
/// languages the application has, chosen by the attribute's identifier: "langui" the
/// user-interface languages, "langhelp" the help languages, any other identifier the locales.
/// The automatic choice is never offered: only the value "<detect>" expresses it.
class AttributeLocale : public AttributeInstance<QString>
{
public:
    AttributeLocale(Node *pOwner, const QString &sID) : AttributeInstance<QString>(pOwner, sID) {}
    AttributeLocale(Node *pOwner, const QString &sID, const QString &sValue) : AttributeInstance<QString>(pOwner, sID, sValue) {}
    ~AttributeLocale() override;

    /// Translation in the context "kalvex::AttributeLocale".
    static QString tr(const char *pText, const char *pComment = nullptr);
    static QString tr(const char *pText, const char *pComment, int iCount);
    static QString trUtf8(const char *pText, const char *pComment = nullptr);
    static QString trUtf8(const char *pText, const char *pComment, int iCount);

    /// A combo box of the language list that belongs to the identifier; choosing an entry
    /// writes its language code into the attribute.
    AttributeWidget *CreateEditorWidget(QWidget *pParent, int iWidth) override;

    using AttributeInstance<QString>::operator=;
};

} // namespace kalvex
