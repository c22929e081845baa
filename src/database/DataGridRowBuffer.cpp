/*
 * BitVector keeps up to 64 bits in one inline word and allocates an array of words beyond that;
 * count decides which of the two is in use, and each member checks it. DataGridRowBuffer holds one
 * grid row. Fixed-size values are stored as raw bytes at caller-given offsets, strings and blobs
 * by index, and there is a null flag per column. It also keeps differs and ignored bits, where
 * column c lives at bit c + 1, and a state that setCellFlags can drop to Identical.
 */
#include "database/DataGridRowBuffer.h"

#include <algorithm>
#include <cstring>

// ---------------------------------------------------------------- BitVector

BitVector::BitVector(size_t size, bool value) : count(uint32_t(size))
{
    // The fill also sets the unused bits of the last word, but get and set never look past count.
    const uint64_t fill = value ? ~uint64_t(0) : 0;
    if (count > 64)
        heapWords = new uint64_t[wordCount(count)];
    std::fill_n(words(), wordCount(count), fill);
}

BitVector::BitVector(const BitVector& other) : count(other.count)
{
    if (count > 64)
    {
        heapWords = new uint64_t[wordCount(count)];
        std::copy_n(other.heapWords, wordCount(count), heapWords);
    }
    else
        inlineWord = other.inlineWord;
}

// The copy is made before the old heap words are freed by the move assignment.
BitVector& BitVector::operator=(const BitVector& other)
{
    if (this != &other)
    {
        BitVector copy(other);
        *this = std::move(copy);
    }
    return *this;
}

BitVector::BitVector(BitVector&& other) noexcept
{
    takeFrom(other);
}

BitVector& BitVector::operator=(BitVector&& other) noexcept
{
    if (this != &other)
    {
        if (count > 64)
            delete[] heapWords;
        takeFrom(other);
    }
    return *this;
}

void BitVector::takeFrom(BitVector& other) noexcept
{
    count = other.count;
    if (count > 64)
        heapWords = other.heapWords;
    else
        inlineWord = other.inlineWord;
    // Leaving other with count 0 means its destructor frees nothing.
    other.count = 0;
    other.inlineWord = 0;
}

BitVector::~BitVector()
{
    if (count > 64)
        delete[] heapWords;
}

bool BitVector::get(size_t bit) const
{
    if (bit >= count)
        return false;
    // For example, bit 70 is word 1, shift 6.
    return (words()[bit / 64] >> (bit % 64)) & 1;
}

void BitVector::set(size_t bit, bool value)
{
    if (bit >= count)
        return;
    uint64_t& word = words()[bit / 64];
    const uint64_t mask = uint64_t(1) << (bit % 64);
    word = value ? (word | mask) : (word & ~mask);
}

// ---------------------------------------------------------------- DataGridRowBuffer

namespace
{
const std::string noBytes;
}

DataGridRowBuffer::DataGridRowBuffer(size_t columnCount, RecordState state,
                                     const BitVector& differs, const BitVector& ignored)
    : state(state), countedState(state), differs(differs), ignored(ignored),
      nullFlags(columnCount, true)
{
}

DataGridRowBuffer::~DataGridRowBuffer() = default;

template <class T>
bool DataGridRowBuffer::getFixed(size_t offset, T& value) const
{
    // A read past the stored bytes returns false and leaves value untouched.
    if (offset + sizeof(T) > fixedValues.size())
        return false;
    std::memcpy(&value, fixedValues.data() + offset, sizeof(T));
    return true;
}

template <class T>
void DataGridRowBuffer::setFixed(size_t offset, T value)
{
    // Growth is zero-filled, so offsets may be set in any order. For example, setInt64(8, v) on an
    // empty row gives 16 bytes, of which the first 8 are zero.
    if (fixedValues.size() < offset + sizeof(T))
        fixedValues.resize(offset + sizeof(T), 0);
    std::memcpy(fixedValues.data() + offset, &value, sizeof(T));
}

bool DataGridRowBuffer::getInt32(size_t offset, int32_t& value) const
{
    return getFixed(offset, value);
}

bool DataGridRowBuffer::getInt64(size_t offset, int64_t& value) const
{
    return getFixed(offset, value);
}

bool DataGridRowBuffer::getFloat(size_t offset, float& value) const
{
    return getFixed(offset, value);
}

bool DataGridRowBuffer::getDouble(size_t offset, double& value) const
{
    return getFixed(offset, value);
}

void DataGridRowBuffer::setInt32(size_t offset, int32_t value)
{
    setFixed(offset, value);
}

void DataGridRowBuffer::setInt64(size_t offset, int64_t value)
{
    setFixed(offset, value);
}

void DataGridRowBuffer::setFloat(size_t offset, float value)
{
    setFixed(offset, value);
}

void DataGridRowBuffer::setDouble(size_t offset, double value)
{
    setFixed(offset, value);
}

const std::string& DataGridRowBuffer::getString(size_t index) const
{
    // A missing index returns a reference to one shared empty string.
    return index < strings.size() ? strings[index] : noBytes;
}

void DataGridRowBuffer::setString(size_t index, std::string bytes)
{
    if (strings.size() <= index)
        strings.resize(index + 1);
    strings[index] = std::move(bytes);
}

IBPP::Blob DataGridRowBuffer::getBlob(size_t index) const
{
    return index < blobs.size() ? blobs[index] : IBPP::Blob();
}

void DataGridRowBuffer::setBlob(size_t index, const IBPP::Blob& blob)
{
    if (blobs.size() <= index)
        blobs.resize(index + 1);
    blobs[index] = blob;
}

bool DataGridRowBuffer::getCellFlags(size_t column, bool& isIgnored) const
{
    // A column past the bits returns false and leaves isIgnored as it was.
    if (column + 1 >= differs.size())
        return false;
    isIgnored = ignored.get(column + 1);
    return differs.get(column + 1);
}

void DataGridRowBuffer::setCellFlags(size_t column, bool cellDiffers, bool cellIgnored)
{
    differs.set(column + 1, cellDiffers);
    ignored.set(column + 1, cellIgnored);
    // Marking a cell as differing and not ignored returns here, so state is never raised by this
    // method. Otherwise the row turns Identical only when no bit from 1 up both differs and is not
    // ignored. For example, with bits 1 and 3 differing, clearing column 0 leaves bit 3, and
    // clearing column 2 as well makes the row Identical.
    if (cellDiffers && !cellIgnored)
        return;
    for (size_t bit = 1; bit < differs.size(); ++bit)
        if (differs.get(bit) && !ignored.get(bit))
            return;
    state = RecordState::Identical;
}
