// The company file "firma.ini": the bytes read as the dealer's company
// details, written back atomically and read again; a second round must
// change nothing.
#include "fuzztarget.h"
#include "proforma/order.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

using namespace Qt::StringLiterals;

namespace
{

// In memory where the system offers it: every atomic write syncs the disk.
const QTemporaryDir &workFolder()
{
    // A function-local static, so the folder is made on the first call and serves every input of
    // the process; QTemporaryDir replaces the XXXXXX with a unique suffix and removes the folder
    // when the process ends.
    static QTemporaryDir dir(QDir(u"/dev/shm"_s).exists() ? u"/dev/shm/orvak-firma-XXXXXX"_s
                                                         : QDir::tempPath() + u"/orvak-firma-XXXXXX"_s);
    return dir;
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened gives an empty array instead of an error, so the seed taken
    // from it would be empty.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

proforma::CompanyDetails readBytes(const QByteArray &bytes)
{
    // The input goes to giris.ini, apart from firma.ini, so the first read never sees a file the
    // program wrote itself.
    const QString path = workFolder().filePath(u"giris.ini"_s);
    QFile file(path);
    // Truncate keeps a shorter input from leaving the previous input's tail behind, and a failed
    // write aborts so the reader never runs on stale bytes.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        std::abort();
    // Closed first so every byte is on disk before read() opens the same path by name.
    file.close();
    return proforma::CompanyDetails::read(path);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const proforma::CompanyDetails first =
        readBytes(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    // The message is discarded; the call is made only so its code runs over whatever the first
    // read produced.
    proforma::missingFieldsMessage(first);
    const QString written = workFolder().filePath(u"firma.ini"_s);
    if (!first.write(written))
        std::abort();
    // The first read may reshape what it cannot keep, so the fixed point is checked from the
    // second round: second, written and read again, must compare equal to second.
    const proforma::CompanyDetails second = proforma::CompanyDetails::read(written);
    if (!second.write(written) || !(proforma::CompanyDetails::read(written) == second))
        std::abort(); // what the program wrote must read back as it was
    return 0;
}

QList<QByteArray> fuzzSeeds()
{
    proforma::CompanyDetails filled;
    // Turkish letters and CRLF inside values exercise the writer's encoding and multi-line values.
    filled.company = u"Çağlayan Havuz Yapı Ltd. Şti."_s;
    filled.billingAddress = u"Bağdat Cad. No: 5\r\nKadıköy / İSTANBUL"_s;
    filled.taxOffice = u"Göztepe"_s;
    filled.taxNumber = u"1234567890"_s;
    filled.phone = u"0216 555 00 00"_s;
    filled.fax = u"0216 555 00 01"_s;
    filled.email = u"siparis@ornek.com.tr"_s;
    filled.shippingAddress = u"Depo: İkitelli OSB\r\n4. Cadde"_s;
    filled.person = u"Ömer Işık"_s;
    filled.title = u"Satın Alma"_s;
    const QString path = workFolder().filePath(u"tohum.ini"_s);
    QList<QByteArray> seeds;
    // An empty record and a filled one, each written to the same path, which every write replaces,
    // and taken back as bytes.
    for (const proforma::CompanyDetails &d : {proforma::CompanyDetails(), filled}) {
        if (!d.write(path))
            std::abort();
        seeds << fileBytes(path);
    }
    // Copied, because the next statement appends to seeds while reading from this element.
    const QByteArray whole = seeds.last();
    seeds << whole.left(whole.size() / 2) << "[INIT]\nFIRMA=A\r\nfirma=B\n[DIGER]\nFIRMA=C\n"
          << "FIRMA=bolumsuz\n[init]\n  EPOSTA =  x@y  \nFATURA=\xb6\xb6\n";
    return seeds;
}
