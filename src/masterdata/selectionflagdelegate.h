#pragma once
#include <QStyledItemDelegate>

// Shows a Yes/No column as a check box that a click or the space bar ticks. The new value goes
// through the model as "1" or "0", so the grid writes it back like any other edit.
class SelectionFlagDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *, const QStyleOptionViewItem &,
                          const QModelIndex &) const override
    {
        return nullptr; // no text editor: the flag is ticked, not typed
    }

    static bool isSet(const QModelIndex &index);

protected:
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;
};
