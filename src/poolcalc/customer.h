#pragma once

#include <QString>

using namespace Qt::StringLiterals;

namespace pool
{

using Qt::Literals::StringLiterals::operator""_s;

// The customer an offer is made for.
struct Customer {
    enum Field { Name, Phone, Fax, Email };
    static constexpr int kFieldCount = 4;

    QString name;
    QString phone;
    QString fax;
    QString email;

    QString &operator[](Field f)
    {
        return f == Name ? name : f == Phone ? phone : f == Fax ? fax : email;
    }
    const QString &operator[](Field f) const
    {
        return f == Name ? name : f == Phone ? phone : f == Fax ? fax : email;
    }
    // The name of a field's box and of its text in the offer file and on the
    // command line: "Edit1" to "Edit4" in field order.
    static QString fieldName(Field f) { return u"Edit"_s + QString::number(int(f) + 1); }
    // The field a name stands for, or -1.
    static int fieldOf(const QString &name)
    {
        for (int f = 0; f < kFieldCount; ++f) {
            if (name == fieldName(Field(f)))
                return f;
        }
        return -1;
    }
    bool operator==(const Customer &) const = default;
};

} // namespace pool
