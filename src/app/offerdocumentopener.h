#pragma once

#include <QString>

#include <functional>

class QWidget;

// Opens a saved calculation named on the command line (a double-click on a
// ".hvz" file) in the calculation window, after the opener's checks. A file
// of the register opens on its own row, so "Kaydet" writes it back; a file
// from elsewhere belongs to no row, and "Kaydet" adds it to the register
// without touching the original. `productPage` shows the catalogue page of
// a product link of the report.
void openOfferDocument(QWidget *parent, const QString &path,
                       const std::function<void(const QString &)> &status = {},
                       const std::function<void(const QString &)> &productPage = {});
