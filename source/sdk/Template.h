#pragma once
/// \file Template.h
/// The attribute layout template of a class, owned by its class descriptor.

#include <QtCore/QString>

namespace kalvex {

/// Where a class's attribute layout is kept ("Templates/<short class name>.xml") and whether
/// applying it announces value changes. The file is read when a node of the class first
/// loads its class template.
class Template
{
public:
    Template(const QString &sFileName, bool bNotify) : m_sFileName(sFileName), m_bNotify(bNotify) {}

    const QString &FileName() const { return m_sFileName; }
    bool Notify() const { return m_bNotify; }

private:
    QString m_sFileName;
    bool m_bNotify;
};

} // namespace kalvex
