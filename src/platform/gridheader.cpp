#include "platform/gridheader.h"

#include <QFont>

GridHeader::GridHeader(QWidget *parent) : QHeaderView(Qt::Horizontal, parent)
{
    // As the view's own title row.
    setSectionsClickable(true);
    setHighlightSections(true);
}

void GridHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    QRect seen = rect.intersected(viewport()->rect());
    if (seen.isEmpty() || seen == rect) {
        QHeaderView::paintSection(painter, rect, logicalIndex);
        return;
    }
    // Too narrow a part for the whole title: its start (or its end, cut on the left) shows.
    QFont f = font();
    const QVariant own =
        model() ? model()->headerData(logicalIndex, orientation(), Qt::FontRole) : QVariant();
    if (own.canConvert<QFont>())
        f = own.value<QFont>();
    const QString title =
        model() ? model()->headerData(logicalIndex, orientation()).toString() : QString();
    const int need = QFontMetrics(f).horizontalAdvance(title) + 12;
    if (seen.width() < need) {
        if (seen.left() > rect.left())
            seen.setLeft(std::max(rect.left(), seen.right() - need));
        else
            seen.setRight(std::min(rect.right(), seen.left() + need));
    }
    QHeaderView::paintSection(painter, seen, logicalIndex);
}
