// Writes the program's icon as the PNG files of the hicolor icon theme, at build time.
// Usage: tallyo-iconwriter OUT_DIR NAME SIZE...  ->  OUT_DIR/<SIZE>x<SIZE>/apps/NAME.png, and for
// the size "scalable" OUT_DIR/scalable/apps/NAME.svg
#include "pencilicon.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPixmap>

#include <cstdio>

int main(int argc, char *argv[])
{
    // A pixmap needs a GUI application, but the build has no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = QGuiApplication::arguments();
    if (args.size() < 4) {
        std::fprintf(stderr, "usage: tallyo-iconwriter OUT_DIR NAME SIZE...\n");
        return 2;
    }
    const QDir out(args.at(1));
    const QString name = args.at(2);
    for (qsizetype i = 3; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("scalable")) {
            const QString file = out.filePath(QStringLiteral("scalable/apps/") + name + QStringLiteral(".svg"));
            QFile svg(file);
            const QByteArray text = pencilSvg();
            if (!out.mkpath(QStringLiteral("scalable/apps")) || !svg.open(QIODevice::WriteOnly) ||
                svg.write(text) != text.size() || !svg.flush()) {
                std::fprintf(stderr, "tallyo-iconwriter: cannot write %s\n", qPrintable(file));
                return 1;
            }
            continue;
        }
        bool ok = false;
        const int size = args.at(i).toInt(&ok);
        if (!ok || size <= 0) {
            std::fprintf(stderr, "tallyo-iconwriter: bad size '%s'\n", qPrintable(args.at(i)));
            return 2;
        }
        const QString folder = QStringLiteral("%1x%1/apps").arg(size);
        const QString file = out.filePath(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
        if (!out.mkpath(folder) || !pencilPicture(size).save(file, "PNG")) {
            std::fprintf(stderr, "tallyo-iconwriter: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
