# Sourced by the script-run checks (bash): a scratch folder removed at exit, with its own home
# (so the program's settings and trays never touch the user's) and an "out" folder for what the
# run writes; and the quad the checks import, with or without texture coordinates, and a grid.
make_script_work() {
    work="$(mktemp -d)"
    trap 'rm -rf "$work"' EXIT
    export HOME="$work/home"
    mkdir -p "$HOME" "$work/out"
}

# empty_output_folder <folder>: makes the folder, empties it and prints its absolute path.
empty_output_folder() {
    mkdir -p "$1"
    local folder
    folder="$(cd "$1" && pwd)"
    rm -rf "${folder:?}"/*
    echo "$folder"
}

# write_quad <file> [textured]: one face over [-1, 1]², textured with the whole of [0, 1]².
write_quad() {
    printf 'v -1 -1 0\nv 1 -1 0\nv 1 1 0\nv -1 1 0\n' >"$1"
    if [ "${2:-}" = textured ]; then
        printf 'vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\nf 1/1 2/2 3/3 4/4\n' >>"$1"
    else
        printf 'f 1 2 3 4\n' >>"$1"
    fi
}

# write_grid <file> [n]: an n × n grid (8 × 8 when not given) over [-1, 1]² facing the camera,
# textured with the whole of [0, 1]².
write_grid() {
    awk -v n="${2:-8}" 'BEGIN {
        for (y = 0; y <= n; ++y) for (x = 0; x <= n; ++x) printf "v %g %g 0\n", 2 * x / n - 1, 2 * y / n - 1
        for (y = 0; y <= n; ++y) for (x = 0; x <= n; ++x) printf "vt %g %g\n", x / n, y / n
        for (y = 0; y < n; ++y) for (x = 0; x < n; ++x) {
            a = y * (n + 1) + x + 1; b = a + 1; c = a + n + 2; d = a + n + 1
            printf "f %d/%d %d/%d %d/%d %d/%d\n", a, a, b, b, c, c, d, d
        }
    }' >"$1"
}

# red_stroke_lines <x0> <x1> <y>: the script lines that make a paint layer "Red" in the "Diffuse"
# channel and drag the Paint Brush in red across the view from x0 to x1 at height y (view
# fractions), in 60 moves.
red_stroke_lines() {
    local x0="$1" x1="$2" y="$3"
    echo 'brush "Paint Brush"'
    echo 'newpaintlayer "Red" 8 256 "Diffuse" "png"'
    echo 'setbrushcolor 1 0 0'
    echo 'setbrushsize 0.15'
    echo "inputbutton 1 0 0 1 $x0 $y 0 1"
    awk -v a="$x0" -v b="$x1" -v y="$y" 'BEGIN { for (i = 1; i <= 60; ++i) printf "inputmove 1 0 0 1 %.5f %s 0\n", a + (b - a) * i / 60, y }'
    echo "inputbutton 0 0 0 1 $x1 $y 0 0"
}

# play_script <program> <script> <benchmark folder> [switch...]: plays the script as a benchmark
# run (the switches before it), under Xvfb when no display is set; its output goes to
# $work/stdout.txt and $work/stderr.txt, its exit status to $status.
play_script() {
    local program="$1" script="$2" folder="$3"
    shift 3
    local run=("$program" "$@" -benchmark "$script" -benchmarkfolder "$folder")
    if [ -z "${DISPLAY:-}" ]; then
        run=(xvfb-run -a -s "-screen 0 1280x1024x24" "${run[@]}")
    fi
    status=0
    "${run[@]}" >"$work/stdout.txt" 2>"$work/stderr.txt" || status=$?
}

# script_fail <reason> <benchmark folder>: says why, with the end of the run's output and what
# the run wrote, and ends the check.
script_fail() {
    echo "FAILED: $1"
    grep -v '^Failed to load template file' "$work/stdout.txt" | tail -n 40
    echo "--- stderr"; tail -n 20 "$work/stderr.txt"
    echo "--- benchmark folder"; ls -la "$2"
    exit 1
}
