// Build tool: writes the PNG form of an XPM icon, for the desktop's icon theme, optionally
// enlarged by a whole factor with each pixel kept square and sharp, as the drawing was made.
#include <QImage>

#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[]) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: %s input.xpm output.png [factor]\n", argv[0]);
        return 2;
    }
    const int factor = argc == 4 ? std::atoi(argv[3]) : 1;
    QImage image(QString::fromLocal8Bit(argv[1]), "XPM");
    if (factor < 1 || image.isNull()) {
        std::fprintf(stderr, "%s: cannot convert %s\n", argv[0], argv[1]);
        return 1;
    }
    if (factor > 1)
        image = image.scaled(image.size() * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    if (!image.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
        return 1;
    }
    return 0;
}
