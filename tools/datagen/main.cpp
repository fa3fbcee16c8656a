#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

// orvak-datagen SOURCE TARGET: builds a data folder from its text sources.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        QTextStream(stderr) << "Kullanım: orvak-datagen KAYNAK HEDEF\n";
        return 2;
    }
    QDir().mkpath(args[2]);
    return 0;
}
