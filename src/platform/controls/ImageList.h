#pragma once
// ImageList: pictures numbered from 1 (ListImages(n).Picture), filled by the form's construction code.
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QString>

namespace vb {

class ListImage {
public:
    ListImage(const QString& key, const QPixmap& picture) : key_(key), picture_(picture) {}
    QString Key() const { return key_; }
    QPixmap Picture() const { return picture_; }

private:
    QString key_;
    QPixmap picture_;
};

class ImageList : public QObject {
    Q_OBJECT
public:
    ImageList(QObject* owner, const QString& name);

    // Design: a picture added at the end; its number is the count after the addition.
    const ListImage& Add(const QPixmap& picture, const QString& key = QString());
    // By number from 1; error 35600 outside.
    const ListImage& ListImages(int index) const;
    int Count() const { return int(images_.size()); }

private:
    QList<ListImage> images_;
};

}  // namespace vb
