#!/usr/bin/env python3
"""Container template files written by Python's xml.etree, an XML writer independent of the
parser that reads them, with the references a reader must find in each.

    template_fixtures.py write FOLDER
        writes every file of CASES into FOLDER, the scratch file secret.txt that the entity
        files name, and expected.txt: one line per file, tab-separated: the file name, 1 when
        the file is well-formed XML (else 0), the number of references, then each reference
        (an empty field for an "extends" without the attribute).

The broken file and the files with a document type cannot be expressed through xml.etree;
they are written as text."""
import os
import sys
import xml.etree.ElementTree as ET

SECRET = "SECRET-TEXT-OF-THE-SCRATCH-FILE"


def element(tag, attributes=None, children=(), text=None):
    node = ET.Element(tag, attributes or {})
    node.text = text
    node.extend(children)
    return node


def extends(template=None, **attributes):
    if template is not None:
        attributes["template"] = template
    return element("extends", attributes)


def serialise(root):
    return ET.tostring(root, encoding="utf-8", xml_declaration=True)


def cases(folder):
    secret = "file://" + os.path.join(os.path.abspath(folder), "secret.txt")
    doctype = '<?xml version="1.0"?>\n<!DOCTYPE templates [<!ENTITY secret SYSTEM "%s">]>\n' % secret
    return [
        # The root must be "templates": a singular root gives nothing.
        ("singular_root.template", True,
         element("template", children=[extends("base")]), []),
        ("two_extends.template", True,
         element("templates", children=[element("template", {"name": "t"}, [extends("base"), extends()])]),
         ["base", ""]),
        ("stray_extends.template", True,
         element("templates", children=[extends("stray"), element("template", children=[extends("kept")])]),
         ["kept"]),
        # Names are compared exactly, only direct children count, templates in document order.
        ("case_and_order.template", True,
         element("templates", children=[
             element("template", children=[
                 element("Extends", {"template": "wrong case"}),
                 extends(Template="wrong case"),
                 element("extends", {"template": "first"}, text="note"),
                 element("other", children=[extends("nested")]),
             ]),
             element("Template", children=[extends("wrong case")]),
             element("template", children=[extends("second")]),
         ]),
         ["", "first", "second"]),
        ("unicode.template", True,
         element("templates", children=[element("template", children=[extends("B\u00e4se \u65e5\u672c")])]),
         ["B\u00e4se \u65e5\u672c"]),
        ("no_references.template", True, element("templates", children=[element("template")]), []),
        ("broken.template", False, b'<templates><template><extends template="a"/></template>', []),
        # An external entity in an attribute is not well-formed; in text it is left unread.
        ("entity_attribute.template", False,
         (doctype + '<templates><template><extends template="&secret;"/></template></templates>\n').encode(),
         []),
        ("entity_text.template", True,
         (doctype + '<templates><template><extends template="a">&secret;</extends></template></templates>\n')
         .encode(),
         ["a"]),
    ]


def write(folder):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "secret.txt"), "w", encoding="utf-8") as secret:
        secret.write(SECRET)
    lines = []
    for name, well_formed, content, references in cases(folder):
        data = content if isinstance(content, bytes) else serialise(content)
        with open(os.path.join(folder, name), "wb") as out:
            out.write(data)
        lines.append("\t".join([name, "1" if well_formed else "0", str(len(references))] + references))
    with open(os.path.join(folder, "expected.txt"), "w", encoding="utf-8") as out:
        out.write("\n".join(lines) + "\n")


def main(arguments):
    if len(arguments) == 2 and arguments[0] == "write":
        write(arguments[1])
        return 0
    sys.stderr.write(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
