#!/usr/bin/python3
"""One GrabCut pass of ours beside OpenCV's cv::grabCut (one iteration, GC_INIT_WITH_MASK) on the same
reduced picture and trimap, in one run; then the whole refinement of a 2000 x 2000 region and a tap of
radius 200. Prints the figures, the machine's load (uptime) and writes them as JSON.

Usage: bench/compare_grabcut.py [BUILD_DIR [OUT_DIR]]   (defaults: build, build/grabcut_compare)
Installs what it needs with apt-get first (./test.sh does not). Needs grabcut_refinement built in BUILD_DIR.
"""
import json
import os
import statistics
import subprocess
import sys
import time

from debian_packages import install_packages

PACKAGES = ["python3-opencv", "python3-numpy"]
REPEATS = 20


def run_ours(bench, out_dir):
    """Our benchmarks, with the reduced picture, trimap and our labels exported to out_dir."""
    result = subprocess.run([bench, "--benchmark_format=json", "--benchmark_repetitions=5",
                             "--benchmark_report_aggregates_only=true"],
                            env=dict(os.environ, MENDORA_GRABCUT_EXPORT=out_dir), capture_output=True, text=True,
                            check=True)
    figures = {}
    for entry in json.loads(result.stdout)["benchmarks"]:
        if entry.get("aggregate_name") != "median":
            continue
        if entry.get("error_occurred"):
            sys.exit(entry["run_name"] + ": " + entry.get("error_message", "failed"))
        figures[entry["run_name"]] = entry
    return figures


def run_opencv(out_dir):
    import cv2
    import numpy as np
    cv2.setNumThreads(1)  # ours runs on one thread as well
    image = cv2.imread(os.path.join(out_dir, "reduced.ppm"), cv2.IMREAD_COLOR)
    trimap = cv2.imread(os.path.join(out_dir, "trimap.pgm"), cv2.IMREAD_GRAYSCALE)
    ours = cv2.imread(os.path.join(out_dir, "labels.pgm"), cv2.IMREAD_GRAYSCALE)
    times = []
    for _ in range(REPEATS):
        mask = trimap.copy()
        bgd = np.zeros((1, 65), np.float64)
        fgd = np.zeros((1, 65), np.float64)
        start = time.perf_counter()
        cv2.grabCut(image, mask, None, bgd, fgd, 1, cv2.GC_INIT_WITH_MASK)
        times.append(time.perf_counter() - start)
    probable = trimap == cv2.GC_PR_FGD
    theirs_fg = (mask == cv2.GC_FGD) | (mask == cv2.GC_PR_FGD)
    ours_fg = (ours == cv2.GC_FGD) | (ours == cv2.GC_PR_FGD)
    return {
        "opencv_version": cv2.__version__,
        "size": [int(image.shape[1]), int(image.shape[0])],
        "opencv_ms_median": 1000 * statistics.median(times),
        "label_agreement_on_probable": float((theirs_fg == ours_fg)[probable].mean()),
        "opencv_kept_share": float(theirs_fg[probable].mean()),
    }


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    out_dir = sys.argv[2] if len(sys.argv) > 2 else os.path.join(build, "grabcut_compare")
    os.makedirs(out_dir, exist_ok=True)
    install_packages(PACKAGES)
    bench = os.path.join(build, "bench", "grabcut_refinement")
    ours = run_ours(bench, out_dir)
    opencv = run_opencv(out_dir)
    one_pass = ours["BM_GrabCutOneIteration"]
    report = {
        "uptime": subprocess.run(["uptime"], capture_output=True, text=True).stdout.strip(),
        "grab_cut_one_pass": {
            "size": opencv["size"],
            "ours_ms_median": one_pass["real_time"],
            "opencv_ms_median": opencv["opencv_ms_median"],
            "ours_over_opencv": one_pass["real_time"] / opencv["opencv_ms_median"],
            "ours_kept_share": one_pass["kept"],
            "opencv_kept_share": opencv["opencv_kept_share"],
            "label_agreement_on_probable": opencv["label_agreement_on_probable"],
            "opencv_version": opencv["opencv_version"],
        },
        "optimize_selection_2000x2000_ms": ours["BM_OptimizeSelection2000"]["real_time"],
        "optimize_selection_1000x1000_ms": ours["BM_GrabCutRefinement"]["real_time"],
        "select_object_in_area_radius_200_ms": ours["BM_SelectObjectInArea"]["real_time"],
    }
    with open(os.path.join(out_dir, "figures.json"), "w") as out:
        json.dump(report, out, indent=2)
    print(json.dumps(report, indent=2))


if __name__ == "__main__":
    main()
