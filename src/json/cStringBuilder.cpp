/*
 * Keeps the text at the front of an oversized buffer, with length_ marking where it ends and free
 * room begins. Additions call grow first and then copy in place, so data() must be fetched after
 * grow, which may move the buffer.
 */
#include "json/cStringBuilder.h"

#include "platform/vb/Error.h"

#include <cstring>

namespace {
void copyChars(QChar* to, const QChar* from, qsizetype count) {
    // Source and destination may overlap (the shifts of Insert and Remove).
    if (count > 0) std::memmove(to, from, size_t(count) * sizeof(QChar));
}
}  // namespace

void cStringBuilder::setChunkSize(int iChunkSize) {
    if (iChunkSize < 1) vb::raise(vb::err::InvalidProcedureCall);
    chunkSize_ = iChunkSize;
}

void cStringBuilder::grow(qsizetype needed) {
    const qsizetype capacity = buffer_.size();
    if (capacity >= needed) return;
    // Rounds up to whole chunks: with 8192 in place and 8193 needed, one chunk is added, giving
    // 16384.
    const qsizetype chunks = (needed - capacity + chunkSize_ - 1) / chunkSize_;
    buffer_.resize(capacity + chunks * chunkSize_, QChar(u' '));
}

void cStringBuilder::Clear() {
    // Drops the buffer as well, so capacity returns to zero.
    buffer_ = QString();
    length_ = 0;
}

void cStringBuilder::setTheString(QStringView sThis) {
    if (sThis.isEmpty()) {
        Clear();
        return;
    }
    grow(sThis.size());
    copyChars(buffer_.data(), sThis.data(), sThis.size());
    length_ = sThis.size();
}

void cStringBuilder::Append(QStringView sThis) {
    if (sThis.isEmpty()) return;
    grow(length_ + sThis.size());
    copyChars(buffer_.data() + length_, sThis.data(), sThis.size());
    length_ += sThis.size();
}

void cStringBuilder::AppendNL(QStringView sThis) {
    Append(sThis);
    Append(u"\r\n");
}

void cStringBuilder::Insert(qsizetype iIndex, QStringView sThis) {
    if (iIndex < 0 || iIndex > length_) vb::raise(vb::err::SubscriptOutOfRange);
    if (sThis.isEmpty()) return;
    grow(length_ + sThis.size());
    QChar* data = buffer_.data();
    // The tail moves before the new text is written, or it would be overwritten: X at 1 in "abc"
    // first shifts "bc", then gives "aXbc".
    copyChars(data + iIndex + sThis.size(), data + iIndex, length_ - iIndex);
    copyChars(data + iIndex, sThis.data(), sThis.size());
    length_ += sThis.size();
}

void cStringBuilder::Remove(qsizetype iIndex, qsizetype lLen) {
    // Subtracting avoids the overflow that iIndex + lLen could have with very large arguments.
    if (iIndex < 0 || lLen < 0 || iIndex > length_ - lLen) vb::raise(vb::err::SubscriptOutOfRange);
    if (lLen == 0) return;
    QChar* data = buffer_.data();
    copyChars(data + iIndex, data + iIndex + lLen, length_ - iIndex - lLen);
    length_ -= lLen;
}

qsizetype cStringBuilder::Find(QStringView sToFind, qsizetype lStartIndex, int compare) const {
    if (compare != 0 && compare != 1) vb::raise(vb::err::InvalidProcedureCall);
    // A start below 1 means the beginning. Adding 1 to indexOf's result turns its -1 into 0.
    const qsizetype from = lStartIndex < 1 ? 0 : lStartIndex - 1;
    if (from >= length_) return 0;
    const QStringView content = QStringView(buffer_).left(length_);
    return content.indexOf(sToFind, from, compare == 1 ? Qt::CaseInsensitive : Qt::CaseSensitive) + 1;
}

void cStringBuilder::HeapMinimize() {
    const qsizetype freeRoom = buffer_.size() - length_;
    // With chunks of 8192 and 16384 free, one chunk goes and 8192 stay.
    if (freeRoom <= chunkSize_) return;
    // Whole chunks off the end, leaving more than zero and at most one chunk of free room.
    const qsizetype chunks = (freeRoom - 1) / chunkSize_;
    buffer_.resize(buffer_.size() - chunks * chunkSize_);
    buffer_.squeeze();
}
