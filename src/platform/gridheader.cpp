#include "platform/gridheader.h"

GridHeader::GridHeader(QWidget *parent) : QHeaderView(Qt::Horizontal, parent)
{
    // As the view's own title row.
    setSectionsClickable(true);
    setHighlightSections(true);
}

void GridHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    const QRect seen = rect.intersected(viewport()->rect());
    QHeaderView::paintSection(painter, seen.isEmpty() ? rect : seen, logicalIndex);
}
