"""Times scipy's savgol_filter(y, 7, 2) and find_peaks on the intensities of the file argv[1] (one
value a line, written by bench/smoothing_peaks) and writes the best time per call of each, in
seconds, to the file argv[2]. find_peaks takes the same height threshold (2 % of the strongest)
and minimum distance (3 steps) as the second-derivative search."""
import sys
import timeit

import numpy as np
from scipy.signal import find_peaks, savgol_filter

y = np.loadtxt(sys.argv[1])
height = 0.02 * y.max()


def best(call):
    timer = timeit.Timer(call)
    number, _ = timer.autorange()
    return min(timer.repeat(repeat=7, number=number)) / number


with open(sys.argv[2], "w") as out:
    out.write("savgol_filter %.9g\n" % best(lambda: savgol_filter(y, 7, 2)))
    out.write("find_peaks %.9g\n" % best(lambda: find_peaks(y, height=height, distance=3)))
