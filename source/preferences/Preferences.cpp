/*
 * Builds the preferences node, fills it with defaults and registers further variables on request.
 * The constructor makes the node current first, then sets defaults, settles the settings and data
 * folders, loads the template, sets up the remaining folders and finally writes values the
 * template must not change. Typed handles find the current node and call a Register function,
 * which turns the default into text; RegisterVariable picks the attribute class, and Register
 * builds it and puts it on the node's list. The destructor deletes what is on that list, so
 * handles must not be used after the node is gone.
 */
#include "Preferences.h"

#include "Error.h"
#include "Kernel.h"
#include "LogFile.h"
#include "TextVariables.h"
#include "foundation/StartupSwitches.h"
#include "objectmodel/KernelState.h"

#include <QtCore/QCoreApplication>

namespace kalvex {

namespace {

// What the kernel's services and "${PREF:…}" texts read; both look the current node up at
// each call, so they answer nothing once it is gone.
bool BoolPreferenceOf(const QString &sID)
{
    // A missing node, a null lookup and an attribute that is not a bool all end as false, so the
    // caller cannot tell them from a stored false.
    const Preferences *pPreferences = Kernel()->Preferences();
    const auto *pAttribute = pPreferences ? dynamic_cast<const AttributeInstance<bool> *>(pPreferences->AttributeByID(sID)) : nullptr;
    return pAttribute && pAttribute->Value();
}

QString PreferenceText(const QString &sID)
{
    // dynamic_cast passes a null pointer through, so the single test of pText covers both a
    // missing node and an attribute of another kind.
    const Preferences *pPreferences = Kernel()->Preferences();
    // Only file names and texts name something a text can hold; other kinds give no text.
    const auto *pText = dynamic_cast<const AttributeInstance<QString> *>(pPreferences ? pPreferences->AttributeByID(sID) : nullptr);
    return pText ? pText->AsString(0) : QString();
}

// A number as a default text: general form, six significant digits, C locale.
QString NumberText(float fValue)
{
    // Six digits hide the float's binary remainder: 0.1f widens to 0.100000001490116 and comes out
    // as "0.1". They also limit precision: 1234567 becomes "1.23457e+06".
    return QStringLiteral("%1").arg(double(fValue), 0, 'g', 6, QLatin1Char(' '));
}

// The node a typed handle registers on. Handles are static objects of plug-ins, built while
// their library loads; one built before the node exists is a fault of the caller.
Preferences &RegistrationNode(const QString &sName)
{
    Preferences *pPreferences = Kernel()->Preferences();
    if (!pPreferences)
    {
        // Logged before the throw, so the variable's name is on record even if nothing catches the
        // exception while a library loads. The error is thrown as a pointer, so a handler has to
        // catch Error *.
        const QString sMessage = QStringLiteral("Preference variable %1 declared while no preferences exist").arg(sName);
        utils::LogFile::Log(sMessage + QLatin1Char('\n'));
        throw new Error(sMessage, Error::ecGeneral, "kalvex::Preferences::RegistrationNode", __FILE__, __LINE__);
    }
    return *pPreferences;
}

} // namespace

Preferences::Preferences() : Node(QString(), QString())
{
    // Comes first so that code called from the rest of this constructor already finds the node
    // through Kernel()->Preferences().
    detail::SetPreferences(this, &BoolPreferenceOf);
    SetPreferenceTextSource(&PreferenceText);

    // Runs before anything is loaded, so a key that the template does not mention keeps the value
    // from here.
    SetDefaults();
    useqtfiledialog.SetVisible(false);
    showtileinfo.SetVisible(false);
    exportfilter.SetVisible(false);
    paintlayerformat.SetVisible(false);
    paintlayersize.SetVisible(false);

    // Both arrays start with one entry, written explicitly below and not left to whatever the
    // resize puts there.
    m_aMirrorNormals.SetItemCount(1, false);
    m_aMirrorPositions.SetItemCount(1, false);
    // The namespace is needed: inside this class plain Vector and Color mean the nested handle
    // types, not the value types.
    m_aMirrorNormals[0] = kalvex::Vector(0.0f, 0.0f, 0.0f);
    m_aMirrorPositions[0] = kalvex::Vector(0.0f, 0.0f, 0.0f);

    // Settles settingspath and datapath before the template is loaded. On a first start this can
    // open the path dialog from within the constructor, so the defaults must already be in place.
    SetUpFolders(fsSettingsAndData);

    LoadTemplate(QString(), false);
    // Played-back and recorded scripts need the view and the brush in every scene file,
    // whatever the template says.
    if (detail::IsScriptPlaybackOrRecording())
    {
        kvxcontainsbrush = true;
        kvxcontainsview = true;
    }

    // Both stages follow the template on purpose. The install path is looked up only while
    // tavrininstallpath is empty, so a value loaded earlier is kept; the data stage overwrites
    // logpath, temppath and the default folders with paths derived from datapath, whatever was
    // loaded.
    SetUpFolders(fsInstallPath);
    SetUpFolders(fsDataFolders);
    tavrininstallpath.SetVisible(false);

    nextcommand.SetVisible(false);
    // OnNodeEvent hands a changed value of this key to PlayBack as a script line, so it is a
    // command channel and not a setting for the user.
    nextcommand.Connect(Kernel()->m_sNextCommand);

    // These texts and values are fixed in code and win over the template.
    nopaintundo.SetCategory(tr("Paint"), false);
    nopaintundo.SetName(tr("Disable Paint Undo"));
    nopaintundo.SetVisible(true);
    // SetDefaults has set this already, but the template was loaded in between and may have
    // changed it.
    nopaintundo = false;
    soloLayerVisibility.SetCategory(tr("Paint"), false);
    soloLayerVisibility.SetName(tr("Alt-Click Paint Layer Visibility"));
    soloLayerVisibility.SetVisible(true);
    // Emptied first so that entries already present do not stay in front of the two added here.
    // SetValue then selects entry 0, "Solos the Layer".
    soloLayerVisibility.Clear();
    soloLayerVisibility.AddItem(tr("Solos the Layer"));
    soloLayerVisibility.AddItem(tr("Solos as Diffuse"));
    soloLayerVisibility.SetValue(0, 0);

    // Set a second time for the same reason: an offset loaded with the template does not carry
    // over into this run.
    paintbrushoffset = 0.0f;
}

Preferences::~Preferences()
{
    // The node owns the registered variables, so every pointer a Register function returned ends
    // here.
    for (Attribute *pVariable : m_aRegisteredVariables)
        delete pVariable;
    m_aRegisteredVariables.Clear();
    // Unhooks the node only while it is the current one. If another node has taken its place,
    // clearing the entry would leave the kernel without preferences.
    if (Kernel()->Preferences() == this)
        detail::SetPreferences(nullptr, nullptr);
}

QString Preferences::tr(const char *pText, const char *pComment)
{
    // The context string is part of the lookup key in the translation files. Changing it loses the
    // translations, and translate then returns the source text.
    return QCoreApplication::translate("kalvex::Preferences", pText, pComment);
}

QString Preferences::tr(const char *pText, const char *pComment, int iCount)
{
    // The count replaces %n in the text and selects the plural form of the language.
    return QCoreApplication::translate("kalvex::Preferences", pText, pComment, iCount);
}

// Qt 6 reads every source text as UTF-8, so both forms are the same.
QString Preferences::trUtf8(const char *pText, const char *pComment)
{
    return tr(pText, pComment);
}

QString Preferences::trUtf8(const char *pText, const char *pComment, int iCount)
{
    return tr(pText, pComment, iCount);
}

// Gives the built-in keys their starting values by plain assignment. The order matters little
// here, but the call must come before the template and paths are loaded, or it would wipe out what
// they brought.
void Preferences::SetDefaults()
{
    // Text keys without a value here start empty; keys without a default get theirs from
    // the class template or the settings file.
    checkfrustum = false;
    multithreadrender = true;
    highlightbrusharea = false;
    focuswhenempty = true;
    focuswhennotempty = false;
    zoomwhilefocus = true;
    pickbothside = true;
    usevideomemory = true;
    removelevels = false;
    removeoctree = true;
    createuvs = true;
    smoothuv = false;
    smoothpos = true;
    nopaintundo = false;
    soloLayerVisibility = 0;
    minpenpressure = 0;
    maxpenpressure = 1;
    gridsize = 20;
    gridsteps = 100;

    m_bFlatLighting = false;
    m_bShadingOff = false;
    m_bLightOn = true;

    optimizemeshes = false;
    showlayermask = false;
    usedraftrender = true;
    showfrozenvertices = false;
    pointrenderrarity = 1;
    draftrenderminfacecount = 1000000;
    hudprojectedsubdiv = true;
    hudselected = true;
    hudvisible = true;
    hudfps = true;
    hudrender = true;
    hudprojectedxsubdivisionlevel = 1;
    minutestoalarm = 60;
    builduprate = 40;
    // Setting never clamps, so these two lie outside the range they were built with.
    pressuretreshold = 0.75f;
    stencilrotatesensitivity = 30.0f;
    forcevidmemrender = true;
    cameracontrolmode = 0;
    rollarea = 0.5f;
    saveindicator = true;
    selectpicked = false;
    localfocus = false;
    mirrorplanes = 0;

    mirrorlocal = true;
    useqtfiledialog = false;
    smartfocus = 25.0f;
    // Colours are red, green, blue and alpha from 0 to 1. The viewport colours are opaque, while
    // selection has alpha 0.1 and barely covers what lies below it.
    viewportcenter = kalvex::Color(1.0f, 1.0f, 1.0f, 1.0f);
    viewporttop = kalvex::Color(0.7422f, 0.789f, 0.785f, 1.0f);
    viewportbottom = kalvex::Color(0.3516f, 0.3633f, 0.4023f, 1.0f);
    viewportflat = kalvex::Color(0.5117f, 0.539f, 0.5664f, 1.0f);
    grid = kalvex::Color(0.8086f, 0.8086f, 0.8086f, 0.5f);
    gridaxis = kalvex::Color(0.8f, 0.7f, 0.3f, 0.5f);
    locked = kalvex::Color(0.5f, 0.5f, 0.5f, 0.5f);
    selection = kalvex::Color(1.0f, 0.9f, 0.0f, 0.1f);
    mask = kalvex::Color(0.0f, 0.5f, 1.0f, 0.5f);
    activelayer = kalvex::Color(0.512f, 0.637f, 0.688f, 1.0f);
    inactivelayer = kalvex::Color(0.66f, 0.66f, 0.66f, 1.0f);
    layermask = kalvex::Color(0.85f, 0.0f, 0.0f, 1.0f);
    sceneinfobg = kalvex::Color(0.914f, 0.91f, 0.9f, 1.0f);
    falloffcurve = kalvex::Color(0.0f, 0.0f, 0.0f, 1.0f);
    falloffhull = kalvex::Color(0.3828f, 0.3828f, 0.3828f, 1.0f);
    fallofffill = kalvex::Color(0.7578f, 0.7578f, 0.7578f, 1.0f);

    unitlinear = 1;
    faceselectionmode = 0;
    objectselectionmode = 1;

    // These two stay relative and end in a slash. The stamp, stencil and other default folders are
    // not set here, because they depend on datapath and get their values in SetUpFolders.
    defaulticondir = QStringLiteral("Icons/");
    defaultimageplanedir = QStringLiteral("Icons/");
    pathschanged = false;

    experthidessouth = true;
    experthideseast = true;
    experthidesmenu = false;
    experthidesstatus = true;
    dragboxsize = 20;
    showlearningmovies = true;
    showwelcomedialog = true;
    hudinfomessage = false;
    hudhelpmessage = false;
    helptype = 0;
    compressfiles = false;
    objthumbnail = true;
    // With a script playing or being recorded both keys are true from the start. The constructor
    // forces them to true once more after the template, which could have switched them off.
    const bool bScripted = detail::IsScriptPlaybackOrRecording();
    kvxcontainsview = bScripted;
    kvxcontainsbrush = bScripted;
    createbackup = false;
    // Value and visibility are separate: the constructor hides this key, yet it stays switched on.
    showtileinfo = true;

    extmapwidth = 1024;
    extmapheight = 1024;
    extextractnormal = true;
    extextractdisplacement = true;
    extsmoothnormals = true;
    extsmoothlevel = 0;
    extnormalspace = 1;
    extraytravel = 1.0f;
    extraycenter = 2;
    extpickbothsides = false;
    extedgebleed = 4;
    extnormalformat = 0;
    extdisplacementformat = 0;
    extsubdivlow = 0;
    // The marks %u and %i are stored as plain text here; nothing is filled in at this point.
    extnormalfilename = QStringLiteral("normal_dim%u_%i");
    extdisplacementfilename = QStringLiteral("displace_dim%u_%i");
    extskipemptymaps = true;
    extudim = 1;
    extustart = 1;
    extselectedfacesonly = false;

    dispinverttangent = true;
    dispinvertbinormal = true;
    dispareatreshold = 0.1f;
    dispmiddlevalue = 0.0f;
    dispfirsttileindex = 1;
    dispudim = 0;
    dispmaskchannel = 4;
    dispnegativedisplacementchannel = 4;
    disppositivedisplacementchannel = 0;
    dispxsubdivisionlevel = 0;

    multisampling = false;

    paintbrushoffset = 0.0f;
    // Only the name goes through tr, so the pattern "(*.pqx)" stays the same in every language.
    exportfilter = tr("Orvantis Pqx") + QStringLiteral(" (*.pqx)");

    moviewidth = 640;
    movieheight = 360;
    // Recording 2 frames a second and playing back 30 shows one minute of work in four seconds: 60
    // * 2 = 120 frames, and 120 / 30 = 4.
    movierecordfps = 2;
    movieplaybackfps = 30;
    moviepausewhenidle = false;
    movieuses3dview = true;
    paintlayersize = 2048;
}

template <class T, class... Arguments>
T *Preferences::Register(const QString &sName, const QString &sCategory, const QString &sDisplayName,
                         const QString &sDisplayCategory, const QString &sDefault, Arguments &&...aArguments)
{
    // The extra arguments go to the attribute's constructor after the category; only the float
    // range uses them. The variable is complete, with texts and default, before it goes on the
    // list.
    auto *pVariable = new RegisteredAttributeImpl<T>(this, sName, sCategory, std::forward<Arguments>(aArguments)...);
    pVariable->SetName(sDisplayName);
    pVariable->SetCategory(sDisplayCategory, false);
    // Silent, so that setting the default is not announced as a change: it runs none of the steps
    // in OnNodeEvent and writes no script line.
    pVariable->SetFromString(sDefault, Attribute::tfSilent);
    // Add reports failure with the highest 32-bit index, 0xFFFFFFFF, and not with an exception.
    if (m_aRegisteredVariables.Add(pVariable) == ~uint32_t(0))
    {
        // Not on the list, the node would never release it.
        delete pVariable;
        Error::ThrowBadAlloc();
    }
    return pVariable;
}

// Takes the default as text for all types, so one signature serves them all. The typed functions
// below cast the result without a check, so the class built for a type here must match their cast.
// A type without a case gives null, which a direct caller has to expect.
Attribute *Preferences::RegisterVariable(const QString &sName, const QString &sCategory, const QString &sDisplayName,
                                         const QString &sDisplayCategory, Attribute::AttributeType eType,
                                         const QString &sDefault)
{
    switch (eType)
    {
    case Attribute::atInteger:
        return Register<AttributeInstance<int>>(sName, sCategory, sDisplayName, sDisplayCategory, sDefault);
    case Attribute::atFloat:
        // Starts with the range 0 to 1, which Preferences::Float replaces afterwards. Because
        // setting does not clamp, a default of 5 meant for a range of 0 to 10 survives until then.
        return Register<AttributeFloatRange>(sName, sCategory, sDisplayName, sDisplayCategory, sDefault, 0.0f, 1.0f, 1.0f, 2);
    case Attribute::atBool:
        return Register<AttributeInstance<bool>>(sName, sCategory, sDisplayName, sDisplayCategory, sDefault);
    case Attribute::atString:
        return Register<AttributeInstance<QString>>(sName, sCategory, sDisplayName, sDisplayCategory, sDefault);
    case Attribute::atColor:
        return Register<AttributeInstance<kalvex::Color>>(sName, sCategory, sDisplayName, sDisplayCategory, sDefault);
    case Attribute::atVector:
        return Register<AttributeInstance<kalvex::Vector>>(sName, sCategory, sDisplayName, sDisplayCategory, sDefault);
    case Attribute::atEnumeration:
        return Register<AttributeEnumeration>(sName, sCategory, sDisplayName, sDisplayCategory, sDefault);
    default:
        return nullptr;
    }
}

AttributeInstance<int> *Preferences::RegisterIntegerVariable(const QString &sName, const QString &sCategory,
                                                             const QString &sDisplayName, const QString &sDisplayCategory,
                                                             int iDefault)
{
    // Plain decimal digits without grouping, whatever the user's locale: 1024 becomes "1024".
    const QString sDefault = QStringLiteral("%1").arg(iDefault, 0, 10, QLatin1Char(' '));
    return static_cast<AttributeInstance<int> *>(
        RegisterVariable(sName, sCategory, sDisplayName, sDisplayCategory, Attribute::atInteger, sDefault));
}

AttributeFloatRange *Preferences::RegisterFloatVariable(const QString &sName, const QString &sCategory,
                                                        const QString &sDisplayName, const QString &sDisplayCategory,
                                                        float fDefault)
{
    // The default passes through six-digit text, so 0.12345678 is registered as 0.123457.
    return static_cast<AttributeFloatRange *>(
        RegisterVariable(sName, sCategory, sDisplayName, sDisplayCategory, Attribute::atFloat, NumberText(fDefault)));
}

AttributeInstance<bool> *Preferences::RegisterBoolVariable(const QString &sName, const QString &sCategory,
                                                           const QString &sDisplayName, const QString &sDisplayCategory,
                                                           bool bDefault)
{
    const QString sDefault = bDefault ? QStringLiteral("true") : QStringLiteral("false");
    return static_cast<AttributeInstance<bool> *>(
        RegisterVariable(sName, sCategory, sDisplayName, sDisplayCategory, Attribute::atBool, sDefault));
}

AttributeInstance<QString> *Preferences::RegisterStringVariable(const QString &sName, const QString &sCategory,
                                                                const QString &sDisplayName, const QString &sDisplayCategory,
                                                                const QString &sDefault)
{
    return static_cast<AttributeInstance<QString> *>(
        RegisterVariable(sName, sCategory, sDisplayName, sDisplayCategory, Attribute::atString, sDefault));
}

AttributeInstance<kalvex::Color> *Preferences::RegisterColorVariable(const QString &sName, const QString &sCategory,
                                                                     const QString &sDisplayName,
                                                                     const QString &sDisplayCategory,
                                                                     const kalvex::Color &cDefault)
{
    // Red, green, blue and alpha in this order, separated by single spaces: (1, 0.9, 0, 0.1)
    // becomes "1 0.9 0 0.1". All four marks are replaced in one call.
    const QString sDefault = QStringLiteral("%1 %2 %3 %4")
                                 .arg(NumberText(cDefault.r), NumberText(cDefault.g), NumberText(cDefault.b), NumberText(cDefault.a));
    return static_cast<AttributeInstance<kalvex::Color> *>(
        RegisterVariable(sName, sCategory, sDisplayName, sDisplayCategory, Attribute::atColor, sDefault));
}

AttributeInstance<kalvex::Vector> *Preferences::RegisterVectorVariable(const QString &sName, const QString &sCategory,
                                                                       const QString &sDisplayName,
                                                                       const QString &sDisplayCategory,
                                                                       const kalvex::Vector &vDefault)
{
    // Same form as a colour but with three numbers, so (0, 0, 1) becomes "0 0 1".
    const QString sDefault = QStringLiteral("%1 %2 %3").arg(NumberText(vDefault.x), NumberText(vDefault.y), NumberText(vDefault.z));
    return static_cast<AttributeInstance<kalvex::Vector> *>(
        RegisterVariable(sName, sCategory, sDisplayName, sDisplayCategory, Attribute::atVector, sDefault));
}

AttributeEnumeration *Preferences::RegisterEnumVariable(const QString &sName, const QString &sCategory,
                                                        const QString &sDisplayName, const QString &sDisplayCategory,
                                                        int iDefault)
{
    // The default goes in as the entry's number, not its text. No entries are passed on
    // registration, so the caller adds them through the returned pointer.
    const QString sDefault = QStringLiteral("%1").arg(iDefault, 0, 10, QLatin1Char(' '));
    return static_cast<AttributeEnumeration *>(
        RegisterVariable(sName, sCategory, sDisplayName, sDisplayCategory, Attribute::atEnumeration, sDefault));
}

// Like the other handles, registers an attribute on the current node and keeps a pointer to it
// without owning it. RegistrationNode runs first, so without a node the constructor throws and no
// handle exists. The unsigned default is stored as an int and must not exceed 2147483647.
Preferences::Integer::Integer(const QString &sName, const QString &sCategory, const QString &sDisplayName,
                              const QString &sDisplayCategory, unsigned int iDefault)
    : m_pAttribute(RegistrationNode(sName).RegisterIntegerVariable(sName, sCategory, sDisplayName, sDisplayCategory, int(iDefault)))
{
}

Preferences::Bool::Bool(const QString &sName, const QString &sCategory, const QString &sDisplayName,
                        const QString &sDisplayCategory, bool bDefault)
    : m_pAttribute(RegistrationNode(sName).RegisterBoolVariable(sName, sCategory, sDisplayName, sDisplayCategory, bDefault))
{
}

Preferences::Float::Float(const QString &sName, const QString &sCategory, const QString &sDisplayName,
                          const QString &sDisplayCategory, float fDefault, float fMin, float fMax)
    : m_pAttribute(RegistrationNode(sName).RegisterFloatVariable(sName, sCategory, sDisplayName, sDisplayCategory, fDefault))
{
    // The limits come after registration, replacing the range every float variable starts with.
    // fDefault is not compared with them here, so the caller must pass one that lies between fMin
    // and fMax.
    m_pAttribute->SetMin(fMin);
    m_pAttribute->SetMax(fMax);
}

// Calls RegisterVariable directly; RegisterStringVariable would do the same, as a text default
// needs no conversion. The cast relies on atString building an AttributeInstance<QString>.
Preferences::String::String(const QString &sName, const QString &sCategory, const QString &sDisplayName,
                            const QString &sDisplayCategory, const QString &sDefault)
    : m_pAttribute(static_cast<AttributeInstance<QString> *>(RegistrationNode(sName).RegisterVariable(
          sName, sCategory, sDisplayName, sDisplayCategory, Attribute::atString, sDefault)))
{
}

Preferences::Vector::Vector(const QString &sName, const QString &sCategory, const QString &sDisplayName,
                            const QString &sDisplayCategory, const kalvex::Vector &vDefault)
    : m_pAttribute(RegistrationNode(sName).RegisterVectorVariable(sName, sCategory, sDisplayName, sDisplayCategory, vDefault))
{
}

Preferences::Enum::Enum(const QString &sName, const QString &sCategory, const QString &sDisplayName,
                        const QString &sDisplayCategory, int iDefault)
    : m_pAttribute(RegistrationNode(sName).RegisterEnumVariable(sName, sCategory, sDisplayName, sDisplayCategory, iDefault))
{
}

// The components are rounded to six digits on their way through text, so one third arrives as
// 0.333333.
Preferences::Color::Color(const QString &sName, const QString &sCategory, const QString &sDisplayName,
                          const QString &sDisplayCategory, const kalvex::Color &cDefault)
    : m_pAttribute(RegistrationNode(sName).RegisterColorVariable(sName, sCategory, sDisplayName, sDisplayCategory, cDefault))
{
}

} // namespace kalvex
