#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>


#include "ibpp.h"

// The state of a compared row. The values are also the bits of the mask of states that
// a comparison keeps.
enum class RecordState : uint8_t
{
    New = 1,            // in the input file, not in the table
    Identical = 2,
    Different = 4,
    NotInInputFile = 8  // in the table only
};

inline uint8_t stateBit(RecordState state)
{
    return static_cast<uint8_t>(state);
}

// A packed vector of bits that keeps up to 64 bits without a heap block; rows carry
// three of them, and millions of rows may be kept.
class BitVector
{
public:
    BitVector() = default;
    // size bits, all set to value.
    BitVector(size_t size, bool value);
    BitVector(const BitVector& other);
    BitVector& operator=(const BitVector& other);
    BitVector(BitVector&& other) noexcept;
    BitVector& operator=(BitVector&& other) noexcept;
    ~BitVector();

    size_t size() const { return count; }
    bool empty() const { return count == 0; }
    // False for a bit beyond the size.
    bool get(size_t bit) const;
    // A bit beyond the size is ignored.
    void set(size_t bit, bool value);

private:
    // Takes other's bits, leaving it empty; this holds no heap block.
    void takeFrom(BitVector& other) noexcept;
    uint64_t* words() { return count <= 64 ? &inlineWord : heapWords; }
    const uint64_t* words() const { return count <= 64 ? &inlineWord : heapWords; }
    static size_t wordCount(size_t bits) { return (bits + 63) / 64; }

    uint32_t count = 0;
    union
    {
        uint64_t inlineWord = 0;
        uint64_t* heapWords;
    };
};

// One buffered row of a compared table: its state, its record number, the null bit of
// every cell and, for rows of a comparison with a table row, which cells differ and
// which are left out of the comparison. Fixed-size values share one byte area at the
// offsets the column definitions give; texts and blob handles sit in lists by index.
//
// Texts and binary values are kept as the bytes the database holds (a text in the
// connection character set), so that a value written back is exactly the value read,
// and a narrow text takes a quarter of the room of a wide one: the comparer may keep
// millions of rows. The column definitions decode them for display.
class DataGridRowBuffer
{
public:
    // differs: bit 0 marks the input row of a comparison, bit c + 1 a differing column c;
    // ignored: bit c + 1 marks column c as left out of the comparison. Both empty, or
    // both one bit longer than the row has columns.
    DataGridRowBuffer(size_t columnCount, RecordState state, const BitVector& differs = BitVector(),
                      const BitVector& ignored = BitVector());
    virtual ~DataGridRowBuffer();
    DataGridRowBuffer(const DataGridRowBuffer&) = delete;
    DataGridRowBuffer& operator=(const DataGridRowBuffer&) = delete;

    bool isNull(size_t column) const { return nullFlags.get(column); }
    void setNull(size_t column, bool isNull) { nullFlags.set(column, isNull); }

    // False (and value untouched) when the bytes at offset are not all present.
    bool getInt32(size_t offset, int32_t& value) const;
    bool getInt64(size_t offset, int64_t& value) const;
    bool getFloat(size_t offset, float& value) const;
    bool getDouble(size_t offset, double& value) const;
    // Grow the byte area (new bytes 0) when it is too short, then store.
    void setInt32(size_t offset, int32_t value);
    void setInt64(size_t offset, int64_t value);
    void setFloat(size_t offset, float value);
    void setDouble(size_t offset, double value);

    // The bytes of a text or binary value; empty beyond the list.
    const std::string& getString(size_t index) const;
    // Grows the list with empty entries when needed.
    void setString(size_t index, std::string bytes);

    // An empty handle beyond the list.
    IBPP::Blob getBlob(size_t index) const;
    void setBlob(size_t index, const IBPP::Blob& blob);

    RecordState getState() const { return state; }
    int32_t getRecordNumber() const { return recordNumber; }
    void setRecordNumber(int32_t number) { recordNumber = number; }
    // The state under which the row store counted the row when it was added.
    RecordState getCountedState() const { return countedState; }
    void setCountedState(RecordState s) { countedState = s; }

    bool isNew() const { return state == RecordState::New; }
    bool isIdentical() const { return state == RecordState::Identical; }
    bool isDifferent() const { return state == RecordState::Different; }
    bool isNotInInputFile() const { return state == RecordState::NotInInputFile; }
    // The input-file row of a comparison with a table row.
    bool isInputRowOfPair() const { return differs.get(0); }
    // The table row of a different pair: different, but not the input row. Once its
    // last difference is cleared it is identical, a row of its own.
    bool isTableRowOfPair() const { return isDifferent() && !isInputRowOfPair(); }
    bool hasCellFlags() const { return !differs.empty(); }

    // Whether the cell differs, and through ignored whether it is left out of the
    // comparison. Without cell flags: false, and ignored is not written.
    bool getCellFlags(size_t column, bool& ignored) const;
    // Sets both flags of a cell (column below the column count). When no differing cell
    // that counts is left, the row becomes Identical.
    void setCellFlags(size_t column, bool differs, bool ignored);

private:
    template <class T>
    bool getFixed(size_t offset, T& value) const;
    template <class T>
    void setFixed(size_t offset, T value);

    RecordState state;
    RecordState countedState;
    int32_t recordNumber = 0;
    BitVector differs;
    BitVector ignored;
    BitVector nullFlags;
    std::vector<uint8_t> fixedValues;
    std::vector<std::string> strings;
    std::vector<IBPP::Blob> blobs;
};
