# Which sources of src/ can reach a pass of the window's events, read as text, for
# scripts/check-event-passes: only those are preprocessed in full and parsed. Run as
#
#   awk -v words='processEvents|...|exec' -f event-pass-reach.awk \
#       part=macros <the macros of the headers outside src/, as clang -dM writes them>... \
#       part=includes <the includes of src/: "file TAB target", target "<name>", "\"name\"" or "?"> \
#       part=code <the code of src/, as scripts/cxx-scan.awk writes it, its lines joined over continuations> \
#       part=units <the sources the build compiles, a path of src/ a line>
#
# A source can reach a pass when it, or a header of src/ it includes however deep, holds in its code
# (comments and literals passed over) one of the words; a paste (##) that may make one; a macro of a
# header outside src/ that may make one; or an include this reading cannot follow. A paste may make a
# word unless its first piece is written in the macro, not a parameter, and begins no word (set##name
# makes set...). A macro of a header outside src/ may make a word when its replacement holds one, such
# a paste, or such a macro. The paths are those of the tree, relative to it.
#
# Prints "unit TAB <line of the unit in part units>" for each source that can reach a pass, and
# "refused TAB file:line: why" for a line directive (#line, or a line marker # <number>) in src/: it
# tells the compiler the code stands in another file, which the check would then pass over.
BEGIN {
    FS = "\t"
    nwords = split(words, word, "|")
    identifier = "[A-Za-z_][A-Za-z0-9_]*"
    wordPattern = "(^|[^A-Za-z0-9_])(" words ")([^A-Za-z0-9_]|$)"
}

# The parameters of a macro defined by `text` (from its name on), as " a b __VA_ARGS__ ".
function parameters_of(text,    list) {
    if (!match(text, "^" identifier "\\([^)]*\\)"))
        return " "
    list = substr(text, RSTART, RLENGTH)
    sub(/^[^(]*\(/, "", list)
    sub(/\)$/, "", list)
    gsub(/\.\.\./, "__VA_ARGS__", list)
    gsub(/[, \t]+/, " ", list)
    return " " list " __VA_ARGS__ __VA_OPT__ "
}

# Whether a paste of the macro `text` (from its name on) may make a word.
function pastes_a_word(text,    params, pieces, piece, k, w, left) {
    params = parameters_of(text)
    pieces = split(text, piece, "##")
    for (k = 1; k < pieces; ++k) {
        left = piece[k]
        sub(/[ \t]+$/, "", left)
        # The first piece of a chain of pastes decides how the name it makes begins.
        if (k > 1 && left ~ /^[ \t]*[A-Za-z0-9_.]*$/)
            continue
        if (!match(left, /[A-Za-z0-9_.]+$/))
            return 1
        left = substr(left, RSTART)
        if (left ~ /^[.0-9]/)
            continue
        if (index(params, " " left " "))
            return 1
        for (w = 1; w <= nwords; ++w)
            if (index(word[w], left) == 1)
                return 1
    }
    return 0
}

# The code of a #define line from the macro's name on, or "".
function defined(code) {
    if (!match(code, /^[ \t]*#[ \t]*define[ \t]+/))
        return ""
    return substr(code, RLENGTH + 1)
}

# Whether `code` names a word, pastes one, or uses a macro of the headers outside src/ that may.
function may_reach(code,    text, rest) {
    if (code ~ wordPattern)
        return 1
    text = defined(code)
    if (text != "" && index(text, "##") && pastes_a_word(text))
        return 1
    rest = code
    while (match(rest, identifier)) {
        if (substr(rest, RSTART, RLENGTH) in outsideReaching) {
            if (RSTART == 1 || substr(rest, RSTART - 1, 1) !~ /[0-9.]/)
                return 1
        }
        rest = substr(rest, RSTART + RLENGTH)
    }
    return 0
}

# A path with its "." and ".." steps taken.
function normal(path,    n, step, k, out, depth, kept) {
    n = split(path, step, "/")
    depth = 0
    for (k = 1; k <= n; ++k) {
        if (step[k] == "." || step[k] == "")
            continue
        if (step[k] == "..") {
            if (depth > 0)
                --depth
            continue
        }
        kept[++depth] = step[k]
    }
    out = ""
    for (k = 1; k <= depth; ++k)
        out = out (k > 1 ? "/" : "") kept[k]
    return out
}

# The file of src/ an include of `file` names, or "" when it names none.
function included(file, target,    name, candidate) {
    name = substr(target, 2, length(target) - 2)
    if (substr(target, 1, 1) == "\"") {
        candidate = normal(file "/../" name)
        if (candidate in known)
            return candidate
    }
    candidate = normal("src/" name)
    return candidate in known ? candidate : ""
}

part == "macros" && /^#define / {
    text = substr($0, 9)
    match(text, identifier)
    name = substr(text, 1, RLENGTH)
    macro[name] = macro[name] "\n" text
    next
}

part == "includes" {
    known[$1] = 1
    if ($2 == "?")
        reach[$1] = 1
    else
        pendingInclude[++pendingIncludes] = $1 "\t" $2
    next
}

part == "code" {
    if (!macrosWeighed) {
        weigh_outside_macros()
        macrosWeighed = 1
    }
    if ($3 != "code")
        next
    known[$1] = 1
    if ($4 ~ /^[ \t]*#[ \t]*(line([^A-Za-z0-9_]|$)|[0-9])/)
        printf "refused\t%s:%d: a line directive, which tells the compiler the code stands in another file: src/ holds none, so that this check sees every line where it stands\n", $1, $2
    if (!reach[$1] && may_reach($4))
        reach[$1] = 1
    next
}

part == "units" {
    if (!includesFollowed) {
        follow_includes()
        includesFollowed = 1
    }
    if (reach[$0])
        printf "unit\t%d\n", FNR
    next
}

# A file reaches a pass when a file it includes does.
function follow_includes(    k, n, target, pair, from, to, found) {
    for (k = 1; k <= pendingIncludes; ++k) {
        split(pendingInclude[k], pair, "\t")
        target = included(pair[1], pair[2])
        if (target != "") {
            from[++n] = pair[1]
            to[n] = target
        }
    }
    do {
        found = 0
        for (k = 1; k <= n; ++k) {
            if (reach[to[k]] && !reach[from[k]]) {
                reach[from[k]] = 1
                found = 1
            }
        }
    } while (found)
}

# The macros of the headers outside src/ that may make a word: those whose replacement holds one or
# a paste that may, then those that use such a macro, until no more are found.
function weigh_outside_macros(    name, text, found, rest, id, lines, k, n) {
    for (name in macro) {
        n = split(substr(macro[name], 2), lines, "\n")
        for (k = 1; k <= n; ++k) {
            text = lines[k]
            if (text ~ wordPattern || (index(text, "##") && pastes_a_word(text)))
                outsideReaching[name] = 1
        }
    }
    do {
        found = 0
        for (name in macro) {
            if (name in outsideReaching)
                continue
            rest = macro[name]
            while (match(rest, identifier)) {
                id = substr(rest, RSTART, RLENGTH)
                if (id in outsideReaching) {
                    outsideReaching[name] = 1
                    found = 1
                    break
                }
                rest = substr(rest, RSTART + RLENGTH)
            }
        }
    } while (found)
}
