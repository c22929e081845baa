#!/bin/sh
# Lists every place in the C++ sources below the given folders that names one of the
# toolkit's own message boxes, its About box, a log call that the toolkit's log would
# show in a box of its own, or the message output that shows its text in the toolkit's
# message box; exits 1 when there is one. The program shows its boxes through
# showMessageBox, showAdvancedMessage and its own About box only: the toolkit's message
# box and About box show their text in a label that a click and a key can crash.
# Comments, strings and character literals are left out before the names are looked for.
#
#   tests/toolkit/toolkit-boxes.sh src
set -eu
names='wxMessageBox|wxMessageDialog|wxMessageOutputMessageBox|wxAboutBox|wxGenericAboutBox|wxGenericMessageDialog|wxRichMessageDialog|wxSafeShowMessage|wxInfoMessageBox|wxLogGui|wxLogWindow|wxV?Log(Error|Warning|Message|FatalError|SysError|Generic|ApiError|LastError)|LogTextAtLevel'
status=0
for folder in "$@"; do
    [ -d "$folder" ] || { echo "no folder $folder" >&2; exit 2; }
done
found=$(find "$@" -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.cc' -o -name '*.hpp' \) | sort | while read -r file; do
    awk -v file="$file" -v names="$names" '
    BEGIN { state = "code" }   # code, block (comment), string, char, raw
    {
        line = $0; out = ""; i = 1; n = length(line)
        while (i <= n) {
            c = substr(line, i, 1); two = substr(line, i, 2)
            if (state == "block") {
                if (two == "*/") { state = "code"; i += 2; out = out " " } else i++
                continue
            }
            if (state == "raw") {
                close_at = index(substr(line, i), ")" delim "\"")
                if (close_at == 0) { i = n + 1; continue }
                i += close_at + length(delim) + 1; state = "code"; out = out "\"\""
                continue
            }
            if (state == "string" || state == "char") {
                quote = (state == "string") ? "\"" : "\047"
                if (c == "\\") { i += 2; continue }
                if (c == quote) { state = "code"; out = out c }
                i++
                continue
            }
            # code
            if (two == "//") break
            if (two == "/*") { state = "block"; i += 2; continue }
            if (c == "R" && substr(line, i + 1, 1) == "\"" && (i == 1 || substr(line, i - 1, 1) !~ /[A-Za-z0-9_]/ || substr(line, i - 1, 1) ~ /[uUL8]/)) {
                open_at = index(substr(line, i + 2), "(")
                if (open_at > 0) {
                    delim = substr(line, i + 2, open_at - 1)
                    state = "raw"; out = out "\"\""; i += 2 + open_at
                    continue
                }
            }
            if (c == "\"") { state = "string"; out = out c; i++; continue }
            # a quote between digits separates them (1\0472345), else it opens a character
            if (c == "\047" && !(i > 1 && substr(line, i - 1, 1) ~ /[0-9A-Fa-f]/ && substr(line, i + 1, 1) ~ /[0-9A-Fa-f]/)) {
                state = "char"; out = out c; i++; continue
            }
            out = out c; i++
        }
        # a string or character literal does not go past its line (unless continued)
        if ((state == "string" || state == "char") && substr(line, n, 1) != "\\") state = "code"
        if (match(out, "(^|[^A-Za-z0-9_])(" names ")([^A-Za-z0-9_]|$)"))
            print file ":" NR ": " $0
    }' "$file"
done)
if [ -n "$found" ]; then
    echo "The toolkit's message box, About box or log shown in a box; use showMessageBox:"
    echo "$found"
    status=1
fi
exit $status
