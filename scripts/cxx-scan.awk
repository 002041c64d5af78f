# Reads C++ sources as the compiler reads their comments and literals, for the checks that look at
# the code alone or at the texts of its string literals (check-layers, check-switches). Run it as
# `awk -f scripts/cxx-scan.awk <file>...`; it prints one record a line, its fields apart by tabs:
#
#   <file> TAB <line> TAB code TAB <the line's code>
#       for every line: comments left out (a /* */ comment leaves a blank), each string literal
#       written as "" and each character literal as '', tabs as blanks.
#   <file> TAB <line> TAB string TAB <text>
#       for every string literal, at the line where it begins: its text between the quotes as
#       written, escapes and all; literals that C++ joins (written side by side, also over lines)
#       as one text. A tab is written \t, and a raw string's text as an ordinary literal would
#       write it: a line break as \n and a backslash as \\. So no field holds a tab.
#
# Passed over as the compiler passes them: a // or /* */ comment, character literals ('"', u8'x'),
# digit separators (1'000), and the prefixes of literals (u8"…", L'…', R"tag(…)tag"). A
# preprocessor line ends the literals before it, and those on it (whose records follow the line's
# code). A // comment goes on over a line that ends in a backslash.
BEGIN {
    quote = sprintf("%c", 39)
    numberPattern = "^[.]?[0-9]([0-9A-Za-z_.]|" quote "[0-9A-Za-z_]|[eEpP][-+])*"
}

# The text of a raw string as an ordinary literal writes it.
function escaped(text) {
    gsub(/\\/, "\\\\", text)
    gsub(/\t/, "\\t", text)
    return text
}

# The literal read last, once no literal joins it.
function literal_ends() {
    if (pending)
        printf "%s\t%d\tstring\t%s\n", literalFile, literalLine, literal
    pending = 0
}

# A literal begins here, or goes on from the one before it.
function literal_begins() {
    if (!pending) {
        literal = ""
        literalFile = FILENAME
        literalLine = FNR
    }
    pending = 0
}

FNR == 1 {
    literal_ends()
    inComment = 0
    lineComment = 0
    rawEnd = ""
}

{
    line = $0
    if (lineComment) {
        lineComment = line ~ /\\$/
        printf "%s\t%d\tcode\t\n", FILENAME, FNR
        next
    }
    n = length(line)
    code = ""
    i = 1
    directive = !inComment && rawEnd == "" && line ~ /^[[:space:]]*#/
    if (directive)
        literal_ends()
    while (i <= n) {
        rest = substr(line, i)
        if (inComment) {
            j = index(rest, "*/")
            if (j == 0)
                break
            inComment = 0
            i += j + 1
            continue
        }
        if (rawEnd != "") {
            j = index(rest, rawEnd)
            if (j == 0) {
                literal = literal escaped(rest) "\\n"
                break
            }
            literal = literal escaped(substr(rest, 1, j - 1))
            i += j - 1 + length(rawEnd)
            rawEnd = ""
            pending = 1
            code = code "\"\""
            continue
        }
        c = substr(rest, 1, 1)
        if (c ~ /[[:space:]]/) {
            code = code " "
            ++i
        } else if (substr(rest, 1, 2) == "//") {
            lineComment = line ~ /\\$/
            break
        } else if (substr(rest, 1, 2) == "/*") {
            inComment = 1
            code = code " "
            i += 2
        } else if (c == "\"") {
            literal_begins()
            for (++i; i <= n; ++i) {
                c = substr(line, i, 1)
                if (c == "\"")
                    break
                if (c == "\\") {
                    literal = literal substr(line, i, 2)
                    ++i
                } else {
                    literal = literal (c == "\t" ? "\\t" : c)
                }
            }
            ++i
            pending = 1
            code = code "\"\""
        } else if (match(rest, /^(u8|u|U|L)?R"[^(]*\(/)) {
            literal_begins()
            rawEnd = ")" substr(rest, index(rest, "\"") + 1, RLENGTH - index(rest, "\"") - 1) "\""
            i += RLENGTH
        } else if (match(rest, /^(u8|u|U|L)["\047]/)) {
            i += RLENGTH - 1
        } else if (c == quote) {
            literal_ends()
            for (++i; i <= n; ++i) {
                c = substr(line, i, 1)
                if (c == quote)
                    break
                if (c == "\\")
                    ++i
            }
            ++i
            code = code quote quote
        } else if (match(rest, numberPattern) || match(rest, /^[A-Za-z_][A-Za-z0-9_]*/)) {
            literal_ends()
            code = code substr(rest, 1, RLENGTH)
            i += RLENGTH
        } else {
            literal_ends()
            code = code c
            ++i
        }
    }
    printf "%s\t%d\tcode\t%s\n", FILENAME, FNR, code
    if (directive)
        literal_ends()
}

END { literal_ends() }
