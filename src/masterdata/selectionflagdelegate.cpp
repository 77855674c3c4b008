/*
 * Paints a flag column as a check box and never opens a text editor for it. A left-button release,
 * Space or Select flips the flag by writing "1" or "0" through the model's setData, and isSet
 * reads the flag back from the displayed text.
 */
#include "masterdata/selectionflagdelegate.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

bool SelectionFlagDelegate::isSet(const QModelIndex &index)
{
    bool ok = false;
    // "1", "1.0" and "-2" count as set; "0", an empty cell and text that is not a number count as
    // unset.
    const double v = index.data(Qt::DisplayRole).toString().toDouble(&ok);
    return ok && v != 0;
}

void SelectionFlagDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                  const QModelIndex &index) const
{
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    // The cell's own text is dropped so only the check indicator is drawn.
    opt.text.clear();
    opt.features |= QStyleOptionViewItem::HasCheckIndicator;
    opt.checkState = isSet(index) ? Qt::Checked : Qt::Unchecked;
    const QWidget *w = option.widget;
    // Falls back to the application style when the view gives no widget.
    QStyle *style = w ? w->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, w);
}

bool SelectionFlagDelegate::editorEvent(QEvent *event, QAbstractItemModel *model,
                                        const QStyleOptionViewItem &, const QModelIndex &index)
{
    // A column the model does not mark editable ignores clicks and keys entirely.
    if (!(index.flags() & Qt::ItemIsEditable))
        return false;
    bool toggle = false;
    switch (event->type()) {
    case QEvent::MouseButtonRelease:
        toggle = static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton;
        break;
    case QEvent::MouseButtonDblClick:
        return true; // a double click is two ticks, not an editor
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent *>(event)->key();
        toggle = key == Qt::Key_Space || key == Qt::Key_Select;
        break;
    }
    default:
        break;
    }
    if (!toggle)
        return false;
    // Writes the opposite of the current value. A refused setData returns false, so the event is
    // left unhandled.
    return model->setData(index, isSet(index) ? QStringLiteral("0") : QStringLiteral("1"),
                          Qt::EditRole);
}
