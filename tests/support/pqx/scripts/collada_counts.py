"""Loads each COLLADA document named on the command line with pycollada, an independent
implementation, and prints one line per document: its file name, its geometry count and the
count of nodes of its scene (library nodes counted at every instance).
"""
import os
import sys

import collada
from collada import scene


def count_nodes(node):
    count = 0
    for child in node.children:
        if isinstance(child, scene.Node):
            count += 1 + count_nodes(child)
        elif isinstance(child, scene.NodeNode):
            count += 1 + count_nodes(child.node)
    return count


def main():
    for path in sys.argv[1:]:
        document = collada.Collada(path, ignore=[collada.common.DaeUnsupportedError, collada.common.DaeBrokenRefError])
        nodes = 0
        if document.scene is not None:
            for node in document.scene.nodes:
                nodes += 1 + count_nodes(node)
        print(os.path.basename(path), len(document.geometries), nodes)


if __name__ == "__main__":
    main()
