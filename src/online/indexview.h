#pragma once

#include "online/onlineindex.h"

#include <QList>
#include <QString>

namespace online
{

// What the online window shows of an index: the news tree, the ticker list
// and the offers, built by the rules of the window but free of widgets.
class IndexView
{
public:
    // Tree images of a news entry by its link's extension, and of a menu.
    enum Image { ArchiveImage = 0, MenuImage = 1, PageImage = 2, ProgramImage = 3, PackageImage = 8 };

    struct NewsEntry {
        QString text;  // "[" + date + "] :" + caption
        QString link;
        int image = PageImage;
    };
    struct NewsMenu {
        QString caption;
        QList<NewsEntry> entries;
    };
    struct TickerEntry {
        QString text; // without the markup
        QString link; // empty when the entry has none
        int image = 5; // 2 with a link, 5 without
        // The list item: the image's character, the number from 1, the
        // character 1 and the text.
        QString item(int number) const;
    };
    struct Offer {
        QString type; // "F" price update, "B" general update, "M" personal message
        QString link; // the recipients for "M"
        QString date;
        QString text;
    };

    QString date;   // T
    QString number; // N
    QList<NewsMenu> news;
    bool tickerVisible = false;
    QList<TickerEntry> ticker;
    QList<Offer> offers; // O-1 .. O-MO in order, of every type letter

    // An unsigned or empty index gives an empty view.
    static IndexView build(const OnlineIndex &index);

    // The highest news version shown.
    static const QString NewsVersion; // "2002"
    // The extension of a link: after its last ".", a "?" part dropped first,
    // trailing blanks removed, lower-cased the Turkish way.
    static QString linkExtension(const QString &link);
    static int imageForLink(const QString &link);
    // "İndir" for archives, programs and packages, else "Göster".
    static bool isDownloadLink(const QString &link);
    // The ticker text without its tags, double blanks made one, trimmed; and
    // the link of its first "<B" tag (after the comma).
    static QString tickerText(const QString &markup);
    static QString tickerLink(const QString &markup);
    // An offer line "type|fields...": the last field is the rest of the line.
    static Offer parseOffer(const QString &line);
};

} // namespace online
