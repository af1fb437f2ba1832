"""Prints a workbook as JSON: sheet names, merged ranges, cell values and alignments."""
import json
import sys

import openpyxl

wb = openpyxl.load_workbook(sys.argv[1])
ws = wb.worksheets[0]
rows = [[("" if c.value is None else str(c.value)) for c in row] for row in ws.iter_rows(max_col=13)]
# Each cell's kind ("n" a number, "s" a text, "" empty) and its number format.
kinds = [[("" if c.value is None else ("n" if isinstance(c.value, (int, float)) else "s"))
          for c in row] for row in ws.iter_rows(max_col=13)]
formats = [[c.number_format for c in row] for row in ws.iter_rows(max_col=13)]
aligned = all(c.alignment.horizontal == "left" for row in ws.iter_rows(max_col=7) for c in row
              if c.value is not None)
print(json.dumps({"sheets": wb.sheetnames, "merged": sorted(str(r) for r in ws.merged_cells.ranges),
                  "rows": rows, "kinds": kinds, "formats": formats, "left": aligned},
                 ensure_ascii=False))
