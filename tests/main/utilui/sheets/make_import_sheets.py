#!/usr/bin/env python3
"""Writes the import reader's fixture workbooks beside this script: each sheet once as .xls
(python3-xlwt) and once as .xlsx (python3-openpyxl) with the same cells. Run once; the files
are committed.

  import_values.xls/.xlsx  titles in row 1, then codes, long and Chinese texts, numbers
  import_range.xls/.xlsx   ten rows from row 3, columns C to E, nothing in rows 1 and 2
  import_active.xlsx       two sheets, the second one active
"""

import pathlib

import openpyxl
import xlwt

HERE = pathlib.Path(__file__).resolve().parent

LONG_TEXT = "长" * 40 + "ABCDEFGHIJKLMNOPQRSTUVWXYZ"

VALUES = [
    ["货品代码", "品名规格(必填)", "数量", "单价"],
    ["A01", "螺丝钉 M3", 10, 2.5],
    [13800138000, LONG_TEXT, None, "abc"],
    ["B-7", "中文测试：货品（大）", 0.125, -3],
]

RANGE = [[f"r{row}", row, row * 1.5] for row in range(3, 13)]


def write_pair(name, rows, first_row=1, first_col=1):
    book = xlwt.Workbook(encoding="utf-8")
    sheet = book.add_sheet("导入")
    for r, row in enumerate(rows):
        for c, value in enumerate(row):
            if value is not None:
                sheet.write(first_row - 1 + r, first_col - 1 + c, value)
    book.save(str(HERE / f"{name}.xls"))

    workbook = openpyxl.Workbook()
    ws = workbook.active
    ws.title = "导入"
    for r, row in enumerate(rows):
        for c, value in enumerate(row):
            if value is not None:
                ws.cell(row=first_row + r, column=first_col + c, value=value)
    workbook.save(str(HERE / f"{name}.xlsx"))


def write_active():
    workbook = openpyxl.Workbook()
    first = workbook.active
    first.title = "第一"
    first["A1"] = "标题"
    first["A2"] = "first"
    second = workbook.create_sheet("第二")
    second["A1"] = "标题"
    second["A2"] = "second"
    workbook.active = 1
    workbook.save(str(HERE / "import_active.xlsx"))


if __name__ == "__main__":
    write_pair("import_values", VALUES)
    write_pair("import_range", RANGE, first_row=3, first_col=3)
    write_active()
