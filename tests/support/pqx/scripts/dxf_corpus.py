"""Writes a small corpus of DXF files with ezdxf, an independent implementation, into the
folder given as the first argument, and prints the names it wrote, one a line.

Beside every file "<name>.dxf" it writes "<name>.expect": a line "faces N" with the number of
polygons the file holds (every insertion of a block counted again) and one line "point x y z"
for every distinct corner of them in world coordinates, as ezdxf itself places the entities of
inserted blocks.

The files cover a polyface cube, 3DFACEs on two layers with colours (one layer off), a block
inserted twice with scale, rotation and a base point away from the origin, nested blocks, a
polyface beside 3DFACEs in a file of the oldest version, and lines beside a face.
"""
import os
import sys

import ezdxf

CUBE = [(0, 0, 0), (1, 0, 0), (1, 1, 0), (0, 1, 0), (0, 0, 1), (1, 0, 1), (1, 1, 1), (0, 1, 1)]
CUBE_FACES = [(0, 3, 2, 1), (4, 5, 6, 7), (0, 1, 5, 4), (1, 2, 6, 5), (2, 3, 7, 6), (3, 0, 4, 7)]


def polyface_cube(layout, offset=(0, 0, 0), attributes=None):
    polyface = layout.add_polyface(dxfattribs=attributes or {})
    points = [(x + offset[0], y + offset[1], z + offset[2]) for x, y, z in CUBE]
    polyface.append_faces([[points[i] for i in face] for face in CUBE_FACES])
    polyface.optimize()
    return polyface


def face_corners(face):
    corners = [tuple(face.dxf.get(name)) for name in ("vtx0", "vtx1", "vtx2", "vtx3")]
    if corners[3] == corners[2]:
        corners = corners[:3]
    return corners


def gather(entities, faces):
    """The corner lists of every polygon of the entities, inserted blocks expanded by ezdxf."""
    for entity in entities:
        kind = entity.dxftype()
        if kind == "3DFACE":
            faces.append(face_corners(entity))
        elif kind == "POLYLINE" and entity.is_poly_face_mesh:
            for face in entity.faces():
                faces.append([tuple(vertex.dxf.location) for vertex in face[:-1]])
        elif kind == "INSERT":
            gather(entity.virtual_entities(), faces)


def write(folder, name, document):
    path = os.path.join(folder, name + ".dxf")
    document.saveas(path)
    faces = []
    gather(document.modelspace(), faces)
    points = sorted({tuple(round(c, 6) + 0.0 for c in corner) for face in faces for corner in face})
    with open(os.path.join(folder, name + ".expect"), "w") as expect:
        expect.write("faces %d\n" % len(faces))
        for point in points:
            expect.write("point %.6f %.6f %.6f\n" % point)
    print(name + ".dxf")


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)

    document = ezdxf.new("R2000")
    polyface_cube(document.modelspace(), attributes={"color": 5})
    write(folder, "polyface_cube", document)

    document = ezdxf.new("R2000")
    document.layers.add("Red", color=1)
    document.layers.add("Hidden", color=3).off()
    layout = document.modelspace()
    layout.add_3dface([(0, 0, 0), (1, 0, 0), (1, 1, 0), (0, 1, 0)], dxfattribs={"layer": "Red"})
    layout.add_3dface([(1, 0, 0), (2, 0, 0), (2, 1, 0), (1, 1, 0)], dxfattribs={"layer": "Red", "color": 4})
    layout.add_3dface([(0, 0, 2), (1, 0, 2), (0, 1, 2), (0, 1, 2)], dxfattribs={"layer": "Hidden"})
    write(folder, "faces_on_layers", document)

    document = ezdxf.new("R2000")
    block = document.blocks.new(name="Wedge", base_point=(1, 0.5, 0))
    block.add_3dface([(1, 0, 0), (3, 0, 0), (3, 1, 0), (1, 1, 0)])
    block.add_3dface([(1, 0, 0), (3, 0, 0), (3, 0, 1), (3, 0, 1)])
    layout = document.modelspace()
    layout.add_blockref("Wedge", (5, 6, 7), dxfattribs={"xscale": 2, "yscale": 3, "zscale": 4, "rotation": 30})
    layout.add_blockref("Wedge", (-2, 1, 0), dxfattribs={"rotation": 90})
    write(folder, "block_twice", document)

    document = ezdxf.new("R2000")
    inner = document.blocks.new(name="Inner", base_point=(0, 0, 0))
    polyface_cube(inner)
    outer = document.blocks.new(name="Outer", base_point=(0.5, 0, 0))
    outer.add_3dface([(0, 0, 0), (1, 0, 0), (0, 1, 0), (0, 1, 0)])
    outer.add_blockref("Inner", (3, 0, 0), dxfattribs={"xscale": 0.5, "yscale": 0.5, "zscale": 0.5, "rotation": 45})
    document.modelspace().add_blockref("Outer", (0, 0, 1), dxfattribs={"rotation": -60})
    document.modelspace().add_blockref("Inner", (10, 0, 0))
    write(folder, "nested_blocks", document)

    document = ezdxf.new("R12")
    layout = document.modelspace()
    polyface_cube(layout, offset=(4, 0, 0))
    layout.add_3dface([(0, 0, 0), (1, 0, 0), (0, 1, 0), (0, 1, 0)], dxfattribs={"color": 30})
    write(folder, "oldest_version", document)

    document = ezdxf.new("R2000")
    layout = document.modelspace()
    layout.add_line((0, 0, 0), (1, 1, 1))
    layout.add_line((1, 1, 1), (2, 0, 1))
    layout.add_3dface([(0, 0, 0), (1, 0, 0), (0, 1, 0), (0, 1, 0)])
    write(folder, "lines_and_face", document)


if __name__ == "__main__":
    main()
