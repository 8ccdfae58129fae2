/*
 * Splits XML text into offset ranges without copying it. One scanner cuts out words for callers
 * that look for keywords; the other walks a tag token by token and finds an attribute together
 * with the places an edit needs. The walk rests on two states: whether a '=' has just been read,
 * so that the next token is a value, and whether the last name was the one sought. Ranges are
 * half-open offsets into the caller's text, so they hold as long as that text is unchanged.
 */
#include "XmlDocScan.h"

namespace xmlscan {

// An empty range means that no word is left, which is how a caller's loop ends. For "charset=gbk",
// successive calls from the last end give {0,7}, {7,8} and {8,11}.
Range ReadWord(const char16_t* text, int pos, int end) {
    while (pos < end && IsSpace(text[pos])) {
        ++pos;
    }
    Range word{pos, pos};
    if (pos >= end) {
        return word;
    }
    if (IsWordStop(text[pos])) {
        word.end = pos + 1;
        return word;
    }
    while (pos < end && !IsSpace(text[pos]) && !IsWordStop(text[pos])) {
        ++pos;
    }
    word.end = pos;
    return word;
}

// Folds A to Z alone, so letters outside ASCII must match exactly.
bool EqualsAsciiNoCase(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    const auto lower = [](char16_t ch) {
        return ch >= u'A' && ch <= u'Z' ? static_cast<char16_t>(ch - u'A' + u'a') : ch;
    };
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

namespace {

bool IsNameTokenEnd(char16_t ch) {
    return IsSpace(ch) || ch == u'=' || ch == u'>' || ch == u'/' || ch == u'?';
}

bool IsValueTokenEnd(char16_t ch) {
    return IsSpace(ch) || ch == u'>';
}

} // namespace

// For the text a x="1"> scanned from 0, the result is name {2,3}, value {5,6}, replace {4,7} and
// insertAt 7. The first match wins, since the scan returns there.
AttributeScan ScanAttribute(const char16_t* text, int from, int end, std::u16string_view name,
                            bool ignoreCase) {
    AttributeScan scan;
    scan.insertAt = from;
    // The tag's closing '>' is never part of a token, even when the quotes seem open, so
    // an edit always stays inside the tag.
    const int tagEnd = end;
    if (end > from && text[end - 1] == u'>') {
        --end;
    }
    bool expectValue = false;
    bool sawTagName = false;
    // The last name token was the attribute: its '=' and value may follow.
    bool pending = false;
    int pos = from;
    while (true) {
        while (pos < end && IsSpace(text[pos])) {
            ++pos;
        }
        if (pos >= end) {
            break;
        }
        const char16_t ch = text[pos];
        Range token;
        Range whole;
        bool quoted = false;
        if (ch == u'"' || ch == u'\'') {
            quoted = true;
            int close = pos + 1;
            while (close < end && text[close] != ch) {
                ++close;
            }
            token = {pos + 1, close};
            whole = {pos, close < end ? close + 1 : end};
            // An unclosed quote runs to the end: in a x="1> the value is {5,6} and replace is
            // {4,6}.
            if (close >= end) {
                scan.unbalanced = true;
            }
        } else if (expectValue &&
                   (ch == u'>' || (ch == u'/' && pos + 1 < tagEnd && text[pos + 1] == u'>' &&
                                   IsSpace(text[pos - 1])))) {
            // "x=>" or "x= />" (an empty element): an empty value; the end of the tag stays.
            token = {pos, pos};
            whole = token;
        } else {
            // The tag's own name runs as the parser reads it, so that nothing is ever
            // inserted inside it.
            const auto isEnd = [&](char16_t c) {
                // After '=' a slash belongs to the value, as in href=/a/b; in a name it ends the
                // token.
                if (expectValue) {
                    return IsValueTokenEnd(c);
                }
                return sawTagName ? IsNameTokenEnd(c) : IsSpace(c) || c == u'/' || c == u'>';
            };
            int stop = pos;
            while (stop < end && !isEnd(text[stop])) {
                ++stop;
            }
            // A '=' or '/' standing at pos is a token of one character. A zero-length token would
            // leave pos in place and the loop would not end.
            if (stop == pos) {
                stop = pos + 1;
            }
            token = {pos, stop};
            whole = token;
        }

        if (expectValue) {
            expectValue = false;
            scan.insertAt = whole.end;
            if (pending) {
                scan.found = true;
                scan.hasValue = true;
                scan.value = token;
                scan.replace = whole;
                return scan;
            }
            // The empty value sits at the end of the tag, so nothing is left to scan.
            if (whole.Length() == 0) {
                break;
            }
            pos = whole.end;
            continue;
        }
        // A quoted string with no '=' before it is stepped over, unless it follows the sought
        // name, which then stands without a value.
        if (quoted) {
            if (pending) {
                break;
            }
            pos = whole.end;
            continue;
        }
        if (ch == u'/' || ch == u'>' || ch == u'?') {
            break;
        }
        if (token.Length() == 1 && ch == u'=') {
            expectValue = true;
            pos = whole.end;
            continue;
        }
        // Another name right after the sought one shows that it has no '='.
        if (pending) {
            break;
        }
        const std::u16string_view word(text + token.start,
                                       static_cast<std::size_t>(token.Length()));
        if (!sawTagName) {
            sawTagName = true;
        } else if (ignoreCase ? EqualsAsciiNoCase(word, name) : word == name) {
            pending = true;
            scan.name = token;
        }
        scan.insertAt = token.end;
        pos = whole.end;
    }
    if (pending && expectValue) {
        // "x=" at the end of the tag: an empty value.
        scan.found = true;
        scan.hasValue = true;
        scan.value = {pos, pos};
        scan.replace = scan.value;
        scan.insertAt = pos;
    } else if (pending) {
        // A name without '=' is its own value.
        scan.found = true;
        scan.hasValue = false;
        scan.value = scan.name;
        // An empty range after the name: text put there follows the name and removes nothing.
        scan.replace = {scan.name.end, scan.name.end};
    }
    return scan;
}

} // namespace xmlscan
