# Rebuilds the text lines of a printed job from ghostscript's txtwrite output
# (-dTextFormat=1: every character with its box), page after page. The column of a character
# is its offset from the left edge over the advance of one column; its row on the page is its
# baseline's offset from the page's first over the line pitch. Both are measured from the
# job itself: txtwrite rounds to whole points, so the pitch is the average over the page, not
# the smallest gap. Run with LC_ALL=C (characters are put together byte by byte).
# With -v pages_file=FILE, the number of lines of each page goes there, one a line.

function utf8(cp) {
  if (cp < 128) return sprintf("%c", cp)
  if (cp < 2048) return sprintf("%c%c", 192 + int(cp / 64), 128 + cp % 64)
  if (cp < 65536) {
    return sprintf("%c%c%c", 224 + int(cp / 4096), 128 + int(cp / 64) % 64, 128 + cp % 64)
  }
  return sprintf("%c%c%c%c", 240 + int(cp / 262144), 128 + int(cp / 4096) % 64,
                 128 + int(cp / 64) % 64, 128 + cp % 64)
}

function hex(text,    i, value) {
  value = 0
  for (i = 1; i <= length(text); i++) {
    value = value * 16 + index("0123456789abcdef", tolower(substr(text, i, 1))) - 1
  }
  return value
}

# Some fonts (Liberation Mono among them) name the blank and the hyphen by their no-break and
# soft forms, which txtwrite then gives back; the program printed neither.
function printed(cp) {
  if (cp == 160) return " "
  if (cp == 173) return "-"
  return utf8(cp)
}

function decode(text) {
  if (text ~ /^&#x[0-9a-fA-F]+;$/) return printed(hex(substr(text, 4, length(text) - 4)))
  if (text ~ /^&#[0-9]+;$/) return printed(substr(text, 3, length(text) - 3) + 0)
  if (text == "\302\240") return " "
  if (text == "\302\255") return "-"
  if (text == "&amp;") return "&"
  if (text == "&lt;") return "<"
  if (text == "&gt;") return ">"
  if (text == "&quot;") return "\""
  if (text == "&apos;") return "'"
  return text
}

function round(value) { return int(value + (value < 0 ? -0.5 : 0.5)) }

/<page/ { pages++ }

/<char / {
  box = $0
  sub(/.*bbox="/, "", box)
  sub(/".*/, "", box)
  split(box, corner, " ")
  character = $0
  sub(/.* c="/, "", character)
  sub(/"\/>.*/, "", character)
  n++
  page[n] = pages
  x[n] = corner[1] + 0
  y[n] = corner[2] + 0
  text[n] = decode(character)
  if (n == 1 || x[n] < left) left = x[n]
  # The baselines of each page, in the order drawn (top to bottom).
  key = pages SUBSEP y[n]
  if (!(key in seen)) {
    seen[key] = 1
    rows[pages]++
    baseline[pages, rows[pages]] = y[n]
  }
  # The longest run on one baseline measures the column.
  if (key != lastKey) { runStart = x[n]; runLength = 0 }
  lastKey = key
  runLength++
  if (runLength > longest) { longest = runLength; span = x[n] - runStart }
}

END {
  if (n == 0 || longest < 2) exit 1
  advance = span / (longest - 1)
  # The smallest gap is about one line; every gap is a whole number of lines.
  smallest = 0
  for (p = 1; p <= pages; p++) {
    for (r = 2; r <= rows[p]; r++) {
      gap = baseline[p, r] - baseline[p, r - 1]
      if (smallest == 0 || gap < smallest) smallest = gap
    }
  }
  total = 0
  lines = 0
  for (p = 1; p <= pages; p++) {
    for (r = 2; r <= rows[p]; r++) {
      gap = baseline[p, r] - baseline[p, r - 1]
      total += gap
      lines += round(gap / smallest)
    }
  }
  pitch = lines > 0 ? total / lines : 1
  for (i = 1; i <= n; i++) {
    row = round((y[i] - baseline[page[i], 1]) / pitch)
    column = round((x[i] - left) / advance)
    cell[page[i], row, column] = text[i]
    if (row > lastRow[page[i]]) lastRow[page[i]] = row
    if (column > lastColumn[page[i], row]) lastColumn[page[i], row] = column
  }
  for (p = 1; p <= pages; p++) {
    for (row = 0; row <= lastRow[p]; row++) {
      line = ""
      if ((p, row, 0) in cell || (p SUBSEP row) in lastColumn) {
        for (column = 0; column <= lastColumn[p, row]; column++) {
          line = line (((p, row, column) in cell) ? cell[p, row, column] : " ")
        }
      }
      print line
    }
    if (pages_file != "") print lastRow[p] + 1 >pages_file
  }
}
