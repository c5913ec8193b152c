"""Reads each DXF file named on the command line with ezdxf, an independent implementation,
audits it, and prints one line per file: its file name, the number of errors the audit found,
and the totals of point and face records of its polyface meshes.
"""
import os
import sys

import ezdxf


def main():
    for path in sys.argv[1:]:
        document = ezdxf.readfile(path)
        auditor = document.audit()
        for error in auditor.errors:
            print("error", os.path.basename(path), error.message, file=sys.stderr)
        points = 0
        faces = 0
        for polyline in document.modelspace().query("POLYLINE"):
            if not polyline.is_poly_face_mesh:
                continue
            for vertex in polyline.vertices:
                if vertex.is_face_record:
                    faces += 1
                elif vertex.is_poly_face_mesh_vertex:
                    points += 1
        print(os.path.basename(path), len(auditor.errors), points, faces)


if __name__ == "__main__":
    main()
