/*
 * The constructor makes a unique folder under /tmp, saves the embedded Python script there, runs
 * it with the folder as its argument and expects exit status 0. Tests then ask for a file's full
 * path by name. The folder name is the one piece of state, so a path handed out is good for the
 * life of the object.
 */
#pragma once
// XML files for the UI definition and XML services tests, written into a folder of their own by
// python3's ElementTree (an independent writer); the few files no such writer makes (malformed
// text, entity and DTD declarations) are written as plain text by the same script. The folder
// is removed with the object.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace pqxsdk_2012_0::test {

class UIFiles
{
public:
    UIFiles()
    {
        // mkdtemp overwrites the six X in place, so this must be a writable array and not a
        // pointer to a literal.
        char lTemplate[] = "/tmp/pqx-ui-XXXXXX";
        if (const char *lFolder = mkdtemp(lTemplate))
            mFolder = lFolder;
        const std::string lScript = mFolder + "/write.py";
        // The temporary stream is closed at the end of this statement, so the whole script is on
        // disk before python3 starts.
        std::ofstream(lScript) << cScript;
        const std::string lCommand = "python3 " + lScript + " " + mFolder;
        EXPECT_EQ(std::system(lCommand.c_str()), 0) << lCommand;
    }
    ~UIFiles()
    {
        // The error_code overload reports a failed removal without throwing out of the destructor.
        std::error_code lError;
        if (!mFolder.empty())
            std::filesystem::remove_all(mFolder, lError);
    }
    // A copy would hold the same folder name, and the first of the two destroyed would delete the
    // files under the other.
    UIFiles(const UIFiles &) = delete;
    UIFiles &operator=(const UIFiles &) = delete;

    std::string Path(const char *pName) const { return mFolder + "/" + pName; }

private:
    // The raw string passes the \n and \t escapes to Python, and its lines start in the first
    // column because Python minds indentation. In laughs.xml, l0 is "ha" and l1 to l11 each hold
    // ten of the one before, so expanding l11 in full would give 10^11 copies, or 200 billion
    // characters.
    static constexpr const char *cScript = R"PY(
import os, sys
import xml.etree.ElementTree as ET
folder = sys.argv[1]

def page(parent, title=None, fields=()):
    ui = ET.SubElement(parent, "orvtui") if parent is not None else ET.Element("orvtui")
    if title is not None:
        ET.SubElement(ET.SubElement(ui, "PageInfo"), "Title").text = title
    if fields is not None:
        holder = ET.SubElement(ui, "Fields")
        for build in fields:
            build(holder)
    return ui

def widget(kind, children=(), **attributes):
    def build(parent):
        element = ET.SubElement(parent, kind, attributes)
        for child in children:
            child(element)
    return build

def save(root, name):
    ET.ElementTree(root).write(os.path.join(folder, name), encoding="utf-8", xml_declaration=True)

def text(name, content):
    with open(os.path.join(folder, name), "w", encoding="utf-8") as out:
        out.write(content)

save(page(None, "   Export options \t", [widget("Float", id="scale", min="0.5")]), "export_page.ui.xml")
wrapper = ET.Element("settings")
ET.SubElement(wrapper, "Meta", kind="first")
page(wrapper, "\n  Export options\n", [widget("Float", id="scale", min="0.5")])
save(wrapper, "wrapped.xml")
save(page(None, None, [widget("StackPanel", [widget("Boolean", [widget("Integer", id="count", label="Count & more")],
                                                    id="flag")], id="group"),
                       widget("Label")]), "nested.xml")
save(page(None, "x", [widget("Sprocket", id="gear"), widget("Float", id="f")]), "unknown_kind.xml")
save(page(None, None, [widget("StackPanel", [widget("Sprocket", id="s")], id="g")]), "unknown_nested.xml")
other = ET.Element("settings")
ET.SubElement(ET.SubElement(other, "Fields"), "Float", id="f")
save(other, "no_ui_root.xml")
empty = ET.Element("orvtui")
ET.SubElement(empty, "Other")
save(empty, "no_sections.xml")
save(page(None, None, [widget("Float", id="x" * 3000)]), "long_id.xml")
catalog = ET.Element("catalog", version="3")
ET.SubElement(catalog, "item", name="a").text = "hello"
ET.SubElement(catalog, "item", name="b")
ET.SubElement(catalog, "note")
save(catalog, "services.xml")

text("malformed.xml", "<orvtui><Fields><Float id='a'></Fields>")
text("secret.txt", "SECRET-FILE")
text("outside.dtd", '<!ENTITY fromdtd "SECRET-DTD">\n<!ATTLIST Float extra CDATA "SECRET-DEFAULT">\n')
text("entities.xml", '<?xml version="1.0"?>\n'
     '<!DOCTYPE orvtui SYSTEM "outside.dtd" [\n'
     '  <!ENTITY laugh9 "SECRET-INTERNAL">\n'
     '  <!ENTITY secret SYSTEM "secret.txt">\n'
     ']>\n'
     '<orvtui><PageInfo><Title>&secret;</Title></PageInfo>'
     '<Fields><Float id="a" label="&laugh9;"/></Fields></orvtui>\n')
laughs = ['<!ENTITY l0 "ha">'] + ['<!ENTITY l%d "%s">' % (i, ("&l%d;" % (i - 1)) * 10) for i in range(1, 12)]
text("laughs.xml", '<?xml version="1.0"?>\n<!DOCTYPE orvtui [\n' + "\n".join(laughs) + '\n]>\n'
     '<orvtui><PageInfo><Title>&l11;</Title></PageInfo><Fields><Float id="a" label="&l11;"/></Fields></orvtui>\n')
)PY";
    // Stays empty when mkdtemp fails, in which case the destructor removes nothing.
    std::string mFolder;
};

} // namespace pqxsdk_2012_0::test
