#pragma once
// CReader: the library's byte-reading cursor over a buffer (position, valid size) with reads of
// bytes, little-endian numbers, NUL-terminated texts, lines, tokens and texts up to a marker.
// Every read goes through readMore() at the buffer's end, so a derived reader whose buffer is a
// window onto a stream (CInputStreamBuffer) reads whole files with the same operations.
// CCharWriteBuffer is the matching growable write buffer; CCharBufferBase owns the bytes.
//
// Reads report the end of data by their results (0, -1, false, short counts) and never throw;
// growth failures throw std::bad_alloc, and so do sizes above 0x70000000 (CheckReadSize).

#include "AllocatorClientForVector.h"
#include "DArray.h"
#include "DPtrArray.h"
#include "DString.h"
#include "DWString.h"
#include "Types.h"

class DStreamBase;
class DNarrowText;

// n > 0x70000000 throws std::bad_alloc; a negative n becomes 0.
void CheckReadSize(int64& n);
// a * c / b when a, b and c are all non-zero, else 0.
int64 Scale(int64 a, int64 b, int32 c);
int32 Scale(int32 a, int32 b, int32 c);

// The double nearest to the 80-bit extended-format number in bytes (little-endian: 64-bit
// mantissa with its explicit integer bit, then sign and 15-bit exponent). A zero exponent gives
// 0; a value too large for a double (infinities and NaNs included) gives 0 and false.
bool ExtendedToDouble(const unsigned char bytes[10], double& out);

class CCharBufferBase {
public:
    // size 0 works in 4 bytes inside the object; otherwise a heap block of at least size bytes.
    explicit CCharBufferBase(int64 size);
    // A block of size + 2 bytes from allocator (null: the heap), which also serves every later
    // growth; allocator_bad_alloc (size + 2) when it cannot be had.
    CCharBufferBase(int64 size, IAllocator* allocator);
    virtual ~CCharBufferBase();
    CCharBufferBase(const CCharBufferBase&) = delete;
    CCharBufferBase& operator=(const CCharBufferBase&) = delete;

    // Room for n bytes, the old bytes not kept and the first n zeroed; true at once when there is
    // room. std::bad_alloc when the storage cannot be had.
    bool reserve(int64 n);
    char* data() const { return data_; }
    int64 capacity() const { return capacity_; }

protected:
    // Grows the storage for a request of request bytes, keeping the old bytes (std::bad_alloc).
    void growKeeping(int64 request);

    char* data_ = nullptr;
    int64 capacity_ = 0;

private:
    void followStorage();

    AllocatorClientForVector<char> storage_;
    char inlineBytes_[4] = {};
};

class CReader : public CCharBufferBase {
public:
    explicit CReader(int64 capacity = 0);
    // Storage of capacity + 2 bytes from allocator (CCharBufferBase).
    CReader(int64 capacity, IAllocator* allocator);
    CReader(const void* data, int64 size);
    CReader& operator=(const CReader& other);

    virtual bool isValid() { return data_ != nullptr; }
    virtual void rewind() { position_ = 0; }
    virtual int32 getSize32() { return static_cast<int32>(size_); }
    virtual int64 getSize() { return size_; }
    virtual int64 getPosition() { return position_; }
    // False when p < 0 or p > size.
    virtual bool seek(int64 p);
    virtual bool canRead() { return true; }
    // Refills the buffer; a memory reader has nothing more.
    virtual bool readMore() { return false; }
    // Progress through the valid bytes in thousandths (1000 for an empty reader).
    virtual int64 getPermille();
    // Removes count bytes from start (nothing for a start outside 0..size or count <= 0), then
    // seeks to 0.
    virtual void remove(int64 start, int64 count);

    // ---- The bytes ----
    // Copies n bytes (null data or n <= 0: reset); the position is not touched. Returns n.
    int64 setData(const void* data, int64 n);
    bool copyFrom(const CReader& other);
    void reset() { position_ = size_ = 0; }
    void appendData(const void* p, int64 n);
    // Copies n bytes to offset (growing as needed); the size is not changed.
    void copyAt(int64 offset, const void* p, int64 n);
    // A NUL after the valid bytes; the size is not changed.
    void terminate();
    void clearSlack();
    // Reads n bytes of source into the buffer from its start: the bytes read.
    int64 loadFrom(CReader& source, int64 n);
    // The buffer holds n bytes from p, the position at 0; returns n.
    int64 setBytes(const void* p, int64 n);
    int64 size() const { return size_; }
    int64 position() const { return position_; }

    // ---- Reading ----
    // The next byte 0..255, 0 when no data is left.
    int readByte();
    int64 read(void* out, int64 n);
    // -1 at position 0, else steps back one byte and returns the bytes now left in the buffer.
    int64 stepBack();
    bool isAtEnd();
    void skip(int64 n);
    // Drops bytes while they are in set (a NUL byte never is).
    void skipChars(const char* set);
    // The next bytes are text; the position is not moved.
    bool startsWith(const char* text);

    int32 readInt32();
    uint32 readUInt32();
    uint16 readUInt16();
    int64 readInt64();
    bool readDouble(double& out);
    void readInt32Array(DPtrArray<int32>& out);
    void readInt32Array(DArray<int>& out);
    int64 readCString(DString& out);
    int64 readWideCString(DWString& out);
    int64 readWideCStringMax(DWString& out, int64 max);
    int64 readWideChars(DWString& out, int64 n);
    int64 readString(DString& out, int64 n);
    int64 readFixedString(DString& out, int64 n);
    // The bytes up to '\n' or '\r' (at most max), without the line end; a CR LF or LF CR pair is
    // taken whole. Returns the length.
    int64 readLine(DString& out, int64 max);
    // Appends the bytes before the next '\n' or '\r' to out, a window at a time, and consumes
    // the line end: that byte, and the next one too when it is 0, '\n' or '\r' and differs from
    // it (CR LF, LF CR; the same byte again starts the next line). False when the data ended
    // without a line end.
    bool appendLine(DString& out);
    int64 readToken(DString& out, const char* delimiters, bool skipLeading, bool skipTrailing);
    int64 readWord(DString& out);
    // 0 with the bytes before c in out (when given) and c consumed; -1 at the end, the position
    // set back.
    int readUntilChar(char c, DString* out);
    int skipToChar(char c);
    // Up to max bytes until c (kept in out): 0, or -1 when max bytes or the end came first.
    int readThroughChar(char c, int64 max, DString& out);
    int readThroughChar(char c, int64 max, DNarrowText& out);
    // Bytes appended to out until out ends with marker (kept): 0, or -1 at the end or after max
    // bytes (max <= 0: no limit).
    int readUntil(const char* marker, DString& out, int64 max);
    int readUntil(const char* marker, DNarrowText& out, int64 max);
    int readUntilNoCase(const char* marker, DString& out, int64 max);
    // max < 0: no limit.
    int readUntilBytes(const void* bytes, int count, DString& out, int64 max);
    // Reads past marker (length < 0: strlen) keeping only a sliding window: 0, or -1 at the end.
    int skipPast(const char* marker, int64 length);
    bool copyTo(DStreamBase& target, int64 from);
    bool copyAllTo(DStreamBase& target) { return copyTo(target, 0); }
    bool copyCountTo(DStreamBase& target, int64 n);
    bool copyPrefixTo(DStreamBase& target, int64 n);

protected:
    // Data at the position, refilling the buffer when it is used up.
    bool hasData() { return position_ < size_ || (readMore() && position_ < size_); }

    int64 position_ = 0;
    int64 size_ = 0;

private:
    enum class MarkerCompare { Exact, NoCase };
    template <typename Text>
    int readUntilMarker(const char* marker, int64 length, Text& out, int64 max, MarkerCompare compare);
    template <typename Text>
    int readThroughCharInto(char c, int64 max, Text& out);
};

class CCharWriteBuffer : public CReader {
public:
    explicit CCharWriteBuffer(int64 size = 0);

    int64 getSize() override { return writePosition_ > size_ ? writePosition_ : size_; }
    void remove(int64 start, int64 count) override;
    // Room for extra more bytes at the write position (doubling up to 1 MiB, then by a quarter).
    virtual void grow(int64 extra);
    virtual int64 getLength() { return writePosition_; }
    virtual void setLength(int64 n);
    virtual void setEnd(int64 n) { setLength(n); }

    // False (logged) only when no room could be made.
    bool write(const void* p, int64 n);
    void writeByte(char c);
    void writeInt16(int16 value);
    void writeInt32(int32 value);
    void writeInt64(int64 value);
    void writeCString(const char* text);
    void writeWideCString(const wchar_t* text, int64 count);
    void writeRepeated(char c, int count);
    void writeInt32Array(const DPtrArray<int32>& values);
    void writeInt32Array(const DArray<int>& values);
    void clear();

private:
    int64 writePosition_ = 0;
};
