#pragma once
// A text collected bit by bit in a buffer larger than its content, grown by whole chunks,
// so an addition writes in place instead of copying the whole text.
#include <QString>
#include <QStringView>

class cStringBuilder {
public:
    static constexpr int DefaultChunkSize = 8192;

    // Counts are in 16-bit characters.
    qsizetype Length() const { return length_; }
    qsizetype Capacity() const { return buffer_.size(); }
    int ChunkSize() const { return chunkSize_; }
    // Raises 5 for a step below 1: it would never let the buffer reach the size it needs.
    void setChunkSize(int iChunkSize);

    QString toString() const { return buffer_.left(length_); }
    // Replaces the content; an empty text empties the builder as Clear does.
    void setTheString(QStringView sThis);

    void Clear();
    void Append(QStringView sThis);
    void AppendByVal(QStringView sThis) { Append(sThis); }
    // Appends sThis and a carriage return and line feed.
    void AppendNL(QStringView sThis);
    // Inserts before the 0-based position iIndex (iIndex == Length appends); raises 9 outside 0..Length.
    void Insert(qsizetype iIndex, QStringView sThis);
    void InsertByVal(qsizetype iIndex, QStringView sThis) { Insert(iIndex, sThis); }
    // Removes lLen characters from the 0-based position iIndex; raises 9 past the content. Capacity stays.
    void Remove(qsizetype iIndex, qsizetype lLen);
    // 1-based position of sToFind at or after the 1-based lStartIndex, 0 when absent; compare 0 exact, 1 ignoring
    // case (5 for any other). Only the content is searched, never the free room.
    qsizetype Find(QStringView sToFind, qsizetype lStartIndex = 1, int compare = 0) const;
    // Gives back free room beyond one chunk, in whole chunks.
    void HeapMinimize();

private:
    void grow(qsizetype needed);

    QString buffer_;        // content, then free room; buffer_.size() is the capacity
    qsizetype length_ = 0;
    int chunkSize_ = DefaultChunkSize;
};
