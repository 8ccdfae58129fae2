#!/usr/bin/env python3
"""Prints every cell of the active sheet of a workbook as openpyxl reads it:
   row<TAB>column<TAB>data type<TAB>number format<TAB>value
Used by the import tests to check written workbooks with another reader than ours."""

import sys

import openpyxl

sheet = openpyxl.load_workbook(sys.argv[1]).active
for row in sheet.iter_rows():
    for cell in row:
        if cell.value is not None:
            fields = (cell.row, cell.column, cell.data_type, cell.number_format, cell.value)
            print("\t".join(str(field) for field in fields))
