// orvak-icon FOLDER NAME: writes the program's icon as NAME.svg (scalable) and
// NAME.png (256 x 256 pixels). Both are drawn from the one list of shapes
// below, so the two files always show the same picture.
#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextStream>

#include <optional>

using namespace Qt::StringLiterals;

namespace
{

// A shape on a 256 x 256 canvas: an SVG path of absolute M, L, Q, C and Z
// commands, filled and/or stroked with round ends.
struct Shape {
    // The same text is written as-is into the SVG and also parsed by readPath for the PNG. It may
    // therefore use only the commands readPath accepts, and any other letter makes the PNG step
    // fail.
    const char *path;
    const char *fill;   // colour or nullptr
    const char *stroke; // colour or nullptr
    // Read only when stroke is set; the filled-only shapes carry 0.
    int strokeWidth;
};

// Width and height of both outputs and the coordinate space of every path; the SVG viewBox and the
// QImage both use it.
constexpr int kSize = 256;

// Drawn in array order, so later shapes paint over earlier ones: the tile first, then the water,
// then the wave line and the ladder on top.
const Shape kShapes[] = {
    // tile
    {"M64 16 L192 16 Q240 16 240 64 L240 192 Q240 240 192 240 L64 240 Q16 240 16 192 L16 64 "
     "Q16 16 64 16 Z",
     "#0b5fa5", nullptr, 0},
    // water
    {"M16 168 C48 148 80 188 112 168 C144 148 176 188 208 168 C224 158 232 162 240 168 "
     "L240 192 Q240 240 192 240 L64 240 Q16 240 16 192 Z",
     "#4db3f0", nullptr, 0},
    {"M40 206 C64 192 88 220 112 206 C136 192 160 220 184 206 C200 197 208 200 216 206", nullptr,
     "#ffffff", 8},
    // pool ladder: two handrails and their steps
    {"M88 172 L88 96 C88 60 128 60 128 96", nullptr, "#ffffff", 14},
    {"M140 172 L140 96 C140 60 180 60 180 96", nullptr, "#ffffff", 14},
    {"M88 116 L140 116 M88 148 L140 148", nullptr, "#ffffff", 10},
};

// The commands of one path; nullopt for a command this reader does not know.
std::optional<QPainterPath> readPath(const QString &d)
{
    QPainterPath path;
    // A command letter or a number, each its own token ("M64 16" is "M", "64", "16").
    static const QRegularExpression token(u"[A-Za-z]|-?[0-9]+(?:\\.[0-9]+)?"_s);
    QStringList tokens;
    for (QRegularExpressionMatchIterator it = token.globalMatch(d); it.hasNext();)
        tokens << it.next().captured();
    // Shared cursor into tokens; the number lambda also advances it, so commands and their
    // operands are consumed strictly in order.
    qsizetype i = 0;
    const auto number = [&](double *v) {
        bool ok = false;
        *v = i < tokens.size() ? tokens.at(i++).toDouble(&ok) : 0;
        return ok;
    };
    // Each pass expects a command letter first; a stray number in that place has count 0 and is
    // not Z, so it is rejected. Example: "M64 16 L192 16" takes M with 64,16, then L with 192,16.
    while (i < tokens.size()) {
        const QString command = tokens.at(i++);
        // Zeroed so unused slots are defined; only the first count entries are filled.
        double v[6] = {};
        const int count = command == u"M"_s || command == u"L"_s ? 2
                          : command == u"Q"_s                    ? 4
                          : command == u"C"_s                    ? 6
                                                                 : 0;
        // Lower-case (relative) commands and letters such as H, V or A land here and fail the
        // whole path.
        if (count == 0 && command != u"Z"_s)
            return std::nullopt;
        for (int k = 0; k < count; ++k) {
            if (!number(&v[k]))
                return std::nullopt;
        }
        // Z takes no operands and closes the current subpath.
        if (command == u"M"_s)
            path.moveTo(v[0], v[1]);
        else if (command == u"L"_s)
            path.lineTo(v[0], v[1]);
        else if (command == u"Q"_s)
            path.quadTo(v[0], v[1], v[2], v[3]);
        else if (command == u"C"_s)
            path.cubicTo(v[0], v[1], v[2], v[3], v[4], v[5]);
        else
            path.closeSubpath();
    }
    return path;
}

QByteArray svgText()
{
    // Text is built in a QString and encoded as UTF-8 at the end, matching the declared encoding.
    QString out;
    QTextStream s(&out);
    s << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << kSize << "\" height=\"" << kSize
      << "\" viewBox=\"0 0 " << kSize << ' ' << kSize << "\">\n";
    for (const Shape &shape : kShapes) {
        // A shape with no fill gets fill="none", since SVG otherwise fills a path in black by
        // default.
        s << "  <path d=\"" << shape.path << "\" fill=\"" << (shape.fill ? shape.fill : "none")
          << '"';
        // These attributes mirror the pen that pngImage builds (width, round caps and joins), so
        // both outputs look alike.
        if (shape.stroke)
            s << " stroke=\"" << shape.stroke << "\" stroke-width=\"" << shape.strokeWidth
              << "\" stroke-linecap=\"round\" stroke-linejoin=\"round\"";
        s << "/>\n";
    }
    s << "</svg>\n";
    // Pushes the stream's buffered text into out before it is converted.
    s.flush();
    return out.toUtf8();
}

std::optional<QImage> pngImage()
{
    // Premultiplied ARGB cleared to transparent, so the corners outside the rounded tile stay
    // clear in the PNG.
    QImage image(kSize, kSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    for (const Shape &shape : kShapes) {
        // Any path that readPath rejects aborts the whole image rather than producing a partial
        // icon.
        const std::optional<QPainterPath> path = readPath(QString::fromLatin1(shape.path));
        if (!path)
            return std::nullopt;
        // Fill before stroke, as in SVG's default paint order.
        if (shape.fill)
            painter.fillPath(*path, QColor(QLatin1StringView(shape.fill)));
        if (shape.stroke) {
            QPen pen{QColor(QLatin1StringView(shape.stroke))};
            pen.setWidthF(shape.strokeWidth);
            pen.setCapStyle(Qt::RoundCap);
            pen.setJoinStyle(Qt::RoundJoin);
            painter.strokePath(*path, pen);
        }
    }
    // Ends painting before the image is returned, so the painter no longer holds the image.
    painter.end();
    return image;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves any earlier file in place.
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

} // namespace

int main(int argc, char *argv[])
{
    // The offscreen platform lets the tool run without a display; a platform the caller has set is
    // kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    QTextStream err(stderr);
    if (args.size() != 2) {
        err << "Kullanım: orvak-icon KLASÖR AD\n";
        return 2;
    }
    // Both outputs share this stem and differ only by extension.
    const QString base = args.at(0) + u'/' + args.at(1);
    const std::optional<QImage> image = pngImage();
    if (!image) {
        err << "Simge çizilemedi.\n";
        return 1;
    }
    QByteArray png;
    {
        // The buffer is scoped so it is closed before png is checked; a failed save leaves png
        // empty, which the check below catches.
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image->save(&buffer, "PNG");
    }
    // The SVG is written first, so if the PNG write then fails, the SVG has already been replaced.
    if (png.isEmpty() || !writeFile(base + u".svg"_s, svgText()) ||
        !writeFile(base + u".png"_s, png)) {
        err << "Simge dosyaları yazılamadı: " << base << "\n";
        return 1;
    }
    return 0;
}
