#include "platform/programfont.h"

#include <QApplication>
#include <QFontDatabase>
#include <QImageReader>
#include <QPixmap>
#include <QStyleFactory>

namespace
{

QString chineseFamily()
{
    static const QString family = [] {
        const QStringList installed = QFontDatabase::families();
        for (const char *preferred : {"WenQuanYi Zen Hei", "Noto Sans CJK SC", "Noto Sans SC"})
            if (installed.contains(QLatin1String(preferred)))
                return QString::fromLatin1(preferred);
        for (const QString &f : QFontDatabase::families(QFontDatabase::SimplifiedChinese))
            return f;
        return QFont().family();
    }();
    return family;
}

} // namespace

QFont programFont(int pixelSize, bool bold)
{
    QFont f(chineseFamily());
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

void applyProgramLook(QApplication &app)
{
    app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    ensureProgramFont();
}

void ensureProgramFont()
{
    static bool done = false;
    if (done || !qApp)
        return;
    done = true;
    // Anything still asking for 宋体, the face the forms are laid out in, gets the installed
    // Chinese face.
    QFont::insertSubstitution(QStringLiteral("宋体"), chineseFamily());
    QApplication::setFont(programFont(12));
    QApplication::setWindowIcon(programIcon());
}

QIcon programIcon()
{
    // Read as the PNG it is: guessing the format would load every image plugin of the system
    // first, which the start of the program waited for.
    QImageReader reader(QStringLiteral(":/icons/orvane.png"), "png");
    reader.setAutoDetectImageFormat(false);
    return QIcon(QPixmap::fromImage(reader.read()));
}
