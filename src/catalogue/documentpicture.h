#pragma once

#include "catalogue/cataloguesource.h"

#include <QString>
#include <QStringList>

// The equipment pictures of the offer and proforma documents: each picture is
// placed once per document, sized to a quarter of the page width at most.
namespace catalogue
{

// Size and density read from a JPEG header.
struct JpegInfo {
    bool valid = false; // starts with FF D8 and has a start-of-frame marker
    int width = 0;
    int height = 0;
    bool hasDensity = false; // a JFIF block right after the start marker
    int unit = 0;            // 0 none, 1 dots per inch, 2 dots per centimetre
    int densityX = 0;        // per inch after conversion of unit 2
    int densityY = 0;
};
JpegInfo readJpegInfo(const QString &path);

// The state of one document being built.
struct PictureDocument {
    QString dataFolder;
    QStringList usedPictures;   // emptied when the document starts
    int printerResolution = 96; // dots per inch of the target printer
};

struct DocumentPicture {
    QString path;     // empty: no picture
    QString sizeText; // "width=\"%d\" height=\"%d\" " or empty
};

// The picture of a product (or of its group, climbing the group code two
// characters at a time); a picture already placed in the document gives none.
// The size is computed only when asked for; a picture without a usable
// density is taken as 96 dots per inch, one whose size cannot be read gets
// no size text.
DocumentPicture documentPicture(CatalogueSource &source, PictureDocument &document,
                                bool computeSize, const QString &productCode,
                                const QString &groupCode, int pageWidth);

} // namespace catalogue
