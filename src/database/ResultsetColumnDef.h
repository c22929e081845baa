#pragma once

#include <cstdint>

#include <wx/string.h>

#include "database/ScaledDecimal.h"
#include "ibpp.h"

class DataGridRowBuffer;
class NodeData;
class wxMBConv;

// One column of the buffered rows of a comparison: where its value lives in a row, how
// it is fetched from a statement, shown as text, parsed from an input text, and bound
// as a statement parameter. One subclass per kind of column; the row store makes them
// and owns them.
//
// fromText reads numbers with the node's decimal separator, and dates and times with
// the node's formats (a link to a master column with those of the node it takes its
// value from); a text that does not convert throws FRError and stores nothing. Texts
// go to the database in the connection character set; text that it cannot hold throws
// FRError rather than being bound as something else.

class ResultsetColumnDef
{
public:
    explicit ResultsetColumnDef(const wxString& name);
    virtual ~ResultsetColumnDef();
    ResultsetColumnDef(const ResultsetColumnDef&) = delete;
    ResultsetColumnDef& operator=(const ResultsetColumnDef&) = delete;

    // The cell text, whatever the cell's null bit says.
    virtual wxString toText(DataGridRowBuffer& row) const = 0;
    virtual void fromText(DataGridRowBuffer& row, const wxString& text, const NodeData* node) const = 0;
    // Reads an input value as fromText does; true when the column keeps fewer decimals
    // of the number the text names than it has (not counting trailing zeros), which
    // dropped then describes.
    virtual bool fromInput(DataGridRowBuffer& row, const wxString& text, const NodeData* node,
                           DroppedDecimals& dropped) const;
    // Bytes taken in the row's fixed-value area (0 for the kinds kept in lists, but for
    // the mark of the binary kinds).
    virtual unsigned getByteSize() const = 0;
    virtual unsigned getListIndex() const;
    virtual bool isNumeric() const;
    // Stores column `column` (from 1) of the statement's current row, which is not NULL.
    virtual void fetch(DataGridRowBuffer& row, int column, const IBPP::Statement& statement,
                       const wxMBConv& converter) const = 0;
    // Sets parameter `parameter` (from 1) of a prepared statement to the row's value.
    virtual void bind(DataGridRowBuffer& row, int parameter, const IBPP::Statement& statement) const = 0;
    // Whether two rows of the same store hold the same value in this column.
    virtual bool sameValue(const DataGridRowBuffer& a, const DataGridRowBuffer& b) const = 0;

    wxString getName() const { return name; }

protected:
    wxString name;
};

// Arrays and any type the comparer cannot show.
class DummyColumnDef : public ResultsetColumnDef
{
public:
    using ResultsetColumnDef::ResultsetColumnDef;
    wxString toText(DataGridRowBuffer& row) const override;
    void fromText(DataGridRowBuffer& row, const wxString& text, const NodeData* node) const override;
    unsigned getByteSize() const override { return 0; }
    void fetch(DataGridRowBuffer& row, int column, const IBPP::Statement& statement,
               const wxMBConv& converter) const override;
    void bind(DataGridRowBuffer& row, int parameter, const IBPP::Statement& statement) const override;
    bool sameValue(const DataGridRowBuffer& a, const DataGridRowBuffer& b) const override;
};

// Base of the kinds kept in the row's fixed-value area at an offset.
class FixedSizeColumnDef : public ResultsetColumnDef
{
public:
    FixedSizeColumnDef(const wxString& name, unsigned offset) : ResultsetColumnDef(name), offset(offset) {}
    unsigned getOffset() const { return offset; }

protected:
    unsigned offset;
};

// SMALLINT and INTEGER without scale. A text is read as a value of the column's own
// type: 40000 is none of a SMALLINT.
class IntegerColumnDef : public FixedSizeColumnDef
{
public:
    // lowest, highest: the range of the column's type.
    IntegerColumnDef(const wxString& name, unsigned offset, int32_t lowest = INT32_MIN,
                     int32_t highest = INT32_MAX)
        : FixedSizeColumnDef(name, offset), lowest(lowest), highest(highest) {}
    wxString toText(DataGridRowBuffer& row) const override;
    void fromText(DataGridRowBuffer& row, const wxString& text, const NodeData* node) const override;
    bool fromInput(DataGridRowBuffer& row, const wxString& text, const NodeData* node,
                   DroppedDecimals& dropped) const override;
    unsigned getByteSize() const override { return 4; }
    bool isNumeric() const override { return true; }
    void fetch(DataGridRowBuffer& row, int column, const IBPP::Statement& statement,
               const wxMBConv& converter) const override;
    void bind(DataGridRowBuffer& row, int parameter, const IBPP::Statement& statement) const override;
    bool sameValue(const DataGridRowBuffer& a, const DataGridRowBuffer& b) const override;

private:
    int32_t lowest;
    int32_t highest;
};

// BIGINT without scale.
class Int64ColumnDef : public FixedSizeColumnDef
{
public:
    using FixedSizeColumnDef::FixedSizeColumnDef;
    wxString toText(DataGridRowBuffer& row) const override;
    void fromText(DataGridRowBuffer& row, const wxString& text, const NodeData* node) const override;
    bool fromInput(DataGridRowBuffer& row, const wxString& text, const NodeData* node,
                   DroppedDecimals& dropped) const override;
    unsigned getByteSize() const override { return 8; }
    bool isNumeric() const override { return true; }
    void fetch(DataGridRowBuffer& row, int column, const IBPP::Statement& statement,
               const wxMBConv& converter) const override;
    void bind(DataGridRowBuffer& row, int parameter, const IBPP::Statement& statement) const override;
    bool sameValue(const DataGridRowBuffer& a, const DataGridRowBuffer& b) const override;
};

// DATE, kept as the layer's day number.
class DateColumnDef : public FixedSizeColumnDef
{
public:
    using FixedSizeColumnDef::FixedSizeColumnDef;
    wxString toText(DataGridRowBuffer& row) const override;
    void fromText(DataGridRowBuffer& row, const wxString& text, const NodeData* node) const override;
    unsigned getByteSize() const override { return 4; }
    void fetch(DataGridRowBuffer& row, int column, const IBPP::Statement& statement,
               const wxMBConv& converter) const override;
    void bind(DataGridRowBuffer& row, int parameter, const IBPP::Statement& statement) const override;
    bool sameValue(const DataGridRowBuffer& a, const DataGridRowBuffer& b) const override;
    // "2024-5-1"
    virtual wxString toLiteralText(DataGridRowBuffer& row) const;
};

// TIME, kept as ten-thousandths of a second since midnight.
class TimeColumnDef : public FixedSizeColumnDef
{
public:
    using FixedSizeColumnDef::FixedSizeColumnDef;
    wxString toText(DataGridRowBuffer& row) const override;
    void fromText(DataGridRowBuffer& row, const wxString& text, const NodeData* node) const override;
    unsigned getByteSize() const override { return 4; }
    void fetch(DataGridRowBuffer& row, int column, const IBPP::Statement& statement,
               const wxMBConv& converter) const override;
    void bind(DataGridRowBuffer& row, int parameter, const IBPP::Statement& statement) const override;
    bool sameValue(const DataGridRowBuffer& a, const DataGridRowBuffer& b) const override;
    // "10:20:30.250" (milliseconds)
    virtual wxString toLiteralText(DataGridRowBuffer& row) const;
};

// TIMESTAMP: the day number followed by the time number.
class TimestampColumnDef : public FixedSizeColumnDef
{
public:
    using FixedSizeColumnDef::FixedSizeColumnDef;
    wxString toText(DataGridRowBuffer& row) const override;
    void fromText(DataGridRowBuffer& row, const wxString& text, const NodeData* node) const override;
    unsigned getByteSize() const override { return 8; }
    void fetch(DataGridRowBuffer& row, int column, const IBPP::Statement& statement,
               const wxMBConv& converter) const override;
    void bind(DataGridRowBuffer& row, int parameter, const IBPP::Statement& statement) const override;
    bool sameValue(const DataGridRowBuffer& a, const DataGridRowBuffer& b) const override;
    // "2024-5-1, 10:20:30.250"
    virtual wxString toLiteralText(DataGridRowBuffer& row) const;
};

// FLOAT.
class FloatColumnDef : public FixedSizeColumnDef
{
public:
    using FixedSizeColumnDef::FixedSizeColumnDef;
    wxString toText(DataGridRowBuffer& row) const override;
    void fromText(DataGridRowBuffer& row, const wxString& text, const NodeData* node) const override;
    unsigned getByteSize() const override { return 4; }
    bool isNumeric() const override { return true; }
    void fetch(DataGridRowBuffer& row, int column, const IBPP::Statement& statement,
               const wxMBConv& converter) const override;
    void bind(DataGridRowBuffer& row, int parameter, const IBPP::Statement& statement) const override;
    bool sameValue(const DataGridRowBuffer& a, const DataGridRowBuffer& b) const override;
};

// DOUBLE PRECISION, and every column with a scale (NUMERIC, DECIMAL).
class DoubleColumnDef : public FixedSizeColumnDef
{
public:
    DoubleColumnDef(const wxString& name, unsigned offset, int16_t scale)
        : FixedSizeColumnDef(name, offset), scale(scale) {}
    wxString toText(DataGridRowBuffer& row) const override;
    void fromText(DataGridRowBuffer& row, const wxString& text, const NodeData* node) const override;
    unsigned getByteSize() const override { return 8; }
    bool isNumeric() const override { return true; }
    void fetch(DataGridRowBuffer& row, int column, const IBPP::Statement& statement,
               const wxMBConv& converter) const override;
    void bind(DataGridRowBuffer& row, int parameter, const IBPP::Statement& statement) const override;
    bool sameValue(const DataGridRowBuffer& a, const DataGridRowBuffer& b) const override;
    int16_t getScale() const { return scale; }

private:
    int16_t scale;
};

// BOOLEAN, kept as 1 or 0 in four bytes; shown as TRUE or FALSE, and read from a text
// as the engine reads one ("true" or "false" in any case).
class BooleanColumnDef : public FixedSizeColumnDef
{
public:
    using FixedSizeColumnDef::FixedSizeColumnDef;
    wxString toText(DataGridRowBuffer& row) const override;
    void fromText(DataGridRowBuffer& row, const wxString& text, const NodeData* node) const override;
    unsigned getByteSize() const override { return 4; }
    void fetch(DataGridRowBuffer& row, int column, const IBPP::Statement& statement,
               const wxMBConv& converter) const override;
    void bind(DataGridRowBuffer& row, int parameter, const IBPP::Statement& statement) const override;
    bool sameValue(const DataGridRowBuffer& a, const DataGridRowBuffer& b) const override;
};

// NUMERIC and DECIMAL stored in a SMALLINT, INTEGER or BIGINT: the stored integer
// and the scale, kept exactly (a double loses digits from about 9e11 at scale 4), so
// that showing, comparing and writing back never change a digit.
class NumericColumnDef : public FixedSizeColumnDef
{
public:
    // lowest, highest: the range of the stored integer type.
    NumericColumnDef(const wxString& name, unsigned offset, int16_t scale, int64_t lowest,
                     int64_t highest)
        : FixedSizeColumnDef(name, offset), scale(scale), lowest(lowest), highest(highest) {}
    // The exact value with scale decimals: "12345678901234.5678".
    wxString toText(DataGridRowBuffer& row) const override;
    // Rounded half away from zero at the scale, as the engine stores a longer text; a
    // number other than zero that would round to zero is refused.
    void fromText(DataGridRowBuffer& row, const wxString& text, const NodeData* node) const override;
    bool fromInput(DataGridRowBuffer& row, const wxString& text, const NodeData* node,
                   DroppedDecimals& dropped) const override;
    unsigned getByteSize() const override { return 8; }
    bool isNumeric() const override { return true; }
    void fetch(DataGridRowBuffer& row, int column, const IBPP::Statement& statement,
               const wxMBConv& converter) const override;
    // Bound as its exact decimal text, which the engine converts without loss.
    void bind(DataGridRowBuffer& row, int parameter, const IBPP::Statement& statement) const override;
    bool sameValue(const DataGridRowBuffer& a, const DataGridRowBuffer& b) const override;
    int16_t getScale() const { return scale; }

private:
    int16_t scale;
    int64_t lowest;
    int64_t highest;
};

// BLOB. The contents are read when the value is fetched, while the transaction that
// fetched it is alive, so that the cell can still be shown and written back after the
// run has committed. The row keeps the blob's bytes: a text blob (sub type 1) is shown
// decoded as a whole with the connection character set, any other blob as upper-case
// hex in blocks of 8 bytes, 32 bytes a line; either is written back byte for byte.
// A binary blob made from an input text shows that text as given: such a cell is
// marked in four bytes of the row's fixed-value area at markOffset.
class BlobColumnDef : public ResultsetColumnDef
{
public:
    BlobColumnDef(const wxString& name, unsigned stringIndex, unsigned blobIndex, bool isText,
                  unsigned markOffset = 0)
        : ResultsetColumnDef(name), stringIndex(stringIndex), blobIndex(blobIndex), isText(isText),
          markOffset(markOffset) {}
    wxString toText(DataGridRowBuffer& row) const override;
    // Keeps the bytes of the text in the connection character set, as an import would
    // write it.
    void fromText(DataGridRowBuffer& row, const wxString& text, const NodeData* node) const override;
    unsigned getByteSize() const override { return isText ? 0 : 4; }
    unsigned getListIndex() const override { return stringIndex; }
    void fetch(DataGridRowBuffer& row, int column, const IBPP::Statement& statement,
               const wxMBConv& converter) const override;
    void bind(DataGridRowBuffer& row, int parameter, const IBPP::Statement& statement) const override;
    bool sameValue(const DataGridRowBuffer& a, const DataGridRowBuffer& b) const override;
    bool isTextBlob() const { return isText; }

    // The bytes of a blob shown as hex: "0A1B..." in blocks of 8 bytes, each followed by
    // a blank, with a line break after every 32 bytes.
    static wxString hexBlock(const std::string& bytes);

private:
    // The blob's bytes, read through a handle the row still holds (a value set with
    // DataGridRowBuffer::setBlob); the handle is then dropped. May throw.
    void readPendingBlob(DataGridRowBuffer& row) const;

    unsigned stringIndex;
    unsigned blobIndex;
    bool isText;
    unsigned markOffset;
};

// CHAR and VARCHAR. The row keeps the value's bytes as the database gives them (in
// the connection character set, CHAR with its padding), shown decoded; a value of the
// character set OCTETS fetched from the table is shown as lower-case hex, one made from
// an input text as that text (marked as for BlobColumnDef). Either is bound byte for
// byte.
class StringColumnDef : public ResultsetColumnDef
{
public:
    StringColumnDef(const wxString& name, unsigned stringIndex, bool octets = false,
                    unsigned markOffset = 0)
        : ResultsetColumnDef(name), stringIndex(stringIndex), octets(octets), markOffset(markOffset) {}
    wxString toText(DataGridRowBuffer& row) const override;
    // Keeps the bytes of the text in the connection character set, as an import would
    // write it.
    void fromText(DataGridRowBuffer& row, const wxString& text, const NodeData* node) const override;
    unsigned getByteSize() const override { return octets ? 4 : 0; }
    unsigned getListIndex() const override { return stringIndex; }
    void fetch(DataGridRowBuffer& row, int column, const IBPP::Statement& statement,
               const wxMBConv& converter) const override;
    void bind(DataGridRowBuffer& row, int parameter, const IBPP::Statement& statement) const override;
    bool sameValue(const DataGridRowBuffer& a, const DataGridRowBuffer& b) const override;
    bool isOctets() const { return octets; }
    // The text with each single quote doubled.
    virtual wxString toLiteralText(DataGridRowBuffer& row) const;

    // "0aff" for the bytes 0x0A 0xFF.
    static wxString hexString(const std::string& bytes);

private:
    unsigned stringIndex;
    bool octets;
    unsigned markOffset;
};

// CHAR: the engine pads the value with blanks to the column's length in bytes (a UTF8
// CHAR(5) 'AB' arrives as 20 bytes). The padding is no part of the value: it is not
// shown, so that search, copy and column widths see 'AB'; the row keeps the bytes as
// read, and binding writes them back unchanged.
class CharColumnDef : public StringColumnDef
{
public:
    CharColumnDef(const wxString& name, unsigned stringIndex) : StringColumnDef(name, stringIndex) {}
    wxString toText(DataGridRowBuffer& row) const override;
};
