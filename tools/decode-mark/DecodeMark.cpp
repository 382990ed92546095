// Writes pictures/batchmark.png: the pixels that a JPEG decoder makes of
// pictures/batchmark.jpg, stored losslessly. The program shows those pixels
// without decoding the JPEG at every start; the main-window suite checks
// that the two files still agree, so redraw both together:
//
//   python3 tools/draw-pictures.py
//   cmake --build build --target decode-mark
//   QT_QPA_PLATFORM=offscreen build/tools/decode-mark/decode-mark pictures/batchmark.jpg pictures/batchmark.png

#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>

#include <cstdio>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: decode-mark picture.jpg picture.png\n");
        return 2;
    }
    const QImage decoded = QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_RGB32);
    if (decoded.isNull()) {
        std::fprintf(stderr, "decode-mark: cannot read %s\n", argv[1]);
        return 1;
    }
    QImageWriter writer(QString::fromLocal8Bit(argv[2]), "png");
    writer.setCompression(9);
    if (!writer.write(decoded)) {
        std::fprintf(stderr, "decode-mark: cannot write %s: %s\n", argv[2], qPrintable(writer.errorString()));
        return 1;
    }
    return 0;
}
