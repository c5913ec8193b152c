// What the Offsetforge plug-in registers when it loads, and its test-mode menu entry.
#include "ConstantTangentGenerator.h"
#include "Interface.h"
#include "Kernel.h"
#include "Offsetforge.h"
#include "Plugin.h"

#include <QtCore/QCoreApplication>

namespace kalvex {

namespace {

/// A new creator in a floating property panel of its own.
void OnConvertSelectionToVDM()
{
    Kernel()->Interface()->ShowProperties(new Offsetforge(), true);
}

const Plugin s_cOffsetforgePlugin(QStringLiteral("Offsetforge"), QStringLiteral("Strong smooth operation on meshes"),
                                  QStringLiteral("Orvantis"), QString(), QStringLiteral(__DATE__ " " __TIME__),
                                  &Offsetforge::Initializer);

} // namespace

ClassDesc Offsetforge::s_cMyClass(Node::StaticClass(), Node::StaticClass(), QStringLiteral("Offsetforge"),
                                  QStringLiteral("Offsetforge"), &Offsetforge::CreateInstances, 0, 0);
ClassDesc ConstantTangentGenerator::s_cMyClass(TangentGenerator::StaticClass(), TangentGenerator::StaticClass(),
                                               QStringLiteral("ConstantTangentGenerator"),
                                               QStringLiteral("constanttangentgenerator"),
                                               &ConstantTangentGenerator::CreateInstances, -1, 0);

void Offsetforge::Initializer()
{
    // The creator is a tool for development: only test runs offer it.
    if (!Kernel()->IsTestModeOn())
        return;
    Kernel()->AddCallbackMenuItem(Kernel::menuMesh, QString(),
                                  QCoreApplication::translate("Offsetforge", "Convert selection to VDM"),
                                  &OnConvertSelectionToVDM, QStringLiteral("Convert selection to VDM"), -1, -1, false);
}

} // namespace kalvex
