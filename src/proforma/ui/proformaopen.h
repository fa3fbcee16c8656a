#pragma once

#include <QString>

#include <functional>

class QWidget;

// "Proforma Fatura" of the main window: the settings record is read again,
// the register dialog opens on a new proforma row; OK opens the editor on the
// new proforma, "Yükle" lets the user choose a saved proforma from the
// register list and opens the editor on its file. `productPage` shows a
// product's catalogue page (the report's product links).
void openProformaEditor(QWidget *mainWindow,
                        const std::function<void(const QString &code)> &productPage = {});

// A saved proforma named on the program's command line: opens the editor on
// it, on its register row when the file belongs to one.
void openProformaFile(QWidget *mainWindow, const QString &path,
                      const std::function<void(const QString &code)> &productPage = {});
// The editor on a proforma just made from a calculation: the file is loaded
// and the proforma marked modified.
void openProformaEditorOnFile(QWidget *parent, const QString &path, int number,
                              const std::function<void(const QString &code)> &productPage = {});
