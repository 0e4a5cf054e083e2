// Draws every picture of the player and writes it as OUT/<folder>/<name>.png, then writes
// OUT/plavona.qrc listing them under :/<folder>/<name>.png for the resource compiler. The window
// icon also goes to OUT/hicolor/<N>x<N>/apps/plavona.png, the desktop's icon theme, which is
// installed beside the program rather than embedded.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdio>
#include <cstdlib>

#include "artwork.h"

QImage BlankImage(int width, int height, bool transparent) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(transparent ? Qt::transparent : Qt::black);
    return image;
}

int main(int argc, char** argv) {
    // The generator runs during the build, where there may be no display.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Qt wants a private runtime directory and complains without one (root has none).
    QTemporaryDir runtimeDir;
    if (std::getenv("XDG_RUNTIME_DIR") == nullptr && runtimeDir.isValid()) {
        setenv("XDG_RUNTIME_DIR", runtimeDir.path().toLocal8Bit().constData(), 1);
    }
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT-DIRECTORY\n", argv[0]);
        return 2;
    }
    const QDir outDir(QString::fromLocal8Bit(argv[1]));

    ArtworkList art;
    AddPanelTexture(art);
    AddDisplayDigits(art);
    AddStatusLamps(art);
    AddTransportFaces(art);
    AddBadges(art);
    AddDiscIcons(art);
    AddSplash(art);
    AddCursors(art);

    QString qrc = "<RCC>\n  <qresource prefix=\"/\">\n";
    for (const Artwork& a : art) {
        if (!outDir.mkpath(a.folder)) {
            std::fprintf(stderr, "cannot create %s\n", qPrintable(outDir.filePath(a.folder)));
            return 1;
        }
        const QString relative = a.folder + "/" + a.name + ".png";
        if (!a.image.save(outDir.filePath(relative), "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(outDir.filePath(relative)));
            return 1;
        }
        qrc += "    <file>" + relative + "</file>\n";
    }
    qrc += "  </qresource>\n</RCC>\n";

    for (const int size : kThemeIconSizes) {
        const QString folder = QStringLiteral("hicolor/%1x%1/apps").arg(size);
        if (!outDir.mkpath(folder) ||
            !WindowIcon(size).save(outDir.filePath(folder + "/plavona.png"), "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(outDir.filePath(folder)));
            return 1;
        }
    }

    QFile file(outDir.filePath("plavona.qrc"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(qrc.toUtf8()) != qrc.toUtf8().size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
        return 1;
    }
    return 0;
}
