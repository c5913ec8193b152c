"""Writes a small corpus of COLLADA documents with pycollada, an independent implementation,
into the folder given as the first argument, and prints the names it wrote, one a line.

The documents cover triangles, polylist and polygons sets, a node tree with matrix, translate,
rotate, scale and lookat transforms, an instanced library node, a camera and a light, a material
with an image texture, a translate-channel, a whole-translate and a matrix-sampled animation, a
skin over lines, a two-joint skin and a morph (these are written as text and loaded back
through pycollada, which builds none of them), and copies of one document re-encoded as
UTF-16 and with a UTF-8 byte-order mark.
"""
import os
import sys

import numpy
import collada
from collada import camera, geometry, light, material, scene, source

CUBE_POINTS = [-1, -1, -1, 1, -1, -1, 1, 1, -1, -1, 1, -1, -1, -1, 1, 1, -1, 1, 1, 1, 1, -1, 1, 1]
CUBE_NORMALS = [0, 0, -1, 0, 0, 1, 0, -1, 0, 0, 1, 0, -1, 0, 0, 1, 0, 0]


def cube_geometry(document, name, primitive):
    points = source.FloatSource(name + "-points", numpy.array(CUBE_POINTS, dtype=float), ("X", "Y", "Z"))
    normals = source.FloatSource(name + "-normals", numpy.array(CUBE_NORMALS, dtype=float), ("X", "Y", "Z"))
    geom = geometry.Geometry(document, name, name, [points, normals])
    inputs = source.InputList()
    inputs.addInput(0, "VERTEX", "#" + name + "-points")
    inputs.addInput(1, "NORMAL", "#" + name + "-normals")
    quads = [(0, 3, 2, 1, 0), (4, 5, 6, 7, 1), (0, 1, 5, 4, 2), (2, 3, 7, 6, 3), (0, 4, 7, 3, 4), (1, 2, 6, 5, 5)]
    if primitive == "triangles":
        indices = []
        for a, b, c, d, n in quads:
            indices += [a, n, b, n, c, n, a, n, c, n, d, n]
        geom.primitives.append(geom.createTriangleSet(numpy.array(indices), inputs, "mat"))
    elif primitive == "polylist":
        indices = []
        for a, b, c, d, n in quads:
            indices += [a, n, b, n, c, n, d, n]
        geom.primitives.append(geom.createPolylist(numpy.array(indices), numpy.array([4] * 6), inputs, "mat"))
    else:
        polygons = [numpy.array([a, n, b, n, c, n, d, n]) for a, b, c, d, n in quads]
        geom.primitives.append(geom.createPolygons(polygons, inputs, "mat"))
    document.geometries.append(geom)
    return geom


def with_material(document, image_path=None):
    if image_path:
        image = material.CImage("image0", image_path)
        surface = material.Surface("surface0", image)
        sampler = material.Sampler2D("sampler0", surface)
        effect = material.Effect("effect0", [surface, sampler], "lambert", diffuse=material.Map(sampler, "UV0"))
        document.images.append(image)
    else:
        effect = material.Effect("effect0", [], "phong", diffuse=(0.8, 0.2, 0.1), specular=(1, 1, 1))
    mat = material.Material("material0", "material0", effect)
    document.effects.append(effect)
    document.materials.append(mat)
    return mat


def finish(document, nodes, path):
    visual = scene.Scene("scene0", nodes)
    document.scenes.append(visual)
    document.scene = visual
    document.write(path)


def geometry_document(path, primitive, image_path=None):
    document = collada.Collada()
    mat = with_material(document, image_path)
    geom = cube_geometry(document, "cube", primitive)
    instance = scene.GeometryNode(geom, [scene.MaterialNode("mat", mat, inputs=[])])
    finish(document, [scene.Node("cube-node", children=[instance])], path)


# Names that need escaping in XML: quotes, an ampersand and angle brackets.
SPECIAL_NODE_NAME = 'Tom & "Jerry" <cat>'
SPECIAL_GEOMETRY_NAME = "box 'A' & <B>"


def special_names_document(path):
    document = collada.Collada()
    mat = with_material(document)
    geom = cube_geometry(document, SPECIAL_GEOMETRY_NAME, "triangles")
    instance = scene.GeometryNode(geom, [scene.MaterialNode("mat", mat, inputs=[])])
    finish(document, [scene.Node(SPECIAL_NODE_NAME, children=[instance])], path)


def node_tree_document(path):
    document = collada.Collada()
    mat = with_material(document)
    geom = cube_geometry(document, "cube", "triangles")
    instance = scene.GeometryNode(geom, [scene.MaterialNode("mat", mat, inputs=[])])
    library_node = scene.Node("library-cube", children=[instance])
    document.nodes.append(library_node)
    matrix = numpy.array([1, 0, 0, 5, 0, 1, 0, 6, 0, 0, 1, 7, 0, 0, 0, 1], dtype=float)
    child = scene.Node("child", children=[scene.NodeNode(library_node)],
                       transforms=[scene.MatrixTransform(matrix)])
    look = scene.LookAtTransform(numpy.array([0.0, 2, 10]), numpy.array([0.0, 0, 0]), numpy.array([0.0, 1, 0]))
    viewer = scene.Node("viewer", transforms=[look])
    root = scene.Node("root", children=[child, viewer, scene.NodeNode(library_node)],
                      transforms=[scene.TranslateTransform(1, 2, 3), scene.RotateTransform(0, 1, 0, 45),
                                  scene.RotateTransform(1, 0, 0, -30), scene.ScaleTransform(2, 2, 2)])
    finish(document, [root], path)


def camera_light_document(path):
    document = collada.Collada()
    cam = camera.PerspectiveCamera("camera0", 0.1, 1000.0, xfov=45.0, aspect_ratio=1.5)
    lamp = light.PointLight("light0", (1.0, 0.9, 0.8))
    document.cameras.append(cam)
    document.lights.append(lamp)
    finish(document, [scene.Node("camera-node", children=[scene.CameraNode(cam)]),
                      scene.Node("light-node", children=[scene.LightNode(lamp)],
                                 transforms=[scene.TranslateTransform(0, 5, 0)])], path)


ANIMATION_DOCUMENT = """<?xml version="1.0" encoding="utf-8"?>
<COLLADA xmlns="http://www.collada.org/2005/11/COLLADASchema" version="1.4.1">
  <asset><unit meter="0.01" name="centimeter"/><up_axis>Y_UP</up_axis></asset>
  <library_animations>
    <animation id="move">
      <source id="move-input"><float_array id="move-input-array" count="3">0 0.5 1</float_array>
        <technique_common><accessor source="#move-input-array" count="3"><param name="TIME" type="float"/></accessor>
        </technique_common></source>
      <source id="move-output"><float_array id="move-output-array" count="3">0 4 2</float_array>
        <technique_common><accessor source="#move-output-array" count="3"><param name="X" type="float"/></accessor>
        </technique_common></source>
      <source id="move-interpolation"><Name_array id="move-interpolation-array" count="3">LINEAR LINEAR LINEAR</Name_array>
        <technique_common><accessor source="#move-interpolation-array" count="3"><param name="INTERPOLATION" type="name"/></accessor>
        </technique_common></source>
      <sampler id="move-sampler"><input semantic="INPUT" source="#move-input"/><input semantic="OUTPUT" source="#move-output"/>
        <input semantic="INTERPOLATION" source="#move-interpolation"/></sampler>
      <channel source="#move-sampler" target="mover/translate.X"/>
    </animation>
  </library_animations>
  <library_visual_scenes><visual_scene id="scene0">
    <node id="mover" name="mover"><translate sid="translate">0 0 0</translate></node>
  </visual_scene></library_visual_scenes>
  <scene><instance_visual_scene url="#scene0"/></scene>
</COLLADA>
"""

SKIN_DOCUMENT = """<?xml version="1.0" encoding="utf-8"?>
<COLLADA xmlns="http://www.collada.org/2005/11/COLLADASchema" version="1.4.1">
  <library_geometries><geometry id="strip"><mesh>
    <source id="strip-points"><float_array id="strip-points-array" count="9">0 0 0 0 1 0 0 2 0</float_array>
      <technique_common><accessor source="#strip-points-array" count="3" stride="3">
        <param name="X" type="float"/><param name="Y" type="float"/><param name="Z" type="float"/></accessor>
      </technique_common></source>
    <vertices id="strip-vertices"><input semantic="POSITION" source="#strip-points"/></vertices>
    <lines count="2"><input semantic="VERTEX" source="#strip-vertices" offset="0"/><p>0 1 1 2</p></lines>
  </mesh></geometry></library_geometries>
  <library_controllers><controller id="strip-skin"><skin source="#strip">
    <bind_shape_matrix>1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1</bind_shape_matrix>
    <source id="strip-joints"><Name_array id="strip-joints-array" count="2">bone0 bone1</Name_array>
      <technique_common><accessor source="#strip-joints-array" count="2"><param name="JOINT" type="name"/></accessor>
      </technique_common></source>
    <source id="strip-binds"><float_array id="strip-binds-array" count="32">1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1
      1 0 0 0 0 1 0 -1 0 0 1 0 0 0 0 1</float_array>
      <technique_common><accessor source="#strip-binds-array" count="2" stride="16"><param name="TRANSFORM" type="float4x4"/></accessor>
      </technique_common></source>
    <source id="strip-weights"><float_array id="strip-weights-array" count="3">1 0.5 0.5</float_array>
      <technique_common><accessor source="#strip-weights-array" count="3"><param name="WEIGHT" type="float"/></accessor>
      </technique_common></source>
    <joints><input semantic="JOINT" source="#strip-joints"/><input semantic="INV_BIND_MATRIX" source="#strip-binds"/></joints>
    <vertex_weights count="3"><input semantic="JOINT" source="#strip-joints" offset="0"/>
      <input semantic="WEIGHT" source="#strip-weights" offset="1"/>
      <vcount>1 2 1</vcount><v>0 0 0 1 1 2 1 0</v></vertex_weights>
  </skin></controller></library_controllers>
  <library_visual_scenes><visual_scene id="scene0">
    <node id="bone0" sid="bone0" type="JOINT"><node id="bone1" sid="bone1" type="JOINT"><translate>0 1 0</translate></node></node>
    <node id="strip-node"><instance_controller url="#strip-skin"><skeleton>#bone0</skeleton></instance_controller></node>
  </visual_scene></library_visual_scenes>
  <scene><instance_visual_scene url="#scene0"/></scene>
</COLLADA>
"""


MATRIX_DOCUMENT = """<?xml version="1.0" encoding="utf-8"?>
<COLLADA xmlns="http://www.collada.org/2005/11/COLLADASchema" version="1.4.1">
  <library_animations>
    <animation id="baked">
      <source id="baked-input"><float_array id="baked-input-array" count="3">0 0.5 1.25</float_array>
        <technique_common><accessor source="#baked-input-array" count="3"><param name="TIME" type="float"/></accessor>
        </technique_common></source>
      <source id="baked-output"><float_array id="baked-output-array" count="48">1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1
        1 0 0 2 0 1 0 0 0 0 1 0 0 0 0 1 2 0 0 4 0 2 0 1 0 0 2 0 0 0 0 1</float_array>
        <technique_common><accessor source="#baked-output-array" count="3" stride="16"><param name="TRANSFORM" type="float4x4"/></accessor>
        </technique_common></source>
      <source id="baked-interpolation"><Name_array id="baked-interpolation-array" count="3">LINEAR LINEAR LINEAR</Name_array>
        <technique_common><accessor source="#baked-interpolation-array" count="3"><param name="INTERPOLATION" type="name"/></accessor>
        </technique_common></source>
      <sampler id="baked-sampler"><input semantic="INPUT" source="#baked-input"/><input semantic="OUTPUT" source="#baked-output"/>
        <input semantic="INTERPOLATION" source="#baked-interpolation"/></sampler>
      <channel source="#baked-sampler" target="sampled/transform"/>
    </animation>
  </library_animations>
  <library_visual_scenes><visual_scene id="scene0">
    <node id="sampled" name="sampled"><matrix sid="transform">1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1</matrix></node>
  </visual_scene></library_visual_scenes>
  <scene><instance_visual_scene url="#scene0"/></scene>
</COLLADA>
"""

TRANSLATE_DOCUMENT = """<?xml version="1.0" encoding="utf-8"?>
<COLLADA xmlns="http://www.collada.org/2005/11/COLLADASchema" version="1.4.1">
  <library_animations>
    <animation id="slide">
      <source id="slide-input"><float_array id="slide-input-array" count="4">0 1 2 3</float_array>
        <technique_common><accessor source="#slide-input-array" count="4"><param name="TIME" type="float"/></accessor>
        </technique_common></source>
      <source id="slide-output"><float_array id="slide-output-array" count="12">0 0 0 1 2 3 2 0 1 0 0 0</float_array>
        <technique_common><accessor source="#slide-output-array" count="4" stride="3">
          <param name="X" type="float"/><param name="Y" type="float"/><param name="Z" type="float"/></accessor>
        </technique_common></source>
      <sampler id="slide-sampler"><input semantic="INPUT" source="#slide-input"/><input semantic="OUTPUT" source="#slide-output"/></sampler>
      <channel source="#slide-sampler" target="slider/translate"/>
    </animation>
    <animation id="spin">
      <source id="spin-input"><float_array id="spin-input-array" count="2">0.5 2.5</float_array>
        <technique_common><accessor source="#spin-input-array" count="2"><param name="TIME" type="float"/></accessor>
        </technique_common></source>
      <source id="spin-output"><float_array id="spin-output-array" count="2">0 180</float_array>
        <technique_common><accessor source="#spin-output-array" count="2"><param name="ANGLE" type="float"/></accessor>
        </technique_common></source>
      <sampler id="spin-sampler"><input semantic="INPUT" source="#spin-input"/><input semantic="OUTPUT" source="#spin-output"/></sampler>
      <channel source="#spin-sampler" target="slider/rotateY.ANGLE"/>
    </animation>
  </library_animations>
  <library_visual_scenes><visual_scene id="scene0">
    <node id="slider" name="slider"><translate sid="translate">0 0 0</translate><rotate sid="rotateY">0 1 0 0</rotate></node>
  </visual_scene></library_visual_scenes>
  <scene><instance_visual_scene url="#scene0"/></scene>
</COLLADA>
"""

SKIN_TWO_JOINTS_DOCUMENT = """<?xml version="1.0" encoding="utf-8"?>
<COLLADA xmlns="http://www.collada.org/2005/11/COLLADASchema" version="1.4.1">
  <library_geometries>
    <geometry id="quad" name="quad"><mesh>
      <source id="quad-points"><float_array id="quad-points-array" count="18">0 0 0 1 0 0 1 1 0 0 2 0 1 2 0 0 1 0</float_array>
        <technique_common><accessor source="#quad-points-array" count="6" stride="3">
          <param name="X" type="float"/><param name="Y" type="float"/><param name="Z" type="float"/></accessor>
        </technique_common></source>
      <vertices id="quad-vertices"><input semantic="POSITION" source="#quad-points"/></vertices>
      <triangles count="2"><input semantic="VERTEX" source="#quad-vertices" offset="0"/><p>0 1 2 3 4 5</p></triangles>
    </mesh></geometry>
  </library_geometries>
  <library_controllers>
    <controller id="quad-skin"><skin source="#quad">
      <bind_shape_matrix>1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1</bind_shape_matrix>
      <source id="quad-joints"><Name_array id="quad-joints-array" count="2">hip knee</Name_array>
        <technique_common><accessor source="#quad-joints-array" count="2"><param name="JOINT" type="name"/></accessor>
        </technique_common></source>
      <source id="quad-binds"><float_array id="quad-binds-array" count="32">1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1
        1 0 0 0 0 1 0 -1 0 0 1 0 0 0 0 1</float_array>
        <technique_common><accessor source="#quad-binds-array" count="2" stride="16"><param name="TRANSFORM" type="float4x4"/></accessor>
        </technique_common></source>
      <source id="quad-weights"><float_array id="quad-weights-array" count="4">1 0.5 0.5 0.25</float_array>
        <technique_common><accessor source="#quad-weights-array" count="4"><param name="WEIGHT" type="float"/></accessor>
        </technique_common></source>
      <joints><input semantic="JOINT" source="#quad-joints"/><input semantic="INV_BIND_MATRIX" source="#quad-binds"/></joints>
      <vertex_weights count="6"><input semantic="JOINT" source="#quad-joints" offset="0"/>
        <input semantic="WEIGHT" source="#quad-weights" offset="1"/>
        <vcount>1 1 2 1 1 2</vcount><v>0 0 0 0 0 1 1 2 1 0 1 0 0 3 1 0</v></vertex_weights>
    </skin></controller>
  </library_controllers>
  <library_visual_scenes><visual_scene id="scene0">
    <node id="hip" sid="hip" name="hip" type="JOINT"><node id="knee" sid="knee" name="knee" type="JOINT"><translate>0 1 0</translate></node></node>
    <node id="legs" name="legs"><instance_controller url="#quad-skin"><skeleton>#hip</skeleton></instance_controller></node>
  </visual_scene></library_visual_scenes>
  <scene><instance_visual_scene url="#scene0"/></scene>
</COLLADA>
"""

MORPH_DOCUMENT = """<?xml version="1.0" encoding="utf-8"?>
<COLLADA xmlns="http://www.collada.org/2005/11/COLLADASchema" version="1.4.1">
  <library_geometries>
    <geometry id="quad" name="quad"><mesh>
      <source id="quad-points"><float_array id="quad-points-array" count="18">0 0 0 1 0 0 1 1 0 0 2 0 1 2 0 0 1 0</float_array>
        <technique_common><accessor source="#quad-points-array" count="6" stride="3">
          <param name="X" type="float"/><param name="Y" type="float"/><param name="Z" type="float"/></accessor>
        </technique_common></source>
      <vertices id="quad-vertices"><input semantic="POSITION" source="#quad-points"/></vertices>
      <triangles count="2"><input semantic="VERTEX" source="#quad-vertices" offset="0"/><p>0 1 2 3 4 5</p></triangles>
    </mesh></geometry>
    <geometry id="quad-bent" name="quad-bent"><mesh>
      <source id="bent-points"><float_array id="bent-points-array" count="18">0 0 0 1 0 0 1 1 1 0 2 1 1 2 1 0 1 1</float_array>
        <technique_common><accessor source="#bent-points-array" count="6" stride="3">
          <param name="X" type="float"/><param name="Y" type="float"/><param name="Z" type="float"/></accessor>
        </technique_common></source>
      <vertices id="bent-vertices"><input semantic="POSITION" source="#bent-points"/></vertices>
      <triangles count="2"><input semantic="VERTEX" source="#bent-vertices" offset="0"/><p>0 1 2 3 4 5</p></triangles>
    </mesh></geometry>
  </library_geometries>
  <library_controllers>
    <controller id="bend-morph"><morph source="#quad-bent" method="NORMALIZED">
      <source id="bend-targets"><IDREF_array id="bend-targets-array" count="1">quad</IDREF_array>
        <technique_common><accessor source="#bend-targets-array" count="1"><param name="MORPH_TARGET" type="IDREF"/></accessor>
        </technique_common></source>
      <source id="bend-weights"><float_array id="bend-weights-array" count="1">0.5</float_array>
        <technique_common><accessor source="#bend-weights-array" count="1"><param name="MORPH_WEIGHT" type="float"/></accessor>
        </technique_common></source>
      <targets><input semantic="MORPH_TARGET" source="#bend-targets"/><input semantic="MORPH_WEIGHT" source="#bend-weights"/></targets>
    </morph></controller>
  </library_controllers>
  <library_visual_scenes><visual_scene id="scene0">
    <node id="bend" name="bend"><instance_controller url="#bend-morph"/></node>
  </visual_scene></library_visual_scenes>
  <scene><instance_visual_scene url="#scene0"/></scene>
</COLLADA>
"""

def text_document(path, text):
    with open(path, "w", encoding="utf-8") as out:
        out.write(text)
    collada.Collada(path)


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    written = []

    def name(file_name):
        written.append(file_name)
        return os.path.join(folder, file_name)

    geometry_document(name("triangles.dae"), "triangles")
    geometry_document(name("polylist.dae"), "polylist")
    geometry_document(name("polygons.dae"), "polygons")
    geometry_document(name("textured.dae"), "triangles", "./texture.png")
    node_tree_document(name("node_tree.dae"))
    special_names_document(name("special_names.dae"))
    camera_light_document(name("camera_light.dae"))
    text_document(name("animation.dae"), ANIMATION_DOCUMENT)
    text_document(name("skin.dae"), SKIN_DOCUMENT)
    text_document(name("matrix_animation.dae"), MATRIX_DOCUMENT)
    text_document(name("translate_animation.dae"), TRANSLATE_DOCUMENT)
    text_document(name("skin_two_joints.dae"), SKIN_TWO_JOINTS_DOCUMENT)
    text_document(name("morph.dae"), MORPH_DOCUMENT)
    with open(os.path.join(folder, "node_tree.dae"), "rb") as original:
        text = original.read().decode("utf-8")
    with open(name("node_tree_utf16.dae"), "wb") as out:
        out.write(text.replace('encoding="utf-8"', 'encoding="utf-16"').encode("utf-16"))
    with open(name("node_tree_bom.dae"), "wb") as out:
        out.write(b"\xef\xbb\xbf" + text.encode("utf-8"))
    for file_name in written:
        collada.Collada(os.path.join(folder, file_name))
        print(file_name)


if __name__ == "__main__":
    main()
