#!/usr/bin/env python3
"""Builds the sample DATA folder from real draw histories (issue, blank, digits; LF; oldest
first) in the line layouts the program reads, with CR LF line ends.

usage: make_sample_data.py SOURCE_DIR TARGET_DATA_DIR
"""
import os
import sys

SSC_KEEP = 10000  # newest draws kept for the five-digit lotteries (room for updates)


def read(src, name):
    with open(os.path.join(src, name), encoding="ascii") as f:
        return [line.split() for line in f if line.strip()]


def write(target, name, lines):
    with open(os.path.join(target, name), "wb") as f:
        f.write("".join(line + "\r\n" for line in lines).encode("ascii"))


def main():
    src, target = sys.argv[1], sys.argv[2]
    os.makedirs(target, exist_ok=True)
    # 3D: the issue and the three digits as separate fields (the source has no extra fields).
    write(target, "data_3D.txt", [f"{i} {d[0]} {d[1]} {d[2]}" for i, d in read(src, "3d.txt")])
    # P3: issue and the five digits of the matching P5 draw; the first 20 rows are suspect.
    write(target, "data_P3.txt",
          [f"{i} " + " ".join(d) for i, d in read(src, "p5.txt") if int(i) >= 2004021])
    write(target, "data.txt", [f"{i} {d}" for i, d in read(src, "cqssc.txt")[-SSC_KEEP:]])
    write(target, "data_jx.txt", [f"{i} {d}" for i, d in read(src, "jxssc.txt")[-SSC_KEEP:]])
    write(target, "data_xj.txt",
          [f"{i} " + ",".join(d) for i, d in read(src, "xjssc.txt")[-SSC_KEEP:]])
    write(target, "data_ssl.txt", [])


if __name__ == "__main__":
    main()
