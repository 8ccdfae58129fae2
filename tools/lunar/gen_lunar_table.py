#!/usr/bin/env python3
"""Generates main/controls/LunarTable.cpp: the packed Chinese lunar-year table.

New moons follow Meeus, Astronomical Algorithms, ch. 49 (with the planetary terms); the
Sun's apparent longitude follows a truncated VSOP87 (Meeus, appendix III) with nutation
and aberration; Delta T follows the Espenak-Meeus polynomials. Days are counted in
China Standard Time (UTC+8). The months follow the modern rules: a month starts on the
day of its new moon, the month holding the winter solstice is month 11, and in a
solstice-to-solstice span of 13 months the first month without a major solar term is
the leap month.

Usage: gen_lunar_table.py [output.cpp]   (prints the new-year dates with --newyears)
"""

import math
import sys

FIRST_YEAR = 1921
LAST_YEAR = 2100


def deg(x):
    return math.radians(x)


def julian_day(year, month, day):
    """JD at 0h UT of a Gregorian date; day may carry a fraction."""
    if month <= 2:
        year -= 1
        month += 12
    a = year // 100
    b = 2 - a + a // 4
    return math.floor(365.25 * (year + 4716)) + math.floor(30.6001 * (month + 1)) + day + b - 1524.5


def gregorian(jd):
    """Gregorian (year, month, day) of the civil day holding jd."""
    z = math.floor(jd + 0.5)
    alpha = math.floor((z - 1867216.25) / 36524.25)
    a = z + 1 + alpha - alpha // 4
    b = a + 1524
    c = math.floor((b - 122.1) / 365.25)
    d = math.floor(365.25 * c)
    e = math.floor((b - d) / 30.6001)
    day = b - d - math.floor(30.6001 * e)
    month = e - 1 if e < 14 else e - 13
    year = c - 4716 if month > 2 else c - 4715
    return int(year), int(month), int(day)


def delta_t(year):
    """TT - UT in seconds (Espenak and Meeus)."""
    y = year
    if y < 1941:
        t = y - 1920
        return 21.20 + 0.84493 * t - 0.076100 * t**2 + 0.0020936 * t**3
    if y < 1961:
        t = y - 1950
        return 29.07 + 0.407 * t - t**2 / 233 + t**3 / 2547
    if y < 1986:
        t = y - 1975
        return 45.45 + 1.067 * t - t**2 / 260 - t**3 / 718
    if y < 2005:
        t = y - 2000
        return (63.86 + 0.3345 * t - 0.060374 * t**2 + 0.0017275 * t**3
                + 0.000651814 * t**4 + 0.00002373599 * t**5)
    if y < 2050:
        t = y - 2000
        return 62.92 + 0.32217 * t + 0.005589 * t**2
    u = (y - 1820) / 100
    return -20 + 32 * u * u - 0.5628 * (2150 - y)


def tt_to_cst_day(jde):
    """Civil day number (JD of noon) in UTC+8 of a TT instant."""
    year = 2000 + (jde - 2451545.0) / 365.25
    jd_ut = jde - delta_t(year) / 86400.0
    return math.floor(jd_ut + 8 / 24 + 0.5)


def new_moon(k):
    """JDE (TT) of the new moon of lunation k (k = 0 near 2000-01-06)."""
    t = k / 1236.85
    jde = (2451550.09766 + 29.530588861 * k + 0.00015437 * t**2 - 0.000000150 * t**3
           + 0.00000000073 * t**4)
    e = 1 - 0.002516 * t - 0.0000074 * t**2
    m = deg(2.5534 + 29.10535670 * k - 0.0000014 * t**2 - 0.00000011 * t**3)
    mp = deg(201.5643 + 385.81693528 * k + 0.0107582 * t**2 + 0.00001238 * t**3
             - 0.000000058 * t**4)
    f = deg(160.7108 + 390.67050284 * k - 0.0016118 * t**2 - 0.00000227 * t**3
            + 0.000000011 * t**4)
    om = deg(124.7746 - 1.56375588 * k + 0.0020672 * t**2 + 0.00000215 * t**3)
    s = math.sin
    corr = (-0.40720 * s(mp) + 0.17241 * e * s(m) + 0.01608 * s(2 * mp) + 0.01039 * s(2 * f)
            + 0.00739 * e * s(mp - m) - 0.00514 * e * s(mp + m) + 0.00208 * e * e * s(2 * m)
            - 0.00111 * s(mp - 2 * f) - 0.00057 * s(mp + 2 * f) + 0.00056 * e * s(2 * mp + m)
            - 0.00042 * s(3 * mp) + 0.00042 * e * s(m + 2 * f) + 0.00038 * e * s(m - 2 * f)
            - 0.00024 * e * s(2 * mp - m) - 0.00017 * s(om) - 0.00007 * s(mp + 2 * m)
            + 0.00004 * s(2 * mp - 2 * f) + 0.00004 * s(3 * m) + 0.00003 * s(mp + m - 2 * f)
            + 0.00003 * s(2 * mp + 2 * f) - 0.00003 * s(mp + m + 2 * f)
            + 0.00003 * s(mp - m + 2 * f) - 0.00002 * s(mp - m - 2 * f)
            - 0.00002 * s(3 * mp + m) + 0.00002 * s(4 * mp))
    planetary = [
        (325, 299.77, 0.107408, -0.009173), (165, 251.88, 0.016321, 0),
        (164, 251.83, 26.651886, 0), (126, 349.42, 36.412478, 0),
        (110, 84.66, 18.206239, 0), (62, 141.74, 53.303771, 0),
        (60, 207.14, 2.453732, 0), (56, 154.84, 7.306860, 0),
        (47, 34.52, 27.261239, 0), (42, 207.19, 0.121824, 0),
        (40, 291.34, 1.844379, 0), (37, 161.72, 24.198154, 0),
        (35, 239.56, 25.513099, 0), (23, 331.55, 3.592518, 0),
    ]
    for coeff, a0, a1, a2 in planetary:
        corr += coeff * 1e-6 * s(deg(a0 + a1 * k + a2 * t * t))
    return jde + corr


# Earth's heliocentric longitude, VSOP87 truncated (amplitudes 1e-8 rad, Meeus app. III).
L_TERMS = [
    [(175347046, 0, 0), (3341656, 4.6692568, 6283.0758500), (34894, 4.62610, 12566.15170),
     (3497, 2.7441, 5753.3849), (3418, 2.8289, 3.5231), (3136, 3.6277, 77713.7715),
     (2676, 4.4181, 7860.4194), (2343, 6.1352, 3930.2097), (1324, 0.7425, 11506.7698),
     (1273, 2.0371, 529.6910), (1199, 1.1096, 1577.3435), (990, 5.233, 5884.927),
     (902, 2.045, 26.298), (857, 3.508, 398.149), (780, 1.179, 5223.694),
     (753, 2.533, 5507.553), (505, 4.583, 18849.228), (492, 4.205, 775.523),
     (357, 2.920, 0.067), (317, 5.849, 11790.629), (284, 1.899, 796.298),
     (271, 0.315, 10977.079), (243, 0.345, 5486.778), (206, 4.806, 2544.314),
     (205, 1.869, 5573.143), (202, 2.458, 6069.777), (156, 0.833, 213.299),
     (132, 3.411, 2942.463), (126, 1.083, 20.775), (115, 0.645, 0.980),
     (103, 0.636, 4694.003), (102, 0.976, 15720.839), (102, 4.267, 7.114),
     (99, 6.21, 2146.17), (98, 0.68, 155.42), (86, 5.98, 161000.69), (85, 1.30, 6275.96),
     (85, 3.67, 71430.70), (80, 1.81, 17260.15), (79, 3.04, 12036.46), (75, 1.76, 5088.63),
     (74, 3.50, 3154.69), (74, 4.68, 801.82), (70, 0.83, 9437.76), (62, 3.98, 8827.39),
     (61, 1.82, 7084.90), (57, 2.78, 6286.60), (56, 4.39, 14143.50), (56, 3.47, 6279.55),
     (52, 0.19, 12139.55), (52, 1.33, 1748.02), (51, 0.28, 5856.48), (49, 0.49, 1194.45),
     (41, 5.37, 8429.24), (41, 2.40, 19651.05), (39, 6.17, 10447.39), (37, 6.04, 10213.29),
     (37, 2.57, 1059.38), (36, 1.71, 2352.87), (36, 1.78, 6812.77), (33, 0.59, 17789.85),
     (30, 0.44, 83996.85), (30, 2.74, 1349.87), (25, 3.16, 4690.48)],
    [(628331966747, 0, 0), (206059, 2.678235, 6283.075850), (4303, 2.6351, 12566.1517),
     (425, 1.590, 3.523), (119, 5.796, 26.298), (109, 2.966, 1577.344), (93, 2.59, 18849.23),
     (72, 1.14, 529.69), (68, 1.87, 398.15), (67, 4.41, 5507.55), (59, 2.89, 5223.69),
     (56, 2.17, 155.42), (45, 0.40, 796.30), (36, 0.47, 775.52), (29, 2.65, 7.11),
     (21, 5.34, 0.98), (19, 1.85, 5486.78), (19, 4.97, 213.30), (17, 2.99, 6275.96),
     (16, 0.03, 2544.31), (16, 1.43, 2146.17), (15, 1.21, 10977.08), (12, 2.83, 1748.02),
     (12, 3.26, 5088.63), (12, 5.27, 1194.45), (12, 2.08, 4694.00), (11, 0.77, 553.57),
     (10, 1.30, 6286.60), (10, 4.24, 1349.87), (9, 2.70, 242.73), (9, 5.64, 951.72),
     (8, 5.30, 2352.87), (6, 2.65, 9437.76), (6, 4.67, 4690.48)],
    [(52919, 0, 0), (8720, 1.0721, 6283.0758), (309, 0.867, 12566.152), (27, 0.05, 3.52),
     (16, 5.19, 26.30), (16, 3.68, 155.42), (10, 0.76, 18849.23), (9, 2.06, 77713.77),
     (7, 0.83, 775.52), (5, 4.66, 1577.34), (4, 1.03, 7.11), (4, 3.44, 5573.14),
     (3, 5.14, 796.30), (3, 6.05, 5507.55), (3, 1.19, 242.73), (3, 6.12, 529.69),
     (3, 0.31, 398.15), (3, 2.28, 553.57), (2, 4.38, 5223.69), (2, 3.75, 0.98)],
    [(289, 5.844, 6283.076), (35, 0, 0), (17, 5.49, 12566.15), (3, 5.20, 155.42),
     (1, 4.72, 3.52), (1, 5.30, 18849.23), (1, 5.97, 242.73)],
    [(114, 3.142, 0), (8, 4.13, 6283.08), (1, 3.84, 12566.15)],
    [(1, 3.14, 0)],
]


def sun_longitude(jde):
    """Apparent geocentric longitude of the Sun in degrees at a TT instant."""
    tau = (jde - 2451545.0) / 365250.0
    total = 0.0
    for power, terms in enumerate(L_TERMS):
        total += sum(a * math.cos(b + c * tau) for a, b, c in terms) * tau**power
    lon = math.degrees(total / 1e8) + 180.0
    t = tau * 10
    omega = deg(125.04452 - 1934.136261 * t)
    ls = deg(280.4665 + 36000.7698 * t)
    lm = deg(218.3165 + 481267.8813 * t)
    nutation = (-17.20 * math.sin(omega) - 1.32 * math.sin(2 * ls) - 0.23 * math.sin(2 * lm)
                + 0.21 * math.sin(2 * omega))
    lon += (-0.09033 + nutation - 20.4898) / 3600.0
    return lon % 360.0


def solar_term(year, angle):
    """JDE of the moment the Sun reaches the longitude angle in the given year."""
    # Rough start: the March equinox near 20 March, 365.2422/360 days per degree.
    jde = julian_day(year, 3, 20.5) + ((angle - 0) % 360) * 365.2422 / 360.0
    for _ in range(50):
        diff = (angle - sun_longitude(jde) + 180.0) % 360.0 - 180.0
        jde += diff * 365.2422 / 360.0
        if abs(diff) < 1e-7:
            break
    return jde


def winter_solstice_day(year):
    return tt_to_cst_day(solar_term(year, 270.0))


def new_moon_days(first_year, last_year):
    """CST day numbers of every new moon from before first_year to after last_year."""
    k = math.floor((first_year - 1 - 2000) * 12.3685) - 2
    days = []
    last = julian_day(last_year + 2, 3, 1)
    while True:
        jde = new_moon(k)
        if jde > last:
            break
        days.append(tt_to_cst_day(jde))
        k += 1
    return days


def major_term_days(first_year, last_year):
    """CST day numbers of the major solar terms (longitudes 0, 30, ..., 330)."""
    days = []
    for year in range(first_year - 1, last_year + 3):
        for angle in range(0, 360, 30):
            days.append(tt_to_cst_day(solar_term(year, angle)))
    return sorted(days)


def build_months():
    """(start day, number, leap) of every lunar month between the solstices around the span."""
    moons = new_moon_days(FIRST_YEAR, LAST_YEAR)
    terms = major_term_days(FIRST_YEAR, LAST_YEAR)
    months = []
    for year in range(FIRST_YEAR - 1, LAST_YEAR + 1):
        ws0 = winter_solstice_day(year)
        ws1 = winter_solstice_day(year + 1)
        # Month 11 holds the solstice: its start is the last new moon on or before it.
        start = max(i for i, d in enumerate(moons) if d <= ws0)
        end = max(i for i, d in enumerate(moons) if d <= ws1)
        count = end - start
        leap_index = -1
        if count == 13:
            for i in range(start, end):
                if not any(moons[i] <= t < moons[i + 1] for t in terms):
                    leap_index = i
                    break
            assert leap_index >= 0, year
        else:
            assert count == 12, (year, count)
        number = 11
        for i in range(start, end):
            leap = i == leap_index
            if i > start and not leap:
                number = number % 12 + 1
            months.append((moons[i], moons[i + 1], number, leap))
    return months


def build_table():
    months = build_months()
    years = {}
    year = None
    for start, end, number, leap in months:
        if number == 1 and not leap:
            year = gregorian(start)[0]
            years[year] = []
        if year is not None:
            years[year].append((start, end, number, leap))
    table = []
    for y in range(FIRST_YEAR, LAST_YEAR + 1):
        entry = 0
        leap_after = 0
        for start, end, number, leap in years[y]:
            length = end - start
            assert length in (29, 30)
            entry = (entry << 1) | (1 if length == 30 else 0)
            if leap:
                leap_after = number
        assert len(years[y]) == (13 if leap_after else 12), y
        entry |= leap_after << 16
        table.append((y, entry, gregorian(years[y][0][0])))
    return table


def write_cpp(path, table):
    lines = [
        "// Generated by tools/lunar/gen_lunar_table.py; do not edit.",
        "",
        '#include "LunarCalendar.h"',
        "",
        "// One entry per lunar year from LUNAR_FIRST_YEAR: the month lengths from the first",
        "// month in the highest used bit down to bit 0 (1 = 30 days), and in a 13-month year",
        "// the month the leap month follows in bits 16 and up.",
        "// clang-format off",
        "const int32_t LunarYearTable[LUNAR_YEAR_COUNT] = {",
    ]
    row = []
    for i, (_, entry, _) in enumerate(table):
        row.append("0x%05X," % entry)
        if len(row) == 8 or i == len(table) - 1:
            lines.append("    " + " ".join(row))
            row = []
    lines.append("};")
    lines.append("// clang-format on")
    with open(path, "w", encoding="utf-8") as out:
        out.write("\n".join(lines) + "\n")


def main():
    table = build_table()
    if "--newyears" in sys.argv:
        for y, entry, (gy, gm, gd) in table:
            print("%d-%02d-%02d 0x%05X" % (gy, gm, gd, entry))
        return
    out = sys.argv[1] if len(sys.argv) > 1 else "main/controls/LunarTable.cpp"
    write_cpp(out, table)


if __name__ == "__main__":
    main()
