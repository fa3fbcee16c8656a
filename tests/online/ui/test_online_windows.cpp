#include <QtTest>
class Stub32653 : public QObject
{
    Q_OBJECT
};
QTEST_GUILESS_MAIN(Stub32653)
#include "test_online_windows.moc"
