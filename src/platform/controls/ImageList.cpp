/*
 * Keeps pictures in the order they were added and hands each out by its number.
 */
#include "platform/controls/ImageList.h"

#include "platform/controls/ControlErrors.h"
#include "platform/vb/Error.h"

namespace vb {

ImageList::ImageList(QObject* owner, const QString& name) : QObject(owner) { setObjectName(name); }

const ListImage& ImageList::Add(const QPixmap& picture, const QString& key) {
    images_.append(ListImage(key, picture));
    return images_.last();
}

const ListImage& ImageList::ListImages(int index) const {
    // With three pictures, 1 to 3 pass and 0 or 4 raises the error.
    if (index < 1 || index > images_.size()) raise(err::IndexOutOfBounds, QStringLiteral("Índice fuera de los límites"));
    return images_[index - 1];
}

}  // namespace vb
