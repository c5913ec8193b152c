/*
 * Turns a Preferences node into the bytes of a settings file of a chosen version, and notes in the
 * fixture which keys and rows went in. WriteSettingsFixture has one Writer build the body through
 * WriteBody, then splices those bytes into a second Writer behind the version number and appends
 * the entries that follow. The stream carries no tags, so the order of the calls is the layout:
 * one line moved or left out shifts the bytes behind it. SetDistinctValues prepares a node so that
 * swapped or skipped fields show up in the result.
 */
#include "app/SettingsFixtureWriter.h"

#include "support/RecordingSettings.h"

#include <QtCore/QtEndian>

#include <gtest/gtest.h>

#include <cstring>

#include <initializer_list>

namespace kalvex::test {
namespace {

// Bytes collect in the writer itself, while keys and rows go straight into the fixture it was
// given. Both arguments are held by reference and have to outlive it.
class Writer
{
public:
    Writer(const Preferences &cPreferences, SettingsFixture &cFixture) : m_cPreferences(cPreferences), m_cFixture(cFixture) {}

    void Int(int32_t iValue)
    {
        // Fixes the byte order whatever the host: 300 (0x12C) is stored as 2C 01 00 00.
        const int32_t iLittle = qToLittleEndian(iValue);
        m_aBytes.append(reinterpret_cast<const char *>(&iLittle), 4);
    }
    void Float(float fValue)
    {
        int32_t iBits;
        static_assert(sizeof(iBits) == sizeof(fValue));
        // Copies the bit pattern instead of converting the number, so 1.0f goes out as the integer
        // 0x3F800000 and not as 1.
        std::memcpy(&iBits, &fValue, 4);
        Int(iBits);
    }
    void Bool(bool bValue) { m_aBytes.append(bValue ? '\1' : '\0'); }
    void Text(const QString &sText)
    {
        // The length counts UTF-8 bytes, not characters, and no terminator follows: "é" is stored
        // as the length 2 and then two bytes.
        const QByteArray aUtf8 = sText.toUtf8();
        Int(int32_t(aUtf8.size()));
        m_aBytes.append(aUtf8);
    }
    // Zeros hold the place of fields that take no value from the node, so that what follows keeps
    // its offset.
    void Reserved(int iBytes) { m_aBytes.append(QByteArray(iBytes, '\0')); }
    // Writes no bytes; it just notes that a version-dependent row was reached.
    void Row(int iRow) { m_cFixture.m_aRows.insert(iRow); }

    /// The keys' values in the encoding of their kinds.
    void Keys(std::initializer_list<const char *> aKeys)
    {
        for (const char *pKey : aKeys)
        {
            // The lookup result is not tested here because a dynamic_cast of a null pointer gives
            // null: such a key falls through every branch to ADD_FAILURE, which marks the test as
            // failed but lets the writing go on.
            const Attribute *pAttribute = m_cPreferences.AttributeByID(QLatin1String(pKey));
            m_cFixture.m_aKeys << QLatin1String(pKey);
            if (const auto *pBool = dynamic_cast<const AttributeInstance<bool> *>(pAttribute))
                Bool(pBool->Value());
            else if (const auto *pInt = dynamic_cast<const AttributeInstance<int> *>(pAttribute))
                Int(pInt->Value());
            else if (const auto *pFloat = dynamic_cast<const AttributeInstance<float> *>(pAttribute))
                Float(pFloat->Value());
            else if (const auto *pColour = dynamic_cast<const AttributeInstance<kalvex::Color> *>(pAttribute))
            {
                const kalvex::Color &cColour = pColour->Value();
                // A colour takes 16 bytes: four floats in the order red, green, blue, alpha.
                for (float fComponent : {cColour.r, cColour.g, cColour.b, cColour.a})
                    Float(fComponent);
            }
            else if (const auto *pText = dynamic_cast<const AttributeInstance<QString> *>(pAttribute))
                Text(pText->Value());
            else
                ADD_FAILURE() << "no stored form for " << pKey;
        }
    }

    QByteArray m_aBytes;

private:
    const Preferences &m_cPreferences;
    SettingsFixture &m_cFixture;
};

// v is the file version and c the class version. A c of -1 fails each test on c, which leaves the
// class-dependent entries out. Blocks stand in file order, not in order of their version limits.
void WriteBody(Writer &w, const Preferences &p, int v, int c)
{
    if (v > 335)
    {
        w.Row(1);
        w.Bool(p.m_bFlatLighting);
    }
    // Holds for versions 221 and 222.
    if (v > 220 && v < 223)
    {
        w.Row(2);
        w.Reserved(1);
    }
    if (v > 320)
        w.Keys({"wireonshaded", "wirelevel"});
    if (v > 222)
        w.Keys({"cameracontrolmode"});
    if (v >= 224)
        w.Keys({"rollarea"});
    w.Keys({"saveindicator"});
    if (v >= 202)
        w.Reserved(4);
    w.Keys({"checkfrustum", "zoomwhilefocus", "multithreadrender", "highlightbrusharea", "focuswhenempty", "focuswhennotempty",
            "usevideomemory", "minpenpressure", "maxpenpressure", "gridsize", "gridsteps", "mirrorplanes"});
    // The count has just gone out as the last key above, so it precedes its data. Each plane adds
    // 24 bytes, normal before position; three planes make 72. Both arrays need at least that many
    // items.
    for (int i = 0; i < p.mirrorplanes.Value(); ++i)
        for (const kalvex::Vector &vValue : {p.m_aMirrorNormals[unsigned(i)], p.m_aMirrorPositions[unsigned(i)]})
        {
            w.Float(vValue.x);
            w.Float(vValue.y);
            w.Float(vValue.z);
        }
    if (v >= 215)
        w.Keys({"mirrorlocal"});
    if (v < 120)
    {
        w.Row(14);
        w.Reserved(1);
    }
    w.Keys({"pickbothside", "grid", "gridaxis", "viewportbottom", "viewportflat", "viewporttop"});
    if (v > 322)
        w.Keys({"viewportcenter"});
    w.Keys({"smartfocus", "unitlinear", "defaultkvxdir", "defaultobjdir", "removelevels"});
    if (v < 300)
    {
        w.Row(22);
        w.Reserved(11);
    }
    w.Keys({"selection", "mask", "activelayer", "inactivelayer", "removeoctree", "showlayermask", "layermask", "usedraftrender",
            "pointrenderrarity", "draftrenderminfacecount", "hudprojectedsubdiv", "hudprojectedxsubdivisionlevel", "hudselected",
            "hudvisible"});
    if (v < 300)
    {
        w.Row(29);
        w.Reserved(2);
    }
    w.Keys({"createuvs", "locked"});
    w.Reserved(1);
    w.Keys({"defaulticondir", "defaultstampdir", "defaultstencildir"});
    if (v >= 153)
        w.Keys({"texturepath"});
    w.Keys({"minutestoalarm", "sceneinfobg", "builduprate", "faceselectionmode", "objectselectionmode", "stencilrotatesensitivity"});
    w.Reserved(4);
    w.Keys({"selectpicked"});
    w.Reserved(1);
    w.Keys({"logpath", "temppath", "settingspath", "showfrozenvertices"});
    if (v >= 89 && v < 151)
    {
        w.Row(44);
        // Versions 89 and 90 have one byte here, 91 to 150 have five.
        w.Reserved(v >= 91 ? 5 : 1);
    }
    if (v >= 92)
    {
        w.Keys({"extmapwidth", "extmapheight", "extoutputdir", "extextractnormal", "extextractdisplacement", "extsmoothnormals",
                "extnormalspace", "extraytravel", "extedgebleed", "extnormalformat", "extdisplacementformat"});
        // Before version 115 the value shrinks to a flag: 7 is stored as the single byte 01, later
        // as 07 00 00 00. Written without Keys, it does not appear in m_aKeys.
        if (v < 115)
            w.Bool(p.extsubdivlow.Value() != 0);
        else
            w.Int(p.extsubdivlow.Value());
        w.Reserved(1);
        w.Keys({"extnormalfilename", "extdisplacementfilename", "extskipemptymaps"});
        if (v >= 104)
            w.Keys({"extselectedfacesonly"});
        if (v >= 105)
            w.Keys({"displowobjectname", "disphighobjectname"});
        if (v >= 119)
            w.Keys({"dispareatreshold"});
    }
    if (v >= 93)
        w.Keys({"extudim", "extustart"});
    if (v >= 95)
        w.Keys({"extpickbothsides"});
    if (v >= 95 && v < 117)
        w.Reserved(1);
    if (v >= 116)
        w.Keys({"dispinverttangent", "dispinvertbinormal"});
    if (v >= 117)
        w.Keys({"extraycenter"});
    if (v >= 96 && v < 101)
        w.Reserved(1);
    // Versions 99 and 100 get this byte as well as the one above; 96 to 98 have just the one
    // above, 101 and later just this one.
    if (v >= 99)
        w.Reserved(1);
    if (v >= 100)
        w.Keys({"extsmoothlevel"});
    if (v >= 103)
        w.Keys({"disptilerange", "dispmiddlevalue", "dispfirsttileindex", "dispudim", "dispmaskchannel",
                "disppositivedisplacementchannel", "dispnegativedisplacementchannel", "dispxsubdivisionlevel", "dispobjectname",
                "dispdisplacementfilemask", "dispmaskfilemask"});
    if (v >= 107)
        w.Keys({"localfocus"});
    if (v >= 109)
        w.Keys({"defaultimageplanedir"});
    if (v >= 112)
        w.Keys({"experthidessouth", "experthideseast", "experthidesmenu", "experthidesstatus"});
    if (v >= 121 && v < 152)
        w.Reserved(1);
    if (v >= 121)
        w.Text(QString());
    if (v >= 134)
        w.Keys({"fallofffill", "falloffhull", "falloffcurve"});
    if (v >= 136)
        w.Keys({"dragboxsize"});
    if (v >= 337)
        w.Keys({"showlearningmovies", "showwelcomedialog", "hudinfomessage", "hudhelpmessage"});
    if (v >= 353)
        w.Keys({"helptype", "helplocation"});
    if (v >= 213)
        w.Keys({"compressfiles"});
    if (v >= 344)
        w.Keys({"objthumbnail"});
    if (v >= 216 && v < 300)
    {
        w.Row(66);
        w.Reserved(4);
    }
    if (v >= 217)
        w.Keys({"smoothpos", "smoothuv"});
    // The older rows end below 300 and this one starts at 301, so version 300 has neither row 66
    // nor row 68.
    if (v > 300)
    {
        w.Row(68);
        w.Keys({"optimizemeshes"});
    }
    if (v > 304 && v < 325)
    {
        w.Row(69);
        w.Reserved(5);
    }
    // Versions 308 to 324 carry both this row and the one above, ten bytes together; 305 to 307
    // carry five.
    if (v > 307 && v < 325)
    {
        w.Row(70);
        w.Reserved(5);
    }
    if (v > 308)
        w.Keys({"showpickedface"});
    if (v > 312)
    {
        w.Row(72);
        // The count goes first, as the records vary in length.
        w.Int(int32_t(p.m_aRegisteredVariables.ItemCount()));
        for (const Attribute *pVariable : p.m_aRegisteredVariables)
        {
            const auto *pRecord = dynamic_cast<const RegisteredAttribute *>(pVariable);
            w.Text(pRecord->VariableName());
            w.Text(pRecord->VariableCategory());
            // The value is stored as text whatever its type. From class version 3 on, the type
            // number and the visible flag follow, five bytes more per record.
            w.Text(pVariable->AsString(0));
            if (c > 2)
            {
                w.Int(int32_t(pVariable->Type()));
                w.Bool(pVariable->Visible());
            }
        }
    }
    if (v > 314)
        w.Keys({"defaultmaterial"});
    if (v >= 357)
        w.Keys({"textureratioenum", "textureratio"});
    if (v > 315)
        w.Keys({"createbackup"});
    if (v > 321)
        w.Keys({"multisampling"});
    if (v > 364)
        w.Keys({"defaulttexturelayerdir"});
    if (v > 369)
        w.Keys({"showtileinfo"});
    if (v > 401)
        w.Keys({"defaultPSDdir", "defaultsavescreendir"});
    if (v > 402)
        w.Keys({"exportfilter"});
    if (v > 403)
        w.Keys({"moviewidth", "movieheight", "movierecordfps", "movieplaybackfps", "moviepausewhenidle", "movieuses3dview"});
    if (v > 504)
    {
        w.Reserved(1);
        w.Keys({"tavrininstallpath"});
    }
    // These tests look at the class version alone: 2 adds the layer and TIFF keys but not the two
    // bleed and offset keys.
    if (c > 0)
        w.Keys({"paintlayersize", "paintlayerformat"});
    if (c > 1)
        w.Keys({"tiffcompressionenum"});
    if (c > 3)
        w.Keys({"paintbleeddistance", "paintbrushoffset"});
}

} // namespace

// Most changes build on the present value, so a second call flips the flags back and moves the
// numbers again.
void SetDistinctValues(Preferences &cPreferences)
{
    for (Attribute *pAttribute = cPreferences.FirstAttribute(); pAttribute; pAttribute = pAttribute->Next())
    {
        if (auto *pBool = dynamic_cast<AttributeInstance<bool> *>(pAttribute))
            *pBool = !pBool->Value();
        else if (auto *pInt = dynamic_cast<AttributeInstance<int> *>(pAttribute))
            *pInt = pInt->Value() + 3;
        else if (auto *pFloat = dynamic_cast<AttributeInstance<float> *>(pAttribute))
            *pFloat = pFloat->Value() + 1.25f;
        else if (auto *pColour = dynamic_cast<AttributeInstance<kalvex::Color> *>(pAttribute))
            *pColour = kalvex::Color(0.125f, 0.25f, 0.5f, 0.75f);
        else if (auto *pText = dynamic_cast<AttributeInstance<QString> *>(pAttribute))
            *pText = QStringLiteral("/fixture/") + pAttribute->ID();
    }
    // The fixed values come after the loop, which would otherwise shift them.
    cPreferences.m_bFlatLighting = true;
    cPreferences.minutestoalarm = 90000;
    cPreferences.usevideomemory = false;
    cPreferences.extsubdivlow = 7;
    // The count and both array sizes must agree, since WriteBody indexes the arrays up to
    // mirrorplanes.
    cPreferences.mirrorplanes = 3;
    cPreferences.m_aMirrorNormals.SetItemCount(3);
    cPreferences.m_aMirrorPositions.SetItemCount(3);
    for (unsigned i = 0; i < 3; ++i)
    {
        // Normals run (1, 0, 0) to (3, 0, 0) and positions (0, 2, 0.5) to (0, 4, 0.5), so a
        // mixed-up plane or a normal read as a position is noticed.
        cPreferences.m_aMirrorNormals[i] = kalvex::Vector(float(i + 1), 0.0f, 0.0f);
        cPreferences.m_aMirrorPositions[i] = kalvex::Vector(0.0f, float(i + 2), 0.5f);
    }
}

// iClassVersion steers the body but is not itself stored.
SettingsFixture WriteSettingsFixture(const Preferences &cPreferences, int iVersion, int iClassVersion)
{
    SettingsFixture cFixture;
    Writer cBody(cPreferences, cFixture);
    WriteBody(cBody, cPreferences, iVersion, iClassVersion);
    cFixture.m_aBody = cBody.m_aBytes;

    // Starts with empty bytes. It calls neither Keys nor Row, so the fixture's lists describe the
    // body alone.
    Writer w(cPreferences, cFixture);
    w.Int(iVersion);
    w.m_aBytes.append(cFixture.m_aBody);
    w.Int(int32_t(std::size(s_iFixtureBrushes)));
    for (int32_t iBrush : s_iFixtureBrushes)
        w.Int(iBrush);
    w.Int(0);
    if (iVersion < 300)
        w.Int(RecordingSettings::s_iMaterialRecord);
    w.Bool(false);
    for (int32_t iPlacement : {11, 22, 33, 44})
        w.Int(iPlacement);
    w.Int(RecordingSettings::s_iViewPortRecord);
    // Taken before the version test, so m_iCurveBytes is 0 for versions without the entry, such as
    // 120 to 129.
    const qsizetype iCurvesStart = w.m_aBytes.size();
    if ((iVersion >= 98 && iVersion < 120) || iVersion >= 130)
    {
        w.Int(int32_t(std::size(s_iFixtureCurves)));
        for (int32_t iCurve : s_iFixtureCurves)
        {
            if (iVersion >= 135)
            {
                w.Int(iCurve);
                continue;
            }
            // Obsolete records: three points, stored as 8 fixed points before version 118.
            w.Int(3);
            // Each old record is its point count plus 192 or 84 bytes. With two curves the entry
            // takes 396 bytes in version 98, 180 in version 130, and 12 from version 135 on.
            w.Reserved(iVersion < 118 ? 8 * 6 * 4 : 3 * 7 * 4);
        }
    }
    cFixture.m_iCurveBytes = w.m_aBytes.size() - iCurvesStart;
    cFixture.m_aFile = w.m_aBytes;
    return cFixture;
}

} // namespace kalvex::test
