/*
 * Splits decoded text into records of fields, one record per successful parseRecord call. Finished
 * fields go to appendField or appendUnquoted, and consume() drops the used text, after which
 * positions count from 0 again. A call that runs out of text keeps its place in scanPosition and
 * inQualified, so the next call resumes the same field. While more text may follow, the last
 * lookAhead characters stay unscanned, so no token is judged on half of it.
 */
#include "model/CSV.h"

#include <algorithm>
#include <cwchar>

namespace
{
// A character that decoded text never holds (negative, or a noncharacter).
constexpr wchar_t noCharacter = static_cast<wchar_t>(-1);
}

CSV::CSV(const wxString& path, const wxString& charsetName, const wxString& delimiter,
         const wxString& qualifier, const wxString& recordSeparator)
    : FileLoader(path, charsetName), delimiter(delimiter.ToStdWstring()),
      qualifier(qualifier.ToStdWstring()), recordSeparator(recordSeparator.ToStdWstring())
{
    delimiterFirst = this->delimiter.empty() ? noCharacter : this->delimiter[0];
    separatorFirst = this->recordSeparator.empty() ? noCharacter : this->recordSeparator[0];
    // At least 2 so the default CRLF separator is never split, since separatorAt reads the
    // character after a CR.
    lookAhead = std::max({this->recordSeparator.size(), this->delimiter.size(),
                          this->qualifier.size(), size_t(2)});
    skipByteOrderMark();
}

// Never reads at or past len, and an empty token never matches: token "||" with len 5 and i 4
// fails on 4 + 2 > 5.
bool CSV::tokenAt(const std::wstring& token, const wchar_t* t, size_t len, size_t i)
{
    const size_t n = token.size();
    return n > 0 && i + n <= len && t[i] == token[0]
        && (n == 1 || std::wmemcmp(t + i + 1, token.data() + 1, n - 1) == 0);
}

// Without an explicit separator, LF, CR and CRLF each end a record. A CR as the last character
// counts alone, which is why parseRecord holds back the text's tail while more may come.
size_t CSV::separatorAt(const wchar_t* t, size_t len, size_t i) const
{
    if (!recordSeparator.empty())
        return tokenAt(recordSeparator, t, len, i) ? recordSeparator.size() : 0;
    if (i >= len)
        return 0;
    if (t[i] == L'\n')
        return 1;
    if (t[i] == L'\r')
        return (i + 1 < len && t[i + 1] == L'\n') ? 2 : 1;
    return 0;
}

// Keeps one of each pair of adjacent qualifiers and a lone one as text: with qualifier " the text
// a""b becomes a"b. qualifier[0] is read, so the qualifier must not be empty; the qualified branch
// reaches here only after it matched.
void CSV::appendUnquoted(Record& record, const wchar_t* t, size_t n)
{
    wxString& field = newField(record);
    const size_t q = qualifier.size();
    size_t chunk = 0;  // start of the text not yet copied
    size_t i = 0;
    while (i < n)
    {
        const wchar_t* hit = std::wmemchr(t + i, qualifier[0], n - i);
        if (!hit)
            break;
        i = hit - t;
        if (tokenAt(qualifier, t, n, i) && tokenAt(qualifier, t, n, i + q))
        {
            field.append(t + chunk, i + q - chunk);  // keep one of the two
            i += 2 * q;
            chunk = i;
        }
        else
            ++i;
    }
    field.append(t + chunk, n - chunk);
}

// Returns true with a finished record, false when it needs more text or no record is left. t and
// len are fetched again after each consume that scanning continues past.
bool CSV::parseRecord(Record& record, TextEnd end)
{
    const bool moreData = end == TextEnd::more;
    const bool endOfInput = end == TextEnd::endOfInput;
    const size_t lookBack = moreData ? lookAhead : 0;
    const size_t q = qualifier.size();
    const wchar_t* t = text();
    size_t len = textLength();

    for (;;)
    {
        if (!inQualified)
        {
            // An unqualified field: up to the next delimiter or record separator.
            size_t limit = len > lookBack ? len - lookBack : 0;
            size_t p = scanPosition;
            bool qualified = false;
            while (p < limit)
            {
                if (isSpecial(t[p]))
                {
                    // The separator is tested before the delimiter, so where both could start at p
                    // the record ends.
                    if (size_t s = separatorAt(t, len, p))
                    {
                        appendField(record, t, p);
                        consume(p + s);
                        scanPosition = 0;
                        return true;
                    }
                    if (tokenAt(delimiter, t, len, p))
                    {
                        appendField(record, t, p);
                        consume(p + delimiter.size());
                        t = text();
                        len = textLength();
                        limit = len > lookBack ? len - lookBack : 0;
                        p = 0;
                        continue;
                    }
                }
                // A qualifier opens a field only at its first character; later in an unqualified
                // field it is plain text.
                if (p == 0 && tokenAt(qualifier, t, len, 0))
                {
                    qualified = true;
                    break;
                }
                ++p;
            }
            if (!qualified)
            {
                if (moreData)
                {
                    scanPosition = p;
                    return false;
                }
                // The end of the input ends the last record.
                scanPosition = 0;
                // With the text used up and fieldCount() at 0 there is no record, so text ending
                // in a separator gives no empty last one. A TextEnd that is neither more nor
                // endOfInput finishes nothing here.
                if (!endOfInput || (len == 0 && fieldCount() == 0))
                    return false;
                appendField(record, t, len);
                consume(len);
                return true;
            }
            inQualified = true;
            scanPosition = q;
        }

        // A qualified field: up to a qualifier that a separator, a delimiter or the
        // end of the input follows. Doubled qualifiers and any other qualifier are text.
        size_t limit = moreData ? (len > q + lookBack ? len - (q + lookBack) : 0)
                                : (len >= q ? len - q + 1 : 0);
        // The limit above keeps a whole qualifier and the token after it inside the text while
        // more may come, and at the end lets a qualifier close on the last character: with len 10
        // and q 1 it is 10 at the end, 7 with lookAhead 2.
        size_t i = scanPosition;
        bool delimited = false;
        while (i < limit)
        {
            const wchar_t* hit = std::wmemchr(t + i, qualifier[0], limit - i);
            if (!hit)
            {
                i = limit;
                break;
            }
            i = hit - t;
            if (!tokenAt(qualifier, t, len, i))
            {
                ++i;
                continue;
            }
            size_t after = i + q;
            if (tokenAt(qualifier, t, len, after))
            {
                i = after + q;
                continue;
            }
            size_t s = separatorAt(t, len, after);
            if (s || (endOfInput && after == len))
            {
                // The text between the qualifiers: in "a""b", the closing qualifier is at i 5, so
                // the field is the 4 characters from 1, unquoted to a"b.
                appendUnquoted(record, t + q, i - q);
                consume(after + s);
                inQualified = false;
                scanPosition = 0;
                return true;
            }
            if (tokenAt(delimiter, t, len, after))
            {
                appendUnquoted(record, t + q, i - q);
                consume(after + delimiter.size());
                t = text();
                len = textLength();
                delimited = true;
                break;
            }
            ++i;
        }
        if (delimited)
        {
            inQualified = false;
            scanPosition = 0;
            continue;
        }
        if (!endOfInput)
        {
            scanPosition = std::max(i, q);
            return false;
        }
        // The input ended inside the field: a qualifier that is never closed has
        // folded every later line into it. That is no record of the file, and the
        // records it swallowed were never read: the pass ends short.
        stopOnUnclosedQuote();
        return false;
    }
}
