/*
 * Shows Qt's own file dialog with its size, type and date columns written in Chinese. A proxy
 * model sits over the dialog's file-system model and rewrites only the display text of columns 1
 * to 3, passing the name column and every other role through to the source.
 * showFileDetailsInChinese switches off the native dialog and installs that proxy. chooseFile runs
 * a set-up dialog through it, and an application-wide event filter applies it to any other Qt file
 * dialog when that dialog is first shown.
 */
#include "platform/filechooser.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>

namespace
{

const QLocale &chinese()
{
    static const QLocale zh(QLocale::Chinese, QLocale::China);
    return zh;
}

QString sizeText(qint64 bytes)
{
    if (bytes < 1024)
        return QStringLiteral("%1 字节").arg(bytes);
    // Kilobytes as Chinese file managers write them (1 KB = 1024 bytes).
    static const char *const units[] = {"KB", "MB", "GB", "TB"};
    // Example: 3670016 bytes gives 3584 here, which is at least 1024, so it is divided once more
    // to 3.5 and printed as "3.5 MB"; the unit index stops at 3, so sizes past TB stay in TB.
    double value = double(bytes) / 1024;
    int unit = 0;
    while (value >= 1024 && unit < 3) {
        value /= 1024;
        ++unit;
    }
    return chinese().toString(value, 'f', 1) + QLatin1Char(' ') + QLatin1String(units[unit]);
}

// The source model's columns: name, size, type, date modified.
class ChineseFileDetails : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex &index, int role) const override
    {
        const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
        // Other roles, or a source that is not a file-system model, pass through unchanged.
        if (role != Qt::DisplayRole || !files || index.column() == 0)
            return QIdentityProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        const QFileInfo info = files->fileInfo(source);
        switch (index.column()) {
        case 1:
            return info.isDir() ? QString() : sizeText(files->size(source));
        case 2:
            // isRoot is tested before isDir because a drive root is also a directory.
            if (info.isRoot())
                return QStringLiteral("驱动器");
            if (info.isDir())
                return QStringLiteral("文件夹");
            return info.suffix().isEmpty() ? QStringLiteral("文件")
                                           : info.suffix().toUpper() + QStringLiteral(" 文件");
        case 3:
            return chinese().toString(files->lastModified(source), QLocale::ShortFormat);
        default:
            return QIdentityProxyModel::data(index, role);
        }
    }
};

// Dresses each file chooser as it is first shown.
class FileChooserWatch : public QObject
{
public:
    using QObject::QObject;
    // Skipping dialogs that already have a proxy model keeps this from replacing a proxy set
    // earlier, such as the one chooseFile installs.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Qt's own dialog only: a desktop's native one has no list of ours to dress.
        if (event->type() == QEvent::Show)
            if (auto *dialog = qobject_cast<QFileDialog *>(watched);
                dialog && !dialog->proxyModel() &&
                dialog->findChild<QAbstractItemView *>(QStringLiteral("listView")))
                showFileDetailsInChinese(*dialog);
        // Returning false still lets the Show event reach the dialog.
        return false;
    }
};

} // namespace

void showFileDetailsInChineseEverywhere(QCoreApplication &app)
{
    // The object name marks the filter, so a second call finds it and adds none.
    if (app.findChild<FileChooserWatch *>(QStringLiteral("fileChooserWatch")))
        return;
    auto *watch = new FileChooserWatch(&app);
    watch->setObjectName(QStringLiteral("fileChooserWatch"));
    app.installEventFilter(watch);
}

void showFileDetailsInChinese(QFileDialog &dialog)
{
    // A proxy model is honoured by Qt's own dialog only, never by a desktop's native one.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setProxyModel(new ChineseFileDetails(&dialog));
}

QString chooseFile(QWidget *parent, const QString &caption, const QString &dir,
                   const QString &filter, QFileDialog::FileMode mode,
                   QFileDialog::AcceptMode accept, QFileDialog::Options options)
{
    QFileDialog dialog(parent, caption, dir, filter);
    dialog.setOptions(options);
    dialog.setFileMode(mode);
    dialog.setAcceptMode(accept);
    showFileDetailsInChinese(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    // If nothing is selected, value(0) gives an empty string, which is the same result as a
    // cancel.
    return dialog.selectedFiles().value(0);
}
