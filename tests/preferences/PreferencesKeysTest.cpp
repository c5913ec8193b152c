/*
 * Checks a newly built preferences node against one table of expected keys, where a row holds
 * identifier, attribute kind, default text and visibility. HasKind and ExpectDefault turn a row
 * into assertions. One test walks the node's attribute list with no class template present and
 * compares it with the table by position; another puts the shipped template in place first and
 * checks that its records and the visible keys cover each other. Both do their set-up before the
 * node is built, because its construction loads the template. Two short tests cover members
 * without a row and values beyond their range.
 */
#include "PreferencesFolder.h"

#include "support/LogCapture.h"

#include <QtCore/QStringList>

#include <typeinfo>
#include <vector>

using namespace kalvex;

namespace {

// The attribute class a key must have. Plain floats and ranges are kept apart because HasKind
// compares classes exactly, while ExpectDefault can read both as AttributeInstance<float>.
enum Kind
{
    kBool,
    kInt,
    kFloat,
    kRange,
    kEnum,
    kText,
    kColor,
    kLabel,
    kLocale
};

// One expected key. The rows must stand in the order the node declares its members, since the
// first test pairs row i with attribute i; a misplaced row fails there even when its other fields
// are right.
struct KeyCase
{
    const char *m_pKey;
    Kind m_eKind;
    // Floats and colours are parsed from this text; for the other kinds it must equal AsString(0)
    // exactly, so an enumeration is given by its index.
    const char *m_pDefault; ///< null: no default of its own (template, settings or folder set-up give it)
    bool m_bHidden;
};

// The member keys in declaration order with the defaults the constructor gives them.
const KeyCase s_aKeys[] = {
    // View and editing.
    {"checkfrustum", kBool, "false", false},
    {"multithreadrender", kBool, "true", false},
    {"highlightbrusharea", kBool, "false", false},
    {"briskcarvelevel", kInt, nullptr, false},
    {"focuswhenempty", kBool, "true", false},
    {"focuswhennotempty", kBool, "false", false},
    {"zoomwhilefocus", kBool, "true", false},
    {"pickbothside", kBool, "true", false},
    {"usevideomemory", kBool, "true", false},
    {"removelevels", kBool, "false", false},
    {"removeoctree", kBool, "true", false},
    {"createuvs", kBool, "true", false},
    {"smoothuv", kBool, "false", false},
    {"smoothpos", kBool, "true", false},
    {"defaultmaterial", kEnum, nullptr, false},
    {"disablelodchange", kBool, nullptr, false},
    {"nopaintundo", kBool, "false", false},
    {"soloLayerVisibility", kEnum, "0", false},
    {"minpenpressure", kInt, "0", false},
    {"maxpenpressure", kInt, "1", false},
    {"gridsize", kInt, "20", false},
    {"gridsteps", kInt, "100", false},
    {"doubleclick", kInt, nullptr, false},
    {"wireonshaded", kBool, nullptr, false},
    {"showpickedface", kBool, nullptr, false},
    {"wirelevel", kInt, nullptr, false},
    {"importautofocus", kEnum, nullptr, false},
    // Camera, drawing and heads-up display.
    {"cameradollysensitivity", kRange, nullptr, false},
    {"cameratracksensitivity", kRange, nullptr, false},
    {"camerarotatesensitivity", kRange, nullptr, false},
    {"optimizemeshes", kBool, "false", false},
    {"showlayermask", kBool, "false", false},
    {"usedraftrender", kBool, "true", false},
    {"showfrozenvertices", kBool, "false", false},
    {"pointrenderrarity", kInt, "1", false},
    {"draftrenderminfacecount", kInt, "1000000", false},
    {"hudprojectedsubdiv", kBool, "true", false},
    {"hudselected", kBool, "true", false},
    {"hudvisible", kBool, "true", false},
    {"hudfps", kBool, "true", false},
    {"hudrender", kBool, "true", false},
    {"hudprojectedxsubdivisionlevel", kInt, "1", false},
    {"minutestoalarm", kInt, "60", false},
    {"builduprate", kInt, "40", false},
    {"pressuretreshold", kRange, "0.75", false},
    {"stencilrotatesensitivity", kRange, "30", false},
    {"forcevidmemrender", kBool, "true", false},
    {"uselocalyforcamerarotation", kBool, nullptr, false},
    {"cameracontrolmode", kEnum, "0", false},
    {"rollarea", kRange, "0.5", false},
    {"saveindicator", kBool, "true", false},
    {"selectpicked", kBool, "false", false},
    {"localfocus", kBool, "false", false},
    {"mirrorplanes", kInt, "0", false},
    // Mirror, dialogs and colours.
    {"mirrorlocal", kBool, "true", false},
    {"useqtfiledialog", kBool, "false", true},
    {"smartfocus", kRange, "25", false},
    {"viewportcenter", kColor, "1 1 1 1", false},
    {"viewporttop", kColor, "0.7422 0.789 0.785 1", false},
    {"viewportbottom", kColor, "0.3516 0.3633 0.4023 1", false},
    {"viewportflat", kColor, "0.5117 0.539 0.5664 1", false},
    {"grid", kColor, "0.8086 0.8086 0.8086 0.5", false},
    {"gridaxis", kColor, "0.8 0.7 0.3 0.5", false},
    {"locked", kColor, "0.5 0.5 0.5 0.5", false},
    {"selection", kColor, "1 0.9 0 0.1", false},
    {"mask", kColor, "0 0.5 1 0.5", false},
    {"activelayer", kColor, "0.512 0.637 0.688 1", false},
    {"inactivelayer", kColor, "0.66 0.66 0.66 1", false},
    {"layermask", kColor, "0.85 0 0 1", false},
    {"sceneinfobg", kColor, "0.914 0.91 0.9 1", false},
    {"falloffcurve", kColor, "0 0 0 1", false},
    {"falloffhull", kColor, "0.3828 0.3828 0.3828 1", false},
    {"fallofffill", kColor, "0.7578 0.7578 0.7578 1", false},
    // Units and selection.
    {"unitlinear", kEnum, "1", false},
    {"faceselectionmode", kEnum, "0", false},
    {"objectselectionmode", kEnum, "1", false},
    // Folders and paths.
    {"defaultobjdir", kText, "", false},
    {"defaultkvxdir", kText, nullptr, false}, // the data folder after the folder set-up
    {"defaultstampdir", kText, nullptr, false},
    {"defaultstencildir", kText, nullptr, false},
    {"defaulticondir", kText, "Icons/", false},
    {"defaultimageplanedir", kText, "Icons/", false},
    {"defaulttexturelayerdir", kText, nullptr, false},
    {"defaultPSDdir", kText, nullptr, false},
    {"defaultsavescreendir", kText, nullptr, false},
    {"logpath", kText, nullptr, false},
    {"temppath", kText, nullptr, false},
    {"settingspath", kText, nullptr, false},
    {"datapath", kText, nullptr, false},
    {"texturepath", kText, nullptr, false},
    {"tavrininstallpath", kText, "", true},
    {"pathschanged", kBool, nullptr, false}, // true after a first start's folder set-up
    // Expert mode, help and files.
    {"experthidessouth", kBool, "true", false},
    {"experthideseast", kBool, "true", false},
    {"experthidesmenu", kBool, "false", false},
    {"experthidesstatus", kBool, "true", false},
    {"dragboxsize", kInt, "20", false},
    {"showlearningmovies", kBool, "true", false},
    {"showwelcomedialog", kBool, "true", false},
    {"hudinfomessage", kBool, "false", false},
    {"hudhelpmessage", kBool, "false", false},
    {"helptype", kEnum, "0", false},
    {"helplocation", kText, "", false},
    {"compressfiles", kBool, "false", false},
    {"objthumbnail", kBool, "true", false},
    {"kvxcontainsview", kBool, "false", false},
    {"kvxcontainsbrush", kBool, "false", false},
    {"cull", kBool, nullptr, false},
    {"createbackup", kBool, "false", false},
    {"showtileinfo", kBool, "true", true},
    // Map extraction.
    {"extmapwidth", kInt, "1024", false},
    {"extmapheight", kInt, "1024", false},
    {"extoutputdir", kText, "", false},
    {"extextractnormal", kBool, "true", false},
    {"extextractdisplacement", kBool, "true", false},
    {"extsmoothnormals", kBool, "true", false},
    {"extsmoothlevel", kInt, "0", false},
    {"extnormalspace", kInt, "1", false},
    {"extraytravel", kFloat, "1", false},
    {"extraycenter", kInt, "2", false},
    {"extpickbothsides", kBool, "false", false},
    {"extedgebleed", kInt, "4", false},
    {"extnormalformat", kInt, "0", false},
    {"extdisplacementformat", kInt, "0", false},
    {"extsubdivlow", kInt, "0", false},
    {"extnormalfilename", kText, "normal_dim%u_%i", false},
    {"extdisplacementfilename", kText, "displace_dim%u_%i", false},
    {"extskipemptymaps", kBool, "true", false},
    {"extudim", kInt, "1", false},
    {"extustart", kInt, "1", false},
    {"extselectedfacesonly", kBool, "false", false},
    // Displacement export.
    {"displowobjectname", kText, "", false},
    {"disphighobjectname", kText, "", false},
    {"dispinverttangent", kBool, "true", false},
    {"dispinvertbinormal", kBool, "true", false},
    {"dispareatreshold", kFloat, "0.1", false},
    {"disptilerange", kText, "", false},
    {"dispmiddlevalue", kFloat, "0", false},
    {"dispfirsttileindex", kInt, "1", false},
    {"dispudim", kInt, "0", false},
    {"dispmaskchannel", kInt, "4", false},
    {"dispnegativedisplacementchannel", kInt, "4", false},
    {"disppositivedisplacementchannel", kInt, "0", false},
    {"dispxsubdivisionlevel", kInt, "0", false},
    {"dispobjectname", kText, "", false},
    {"dispdisplacementfilemask", kText, "", false},
    {"dispmaskfilemask", kText, "", false},
    // Textures, rendering and scripting.
    {"textureratioenum", kEnum, nullptr, false},
    {"textureratio", kFloat, nullptr, false},
    {"tiffcompressionenum", kEnum, nullptr, false},
    {"expertmodelabel", kLabel, nullptr, false},
    {"multisampling", kBool, "false", false},
    {"nextcommand", kText, "", true},
    // Painting.
    {"paintbleeddistance", kRange, nullptr, false},
    {"paintbrushoffset", kRange, "0", false},
    {"fastdrybrush", kBool, nullptr, false},
    {"exportfilter", kText, "Orvantis Pqx (*.pqx)", true},
    // Movies, paint layers and languages.
    {"moviewidth", kInt, "640", false},
    {"movieheight", kInt, "360", false},
    {"movierecordfps", kInt, "2", false},
    {"movieplaybackfps", kInt, "30", false},
    {"moviepausewhenidle", kBool, "false", false},
    {"movieuses3dview", kBool, "true", false},
    {"paintlayerformat", kText, "", true},
    {"paintlayersize", kInt, "2048", true},
    {"langui", kLocale, "<detect>", false},
    {"langhelp", kLocale, "<detect>", false},
    {"locale", kLocale, "<detect>", false},
};

// Compares the dynamic type for equality, so a class derived from the expected one does not match.
// An AttributeFloatRange tested as kFloat gives false, although it can be cast to
// AttributeInstance<float>; changing a member between the two therefore needs a new kind in its
// row.
bool HasKind(const Attribute &cAttribute, Kind eKind)
{
    const std::type_info &cType = typeid(cAttribute);
    switch (eKind)
    {
    case kBool: return cType == typeid(AttributeInstance<bool>);
    case kInt: return cType == typeid(AttributeInstance<int>);
    case kFloat: return cType == typeid(AttributeInstance<float>);
    case kRange: return cType == typeid(AttributeFloatRange);
    case kEnum: return cType == typeid(AttributeEnumeration);
    case kText: return cType == typeid(AttributeInstance<QString>);
    case kColor: return cType == typeid(AttributeInstance<Color>);
    case kLabel: return cType == typeid(AttributeVoid);
    case kLocale: return cType == typeid(AttributeLocale);
    }
    // A new Kind that gets no case above ends up here and fails the check for its row.
    return false;
}

// Compares a key's current value with the default in its row. Both callers test m_pDefault for
// null first: a null would become an empty text, and a colour would then lack the parts read
// below.
void ExpectDefault(const Attribute &cAttribute, const KeyCase &cCase)
{
    const QString sDefault = QString::fromUtf8(cCase.m_pDefault);
    switch (cCase.m_eKind)
    {
    // Numbers are compared as floats because their text can differ from the table's spelling: a
    // range holding 0.5 may read back as "0.50".
    case kFloat:
    case kRange:
        // The cast on a reference throws std::bad_cast for a wrong class. HasKind is checked with
        // EXPECT beforehand, so a mismatch in kind is reported first and then still reaches this
        // cast.
        EXPECT_FLOAT_EQ(dynamic_cast<const AttributeInstance<float> &>(cAttribute).Value(), sDefault.toFloat());
        break;
    case kColor:
    {
        const Color &cValue = dynamic_cast<const AttributeInstance<Color> &>(cAttribute).Value();
        // Red, green, blue and alpha are separated by exactly one space. For "mask", "0 0.5 1 0.5"
        // splits into r 0, g 0.5, b 1 and a 0.5; a doubled space would add an empty part and shift
        // those after it.
        const QStringList aParts = sDefault.split(QLatin1Char(' '));
        EXPECT_FLOAT_EQ(cValue.r, aParts[0].toFloat());
        EXPECT_FLOAT_EQ(cValue.g, aParts[1].toFloat());
        EXPECT_FLOAT_EQ(cValue.b, aParts[2].toFloat());
        EXPECT_FLOAT_EQ(cValue.a, aParts[3].toFloat());
        break;
    }
    default:
        // Booleans, integers, enumeration indices and texts read back in their plain form.
        EXPECT_EQ(cAttribute.AsString(0), sDefault);
    }
}

using PreferencesKeys = test::PreferencesFolder;

} // namespace

// Runs with no template to load, which the log check at the end confirms. What it sees is
// therefore the node as code and folder set-up leave it.
TEST_F(PreferencesKeys, NewNodeHoldsTheMemberKeysInOrderWithKindDefaultAndVisibility)
{
    // Must exist before the node, because the failed template load is logged while the node is
    // being built.
    test::LogCapture cLog;
    Preferences cPreferences;

    // The attribute list runs from the newest attribute, so it holds the keys backwards,
    // and ends with the node's reference to itself.
    std::vector<const Attribute *> aAttributes;
    // Putting each attribute at the front undoes the newest-first order: a list of C, B, A becomes
    // A, B, C. The self-reference is skipped so that index i means the same key here and in
    // s_aKeys.
    for (const Attribute *pAttribute = cPreferences.FirstAttribute(); pAttribute; pAttribute = pAttribute->Next())
        if (pAttribute != &cPreferences.ThisAttribute())
            aAttributes.insert(aAttributes.begin(), pAttribute);
    // Guards the table itself: adding or dropping a key means changing this number on purpose,
    // together with the row.
    ASSERT_EQ(std::size(s_aKeys), 168u);
    // Stops the test on unequal lengths, since the loop uses one index for both sequences and
    // could read past the end of aAttributes.
    ASSERT_EQ(aAttributes.size(), std::size(s_aKeys));

    for (size_t i = 0; i < std::size(s_aKeys); ++i)
    {
        const KeyCase &cCase = s_aKeys[i];
        const QString sKey = QString::fromUtf8(cCase.m_pKey);
        SCOPED_TRACE(cCase.m_pKey);
        EXPECT_EQ(aAttributes[i]->ID(), sKey) << "declaration order";
        // The look-up has to give the very object at this position. That also exposes a repeated
        // identifier, as one result cannot match two positions, and a null stops the test before
        // pAttribute is dereferenced.
        const Attribute *pAttribute = cPreferences.AttributeByID(sKey);
        ASSERT_EQ(pAttribute, aAttributes[i]);
        EXPECT_TRUE(HasKind(*pAttribute, cCase.m_eKind)) << typeid(*pAttribute).name();
        EXPECT_EQ(pAttribute->Visible(), !cCase.m_bHidden);
        if (cCase.m_pDefault)
            ExpectDefault(*pAttribute, cCase);
        // Without a class template only the two keys named in code have texts of their own.
        if (sKey != QLatin1String("nopaintundo") && sKey != QLatin1String("soloLayerVisibility"))
        {
            // An attribute that nothing has named reports its identifier as its name. The template
            // test relies on this to spot keys without a layout.
            EXPECT_EQ(pAttribute->Name(), sKey);
            EXPECT_TRUE(pAttribute->Category().isEmpty());
        }
    }
    EXPECT_EQ(cLog.Text().count(QStringLiteral("Failed to load template file Templates/Preferences.xml\n")), 1) << cLog.Text().toStdString();
}

TEST_F(PreferencesKeys, PlainMembersStartAsDocumented)
{
    Preferences cPreferences;
    EXPECT_FALSE(cPreferences.m_bFlatLighting);
    EXPECT_FALSE(cPreferences.m_bShadingOff);
    EXPECT_TRUE(cPreferences.m_bLightOn);
    EXPECT_FALSE(cPreferences.m_bLoadingPaths);
    // Both stores start with one zero vector instead of being empty; the count is asserted because
    // item 0 is read next.
    for (const Store<Vector> *pStore : {&cPreferences.m_aMirrorNormals, &cPreferences.m_aMirrorPositions})
    {
        ASSERT_EQ(pStore->ItemCount(), 1u);
        EXPECT_EQ((*pStore)[0].x, 0.0f);
        EXPECT_EQ((*pStore)[0].y, 0.0f);
        EXPECT_EQ((*pStore)[0].z, 0.0f);
    }
    // A shown length is the internal length times the factor of its unit. With 2 internal units,
    // unit 0 shows 20, unit 1 shows 2 and unit 2 shows 0.02.
    const float aFactors[4] = {10.0f, 1.0f, 0.01f, 0.3937f};
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(cPreferences.m_aUnitFactors[i], aFactors[i]);
    // A length of 2 internal units shown in inches (unit 3).
    EXPECT_FLOAT_EQ(2.0f * cPreferences.m_aUnitFactors[3], 0.7874f);
}

// Pins down that these defaults are not clamped: both ranges end at 1 while they hold 30 and 25.
// Code that reads these keys cannot rely on Value() being at most Max(), and a change that clamps
// the defaults would fail here.
TEST_F(PreferencesKeys, SilentDefaultsLieOutsideTheRangesTheyWereBuiltWith)
{
    Preferences cPreferences;
    EXPECT_FLOAT_EQ(cPreferences.stencilrotatesensitivity.Max(), 1.0f);
    EXPECT_FLOAT_EQ(cPreferences.stencilrotatesensitivity.Value(), 30.0f);
    EXPECT_FLOAT_EQ(cPreferences.smartfocus.Max(), 1.0f);
    EXPECT_FLOAT_EQ(cPreferences.smartfocus.Value(), 25.0f);
}

// Checks template and node in both directions: records must name existing keys, and visible keys
// must have been given a name and a category.
TEST_F(PreferencesKeys, ShippedTemplateLaysOutEveryVisibleKey)
{
    // The template path is relative to the current directory, so the copy has to be there before
    // the node is built. QFile::copy does not overwrite, so a template already in this folder
    // would end the test.
    QDir().mkpath(QStringLiteral("Templates"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(KALVEX_PREFERENCES_TEMPLATE), QStringLiteral("Templates/Preferences.xml")));
    test::LogCapture cLog;
    Preferences cPreferences;
    EXPECT_FALSE(cLog.Text().contains(QStringLiteral("Failed to load template file"))) << cLog.Text().toStdString();

    // Every record names a member key: a misspelt identifier would lay out nothing.
    const Template &cTemplate = *Preferences::StaticClass()->ClassTemplate();
    // With no records the loop below would pass without having checked anything.
    ASSERT_GT(cTemplate.ItemCount(), 0u);
    for (const TemplateAttribute &cRecord : cTemplate)
        EXPECT_NE(cPreferences.AttributeByID(cRecord.m_sID), nullptr) << cRecord.m_sID.toStdString();

    for (const KeyCase &cCase : s_aKeys)
    {
        const Attribute &cAttribute = *cPreferences.AttributeByID(QString::fromUtf8(cCase.m_pKey));
        SCOPED_TRACE(cCase.m_pKey);
        // Asks the attribute and not m_bHidden, so what counts is the visibility after the
        // template was applied. Hidden keys leave here, which means their defaults are not
        // compared in this test.
        if (!cAttribute.Visible())
            continue;
        EXPECT_NE(cAttribute.Name(), cAttribute.ID());
        EXPECT_FALSE(cAttribute.Category().isEmpty());
        if (const auto *pEnumeration = dynamic_cast<const AttributeEnumeration *>(&cAttribute))
        {
            EXPECT_GT(pEnumeration->ItemCount(), 0u);
            // The cast to unsigned lets one comparison cover both ends: with two items 0 and 1
            // pass, while -1 turns into a huge number and fails.
            EXPECT_LT(unsigned(pEnumeration->Value()), pEnumeration->ItemCount());
        }
        // The template leaves the code defaults alone.
        if (cCase.m_pDefault && cCase.m_eKind != kLabel)
            ExpectDefault(cAttribute, cCase);
    }
}
