#pragma once
// What every value-box test needs: the application in an English locale, an owner node that
// counts the value events of its attributes, and a row made by an attribute's factory.

#include "AttributeWidget.h"
#include "Node.h"

#include "GuiApplication.h"

#include <QtCore/QLocale>

#include <gtest/gtest.h>

#include <memory>

namespace kalvex::test {

/// A node that counts the value-changed events of the attributes it owns.
class CountingOwner : public virtual Node
{
public:
    void OnNodeEvent(const Attribute &cAttribute, NodeEventType eType) override
    {
        if (eType == etValueChanged && &cAttribute != &ThisAttribute())
            ++m_iValueEvents;
        Node::OnNodeEvent(cAttribute, eType);
    }
    int m_iValueEvents = 0;
};

/// The application, with numbers written the English way ("1,234.500"), while it lives;
/// declared first in a test, so that the attributes it owns go before it.
struct BoxScope
{
    BoxScope()
    {
        GuiApplication();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    ~BoxScope() { QLocale::setDefault(m_cOldLocale); }

    CountingOwner m_cOwner;

private:
    QLocale m_cOldLocale;
};

/// The row the attribute makes, as the given box class (null when it makes another).
template <class Box> std::unique_ptr<Box> RowOf(Attribute &cAttribute, int iWidth = 100)
{
    std::unique_ptr<AttributeWidget> pRow(cAttribute.CreateEditorWidget(nullptr, iWidth));
    auto *pBox = dynamic_cast<Box *>(pRow.get());
    if (pBox)
        pRow.release();
    return std::unique_ptr<Box>(pBox);
}

} // namespace kalvex::test
