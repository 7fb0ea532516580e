#!/usr/bin/python3
"""Object removal side by side with OpenCV's Telea inpainting and xphoto's SHIFTMAP on the same photos
and masks: speed (with the targets), thread scaling, and quality figures plus a crop image per case.

Usage: bench/compare_removal.py [BUILD_DIR [OUT_DIR]]   (defaults: build, build/removal_compare)
Installs what it needs with apt-get first (./test.sh does not). Needs removal_bench built in BUILD_DIR.
"""
import json
import os
import shutil
import subprocess
import sys
import time

from debian_packages import install_packages

PACKAGES = ["python3-opencv", "python3-numpy", "butteraugli", "mate-backgrounds"]
BACKGROUNDS = "/usr/share/backgrounds/mate"
# Photos of mate-backgrounds 1.26 (Debian 12): a grass texture, a scene with sky, sea and grass, and the
# package's only picture of 12 megapixels or more (a painting, 5640 x 3172). Each case takes the centre
# crop of its size at full resolution.
MEADOW = "nature/GreenMeadow.jpg"  # 1280 x 1024
DUNE = "nature/Dune.jpg"  # 1680 x 1050
ELEPHANTS = "abstract/Elephants_5640x3172.jpg"
SEED = 20261213


def photo_of_size(cv2, name, width, height):
    """The centre crop of width x height of the photo at full resolution, and the crop (x, y, w, h)."""
    path = os.path.join(BACKGROUNDS, name)
    image = cv2.imread(path, cv2.IMREAD_COLOR)
    if image is None:
        sys.exit("cannot read " + path + " (is mate-backgrounds installed?)")
    h, w = image.shape[:2]
    if w < width or h < height:
        sys.exit("%s is %d x %d, smaller than the case's %d x %d" % (path, w, h, width, height))
    x, y = (w - width) // 2, (h - height) // 2
    return image[y:y + height, x:x + width].copy(), (x, y, width, height)


def blob_mask(np, cv2, width, height, share, rng):
    """A random blob of about share of the photo: overlapping ellipses around the centre."""
    mask = np.zeros((height, width), np.uint8)
    target = share * width * height
    cx, cy = width // 2, height // 2
    radius = int((target / np.pi) ** 0.5 / 2)
    while cv2.countNonZero(mask) < target:
        x = int(cx + rng.normal(0, radius))
        y = int(cy + rng.normal(0, radius))
        axes = (int(rng.uniform(0.5, 1.2) * radius), int(rng.uniform(0.5, 1.2) * radius))
        cv2.ellipse(mask, (x, y), axes, rng.uniform(0, 180), 0, 360, 255, -1)
    return mask


def block_mask(np, width, height, share):
    side_x = int((share * width * height * width / height) ** 0.5)
    side_y = int(share * width * height / side_x)
    mask = np.zeros((height, width), np.uint8)
    x, y = (width - side_x) // 2, (height - side_y) // 2
    mask[y:y + side_y, x:x + side_x] = 255
    return mask


def run_ours(bench, photo_png, mask_png, out_png, threads=None, repeat=3):
    command = [bench, "--image", photo_png, "--mask", mask_png, "--out", out_png, "--repeat", str(repeat)]
    if threads:
        command += ["--threads", str(threads)]
    return json.loads(subprocess.run(command, check=True, capture_output=True, text=True).stdout)


def timed(function):
    start = time.perf_counter()
    result = function()
    return result, time.perf_counter() - start


def butteraugli(reference_png, result_png):
    output = subprocess.run(["butteraugli", reference_png, result_png], capture_output=True, text=True)
    try:
        return float(output.stdout.split()[0])
    except (IndexError, ValueError):
        return None


def gradient_ratio(np, cv2, image, mask):
    """Mean gradient magnitude inside the hole over that of a 10-pixel ring around it (blur: well below 1)."""
    grey = cv2.cvtColor(image, cv2.COLOR_BGR2GRAY).astype(np.float32)
    magnitude = cv2.magnitude(cv2.Sobel(grey, cv2.CV_32F, 1, 0), cv2.Sobel(grey, cv2.CV_32F, 0, 1))
    ring = cv2.dilate(mask, np.ones((21, 21), np.uint8)) & ~mask
    inside = magnitude[mask > 0].mean()
    around = magnitude[ring > 0].mean()
    return float(inside / around) if around > 0 else None


def side_by_side(np, cv2, images, mask, path):
    x, y, w, h = cv2.boundingRect(mask)
    x0, y0 = max(x - w // 2, 0), max(y - h // 2, 0)
    x1, y1 = min(x + w + w // 2, mask.shape[1]), min(y + h + h // 2, mask.shape[0])
    tiles = [image[y0:y1, x0:x1] for image in images]
    cv2.imwrite(path, np.hstack(tiles))


def main():
    install_packages(PACKAGES)
    import cv2
    import numpy as np

    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    out_dir = sys.argv[2] if len(sys.argv) > 2 else os.path.join(build, "removal_compare")
    bench = os.path.join(build, "bench", "removal_bench")
    if not os.access(bench, os.X_OK):
        sys.exit(bench + " is not built")
    shutil.rmtree(out_dir, ignore_errors=True)
    os.makedirs(out_dir)
    rng = np.random.default_rng(SEED)
    hardware = os.cpu_count()
    # The timings are only as good as the machine is idle: the load averages go with them.
    report = {"hardware_threads": hardware, "load_average_at_start": os.getloadavg(), "cases": []}

    cases = [("1mp_blob_2pc", MEADOW, 1000, 1000, lambda: blob_mask(np, cv2, 1000, 1000, 0.02, rng), True),
             ("1mp_block_7.5pc", DUNE, 1000, 1000, lambda: block_mask(np, 1000, 1000, 0.075), True),
             ("12mp_object_5pc", ELEPHANTS, 4000, 3000, lambda: blob_mask(np, cv2, 4000, 3000, 0.05, rng), False)]
    for name, source, width, height, make_mask, with_shiftmap in cases:
        photo, crop = photo_of_size(cv2, source, width, height)
        mask = make_mask()
        photo_png = os.path.join(out_dir, name + "_photo.png")
        mask_png = os.path.join(out_dir, name + "_mask.png")
        ours_png = os.path.join(out_dir, name + "_ours.png")
        cv2.imwrite(photo_png, photo)
        cv2.imwrite(mask_png, mask)
        case = {"name": name, "photo": source, "crop": crop, "size": [width, height],
                "marked_share": cv2.countNonZero(mask) / (width * height)}

        ours = run_ours(bench, photo_png, mask_png, ours_png)
        case["ours"] = ours
        results = {"ours": cv2.imread(ours_png, cv2.IMREAD_COLOR)}
        results["telea"], case["telea_seconds"] = timed(lambda: cv2.inpaint(photo, mask, 3, cv2.INPAINT_TELEA))
        if with_shiftmap:
            lab = cv2.cvtColor(photo, cv2.COLOR_BGR2Lab)
            valid = cv2.bitwise_not(mask)  # its mask is the opposite: non-zero = valid
            filled = np.zeros_like(lab)

            def shiftmap():
                answer = cv2.xphoto.inpaint(lab, valid, filled, cv2.xphoto.INPAINT_SHIFTMAP)
                return answer if answer is not None else filled
            lab_result, case["shiftmap_seconds"] = timed(shiftmap)
            results["shiftmap"] = cv2.cvtColor(lab_result, cv2.COLOR_Lab2BGR)
            case["speedup_over_shiftmap"] = case["shiftmap_seconds"] / ours["wall_seconds_median"]
            case["target_10x_faster_than_shiftmap"] = case["speedup_over_shiftmap"] >= 10

        case["quality"] = {}
        for method, image in results.items():
            path = os.path.join(out_dir, "%s_%s.png" % (name, method))
            cv2.imwrite(path, image)
            case["quality"][method] = {"butteraugli": butteraugli(photo_png, path),
                                       "gradient_ratio": gradient_ratio(np, cv2, image, mask)}
        marked = photo.copy()
        marked[mask > 0] = (0, 0, 255)
        side_by_side(np, cv2, [photo, marked] + list(results.values()), mask,
                     os.path.join(out_dir, name + "_side_by_side.png"))

        if width * height >= 12_000_000:
            x, y, w, h = ours["region"]
            case["run_peak_over_region_rgba"] = ours["run_peak_bytes"] / (4.0 * w * h)
            scaling = {}
            for threads in (1, 2, 4, 8):
                if threads <= hardware:
                    scaling[threads] = run_ours(bench, photo_png, mask_png, ours_png, threads)["wall_seconds_median"]
            case["wall_seconds_by_threads"] = scaling
            if hardware >= 8:
                case["target_under_1.5s_with_8_threads"] = scaling[8] < 1.5
                case["target_run_peak_under_3x_region"] = case["run_peak_over_region_rgba"] < 3
            else:
                case["targets_with_8_threads"] = "not judged: %d hardware threads" % hardware
        report["cases"].append(case)
        print(json.dumps(case), flush=True)

    report["load_average_at_end"] = os.getloadavg()
    print(json.dumps({"load_average_at_start": report["load_average_at_start"],
                      "load_average_at_end": report["load_average_at_end"]}))
    with open(os.path.join(out_dir, "report.json"), "w") as f:
        json.dump(report, f, indent=2)
    print("report and side-by-side crops (photo, marked, ours, telea, shiftmap) in " + out_dir)


if __name__ == "__main__":
    main()
