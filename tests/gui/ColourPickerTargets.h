#pragma once
// Nodes a colour picker writes to: each text attribute records every text it is set from, and
// the node answers to a class name of the test's choice ("KVStandardMaterial" among them), so
// that the picker's class-and-name look-up meets them as it meets real nodes. The classes are
// registered for the scope's lifetime only. The picker's settings go to a temporary folder.

#include "AttributeInstance.h"
#include "ClassDesc.h"
#include "Node.h"

#include "support/ClassRegistryScope.h"

#include <QtCore/QSettings>
#include <QtCore/QStringList>
#include <QtCore/QTemporaryDir>

#include <map>
#include <memory>

namespace kalvex::test {

/// A text attribute that keeps every text given to it.
class RecordingText : public AttributeInstance<QString>
{
public:
    RecordingText(Node *pOwner, const QString &sName) : AttributeInstance<QString>(pOwner, sName) {}
    void SetFromString(const QString &sText, unsigned iFlags) override
    {
        m_aTexts << sText;
        AttributeInstance<QString>::SetFromString(sText, iFlags);
    }
    QStringList m_aTexts;
};

class ColourTarget : public Node
{
public:
    ColourTarget(const ClassDesc *pClass, const QString &sName) : m_pClass(pClass) { SetName(sName); }
    const ClassDesc *RuntimeClass() const override { return m_pClass; }

    RecordingText m_sPaint{this, QStringLiteral("paintcolor")};
    RecordingText m_sShadow{this, QStringLiteral("Shadow Color")};

private:
    const ClassDesc *m_pClass;
};

/// Registers target classes by name while it lives.
class ColourTargetClasses
{
public:
    const ClassDesc *Class(const QString &sName)
    {
        auto &pClass = m_aClasses[sName];
        if (!pClass)
            pClass = std::make_unique<ClassDesc>(Node::StaticClass(), Node::StaticClass(), sName, sName, nullptr, 0, 0);
        return pClass.get();
    }

private:
    // The scope ends first and takes the classes off the registry before they are freed.
    std::map<QString, std::unique_ptr<ClassDesc>> m_aClasses;
    ClassRegistryScope m_cScope;
};

/// Points the application's settings at an empty temporary folder while it lives.
struct TemporarySettings
{
    TemporarySettings()
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_cFolder.path());
        QSettings().clear();
    }
    QTemporaryDir m_cFolder;
};

} // namespace kalvex::test
